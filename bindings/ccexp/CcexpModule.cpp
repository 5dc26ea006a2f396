// The hand-written part of module "ccexp": its registrar of hand-written
// functions, and the opener of the audio engine's classes, which join the
// same module table.
#include "bindings/ModuleOpener.h"
#include "bindings/ccexp/GeneratedBindings.h"
#include "script/LuaModuleRegistrars.h"

int lua_duroz2dx_experimental_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_duroz2dx_experimental_TMXLayer_registerManual(L);
    return 0;
}

int lua_duroz2dx_audioengine_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, nullptr); }
