// The hand-written part of module "ccexp": its registrar of hand-written
// functions. The audio engine's classes join the same module table from
// their own opener (bindings/audio).
#include "bindings/ModuleRegistrars.h"
#include "bindings/ccexp/GeneratedBindings.h"

int lua_duroz2dx_experimental_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_duroz2dx_experimental_TMXLayer_registerManual(L);
    return 0;
}
