// The game's scene-node classes as Lua globals. Their classes join the
// registrars below as they are built, in the order the registrars name:
// ActionSequence, VekHSLNode, VekSpriteBatchNode, MemoryPool, TouchNode,
// ActionSpawn, ActionShake, VekDrawControlNode, VekShaderNode, ActionRemove,
// VekHSLNodeRGBA, EffectMaker, VekSprite, ButtonNode, ActionCarry,
// VekParticleNode, ScrollNode, VekLabel, VekLabelFont; then VekTextFieldTTF
// alone.
#include <tolua++.h>

#include "bindings/ModuleRegistrars.h"
#include "script/ToluaFix.h"

namespace {

using ClassRegistrars = void (*)(lua_State* L);

// The frame of both registrars: the global table is the scope, so the
// classes become globals without a module table of their own.
int registerInGlobals(lua_State* L, ClassRegistrars registerClasses) {
    if (!L) {
        return 0;
    }
    const int top = lua_gettop(L);
    duroz2d::openTolua(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    registerClasses(L);
    tolua_endmodule(L);
    lua_settop(L, top);
    return 1;
}

void registerSceneNodeClasses(lua_State*) {}

void registerTextFieldClass(lua_State*) {}

}  // namespace

int lua_brinmar_ui_registerModule(lua_State* L) { return registerInGlobals(L, registerSceneNodeClasses); }

int lua_brinmar_ui_registerManual(lua_State* L) { return registerInGlobals(L, registerTextFieldClass); }
