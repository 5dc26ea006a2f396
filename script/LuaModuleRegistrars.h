#pragma once
#include <lua.hpp>

namespace duroz2d {

// The module registrars a Lua stack runs live with the bindings, above the
// script bridge, so the bridge knows them only as data: lists of
// {name, function} that end with {nullptr, nullptr} (luaL_Reg, as Lua's own
// list of standard libraries), handed down by the layer that defines them
// before the first stack is set up. Until then both lists are empty.
struct LuaStackRegistrars {
    // Run by LuaStack::setUp, in order, after "print" and before the
    // "ScriptHandlerMgr" class.
    const luaL_Reg* setUp = nullptr;
    // Run by registerBindingModules, in order: the second stage.
    const luaL_Reg* bindingModules = nullptr;
};

void installLuaStackRegistrars(const LuaStackRegistrars& registrars);
const LuaStackRegistrars& installedLuaStackRegistrars();

// Calls every registrar of the list on L in order, none for a null list;
// their results are not looked at.
void runRegistrars(lua_State* L, const luaL_Reg* registrars);

}  // namespace duroz2d
