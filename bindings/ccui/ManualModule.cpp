#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"
#include "bindings/ccui/GeneratedBindings.h"

namespace {

// The module registrar places "ccui" in the table on top: the globals.
void registerCcui(lua_State* L) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_duroz2dx_ui_registerModule(L);
    lua_pop(L, 1);
}

}  // namespace

int lua_duroz2dx_ui_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, registerCcui); }
