#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"

using duroz2d::openModuleInGlobals;
using duroz2d::registerModuleTable;

int registerUtilsModule(lua_State* L) {
    if (!L) {
        return 0;
    }
    registerModuleTable(L, "cc.utils", nullptr);
    return 0;
}

int registerMathFunctions(lua_State* L) { return 0; }

int lua_duroz2dx_3d_openModule(lua_State* L) { return openModuleInGlobals(L, nullptr); }
