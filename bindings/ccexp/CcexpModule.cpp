#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"

int lua_duroz2dx_experimental_registerModule(lua_State* L) {
    if (!L) {
        return 0;
    }
    duroz2d::registerModuleTable(L, "ccexp", nullptr);
    return 1;
}

int lua_duroz2dx_experimental_registerManual(lua_State* L) { return 0; }
