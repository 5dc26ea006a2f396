#include "bindings/ModuleOpener.h"
#include "bindings/durozdenshion/GeneratedBindings.h"
#include "bindings/ModuleRegistrars.h"

namespace {

// The module registrar finds "cc" in the "_G" that the opener leaves on top.
void registerSimpleAudioEngine(lua_State* L) { lua_duroz2dx_durozdenshion_registerModule(L); }

}  // namespace

int lua_duroz2dx_durozdenshion_openModule(lua_State* L) {
    return duroz2d::openModuleInGlobals(L, registerSimpleAudioEngine);
}
