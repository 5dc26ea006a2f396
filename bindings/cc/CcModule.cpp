#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"

using duroz2d::openModuleInGlobals;

int lua_duroz2dx_3d_openModule(lua_State* L) { return openModuleInGlobals(L, nullptr); }
