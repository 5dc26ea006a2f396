// The opener of the 3D classes: the generated classes into "cc", then the
// hand-written functions of three of them, then the value classes.
#include "bindings/3d/GeneratedBindings.h"
#include "bindings/3d/ManualValueClasses.h"
#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"

// The hand-written functions of Sprite3D, Terrain and Bundle3D, in this order.
int lua_duroz2dx_3d_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_duroz2dx_3d_Sprite3D_registerManual(L);
    lua_duroz2dx_3d_Terrain_registerManual(L);
    lua_duroz2dx_3d_Bundle3D_registerManual(L);
    return 0;
}

namespace {

void registerThreeD(lua_State* L) {
    lua_duroz2dx_3d_registerModule(L);
    lua_duroz2dx_3d_registerManual(L);
    lua_duroz2dx_3d_registerManualClasses(L);
}

}  // namespace

int lua_duroz2dx_3d_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, registerThreeD); }
