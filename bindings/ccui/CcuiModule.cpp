#include "bindings/ModuleOpener.h"
#include "script/LuaModuleRegistrars.h"

int lua_duroz2dx_ui_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, nullptr); }
