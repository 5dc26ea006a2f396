#pragma once
#include <lua.hpp>

namespace duroz2d {

using ModuleRegistration = void (*)(lua_State* L);

// The frame of every module opener: runs the registration only when the
// global "_G" is a table, and leaves the Lua stack as it found it.
// Returns 1, or 0 for a null state.
int openModuleInGlobals(lua_State* L, ModuleRegistration registerAll);

// Opens tolua++ and fills the module table at `path` (e.g. "cc" or
// "cc.utils", created when missing) through `registerInside`, which runs
// between the module's begin and end. The Lua stack is left as found.
void registerModuleTable(lua_State* L, const char* path, ModuleRegistration registerInside);

}  // namespace duroz2d
