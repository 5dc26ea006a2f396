#pragma once
#include <initializer_list>

#include <lua.hpp>

namespace duroz2d {

struct ManualFunction {
    const char* name;
    lua_CFunction function;
};

// Stores the functions, in order, into the class table registered under
// the Lua type name; a class that was not registered gets nothing. Leaves
// the Lua stack as it was.
void addManualFunctions(lua_State* L, const char* luaTypeName, std::initializer_list<ManualFunction> functions);

}  // namespace duroz2d
