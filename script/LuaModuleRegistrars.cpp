#include "script/LuaModuleRegistrars.h"

namespace duroz2d {

namespace {

LuaStackRegistrars& stackRegistrars() {
    static LuaStackRegistrars registrars;
    return registrars;
}

}  // namespace

void installLuaStackRegistrars(const LuaStackRegistrars& registrars) { stackRegistrars() = registrars; }

const LuaStackRegistrars& installedLuaStackRegistrars() { return stackRegistrars(); }

void runRegistrars(lua_State* L, const luaL_Reg* registrars) {
    for (const luaL_Reg* registrar = registrars; registrar && registrar->func; ++registrar) {
        registrar->func(L);
    }
}

}  // namespace duroz2d
