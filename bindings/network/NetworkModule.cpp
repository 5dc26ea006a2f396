#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"

int lua_duroz2dx_network_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, nullptr); }
