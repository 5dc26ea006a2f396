// The opener of module "ccs": the animation editor's runtime, added to the
// globals after module "cc" exists; cc.CSLoader joins "cc"; then the
// hand-written functions and ccs.CustomGUIReader.
#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"
#include "bindings/ccs/ManualModule.h"
#include "bindings/ccs/CustomGUIReader.h"
#include "bindings/ccs/GeneratedBindings.h"
#include "bindings/csloader/GeneratedBindings.h"

// The hand-written functions of the "ccs" classes, in this order: those of
// the armature animation, the data manager and the bone, the cache's
// "getInstance", the timeline's frame events.
int lua_duroz2dx_studio_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_duroz2dx_studio_ArmatureAnimation_registerManual(L);
    lua_duroz2dx_studio_ArmatureDataManager_registerManual(L);
    lua_duroz2dx_studio_Bone_registerManual(L);
    lua_duroz2dx_studio_ActionTimelineCache_registerManual(L);
    lua_duroz2dx_studio_ActionTimeline_registerManual(L);
    return 0;
}

namespace {

// The module registrars place their module in the table on top: the globals.
void registerStudio(lua_State* L) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_duroz2dx_studio_registerModule(L);
    lua_duroz2dx_csloader_registerModule(L);
    lua_duroz2dx_studio_registerManual(L);
    lua_duroz2dx_csloader_CSLoader_registerManual(L);
    lua_duroz2dx_studio_CustomGUIReader_registerClass(L);
    lua_pop(L, 1);
}

}  // namespace

int lua_duroz2dx_studio_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, registerStudio); }
