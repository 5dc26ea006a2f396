#include "bindings/cc/ManualModule.h"

#include <cstdint>
#include <string>

#include "bindings/ModuleRegistrars.h"
#include "bindings/cc/GeneratedBindings.h"
#include "bindings/cc/ManualProperties.h"
#include "engine/2d/AtlasNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Layer.h"
#include "engine/2d/MotionStreak.h"
#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Log.h"
#include "engine/2d/Node.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"

namespace duroz2d {

lua_State* scriptEngineState() {
    LuaEngine* engine = LuaEngine::instance();
    return engine && engine->luaStack() ? engine->luaStack()->luaState() : nullptr;
}

void forgetSingletonProxy(void* object, const char* luaTypeName) {
    lua_State* L = scriptEngineState();
    if (object && L) {
        forgetPlainProxy(L, object, luaTypeName);
    }
}

const char* toStringOrEmpty(lua_State* L, int index, const char* def) {
    const char* text = tolua_tostring(L, index, def);
    return text ? text : "";
}

void requireFunctionArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!checkFunctionArg(L, index, "LUA_FUNCTION", 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
}

Node* nodeArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isusertype(L, index, "cc.Node", 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    return static_cast<Node*>(tolua_tousertype(L, index, nullptr));
}

void requireNumberArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isnumber(L, index, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
}

bool readPoints(lua_State* L, int index, PointList* list, const char* debugName) {
    Vec2* points = nullptr;
    int count = 0;
    if (!luaToVec2Array(L, index, &points, &count, debugName)) {
        return false;
    }
    list->points.reset(points);
    list->count = count;
    return true;
}

bool OneShotHandler::stateAlive() const {
    LuaEngine* engine = LuaEngine::instance();
    return engine && engine->luaStack() && engine->luaStack()->luaState() == _state;
}

void OneShotHandler::call(const std::function<int(lua_State*)>& push) {
    if (_done || !stateAlive()) {
        return;
    }
    _done = true;
    LuaEngine* engine = LuaEngine::instance();
    const int count = push(_state);
    engine->luaStack()->callHandler(_handler, count);
    engine->releaseHandler(_handler);
}

OneShotHandler::~OneShotHandler() {
    if (!_done && stateAlive()) {
        LuaEngine::instance()->releaseHandler(_handler);
    }
}

}  // namespace duroz2d

using namespace duroz2d;

// The deprecated two-number form of setBlendFunc, one instance per class
// that takes it: shared by the tables of every blending class.
namespace {

template <class T>
int tolua_duroz2dx_setBlendFunc(lua_State* L, const char* luaTypeName) {
    if (!L || !luaTypeName || !*luaTypeName) {
        return 0;
    }
    tolua_Error err;
    if (!tolua_isusertype(L, 1, luaTypeName, 0, &err)) {
        raiseCheckFailure(L, "tolua_duroz2dx_setBlendFunc", &err);
    }
    T* object = static_cast<T*>(tolua_tousertype(L, 1, nullptr));
    if (!object) {
        tolua_error(L, "invalid 'self' in function 'tolua_duroz2dx_setBlendFunc'\n", nullptr);
    }
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Line, "'setBlendFunc'", argc, 2);
    }
    log("setBlendFunc of %s will deprecate two int parameter form,please pass a table like {src = xx, dst = xx} as "
        "a parameter",
        luaTypeName);
    const std::string debugName = std::string(luaTypeName) + ":setBlendFunc";
    int32_t src = 0;
    int32_t dst = 0;
    if (!luaToInt32(L, 2, &src, debugName.c_str()) || !luaToInt32(L, 3, &dst, debugName.c_str())) {
        return 0;
    }
    object->setBlendFunc(BlendFunc{static_cast<GLenum>(src), static_cast<GLenum>(dst)});
    return 0;
}

}  // namespace

// Two arguments after the object take the deprecated form; every other
// count goes to the generated wrapper, which raises its own count error.
#define DUROZ_BLEND_FUNC_FORMS(Class)                                              \
    int lua_duroz2dx_##Class##_setBlendFunc01(lua_State* L) {                      \
        if (lua_gettop(L) == 3) {                                                  \
            return tolua_duroz2dx_setBlendFunc<Class>(L, "cc." #Class);            \
        }                                                                          \
        return lua_duroz2dx_##Class##_setBlendFunc(L);                             \
    }

DUROZ_BLEND_FUNC_FORMS(Sprite)
DUROZ_BLEND_FUNC_FORMS(SpriteBatchNode)
DUROZ_BLEND_FUNC_FORMS(LayerColor)
DUROZ_BLEND_FUNC_FORMS(DrawNode)
DUROZ_BLEND_FUNC_FORMS(ParticleSystem)
DUROZ_BLEND_FUNC_FORMS(MotionStreak)
DUROZ_BLEND_FUNC_FORMS(AtlasNode)
DUROZ_BLEND_FUNC_FORMS(ParticleBatchNode)

#undef DUROZ_BLEND_FUNC_FORMS

// In the order scripts may rely on: a later registrar's function stored
// under a name an earlier one used takes its place.
int registerManualExtensions(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_duroz2dx_Node_registerManual(L);
    lua_duroz2dx_MenuItem_registerManual(L);
    lua_duroz2dx_MenuItemImage_registerManual(L);
    lua_duroz2dx_MenuItemLabel_registerManual(L);
    lua_duroz2dx_MenuItemFont_registerManual(L);
    lua_duroz2dx_MenuItemSprite_registerManual(L);
    lua_duroz2dx_MenuItemToggle_registerManual(L);
    lua_duroz2dx_Menu_registerManual(L);
    lua_duroz2dx_Scheduler_registerManual(L);
    lua_duroz2dx_Sequence_registerManual(L);
    lua_duroz2dx_CallFunc_registerManual(L);
    lua_duroz2dx_Spawn_registerManual(L);
    lua_duroz2dx_CardinalSplineBy_registerManual(L);
    lua_duroz2dx_CatmullRomBy_registerManual(L);
    lua_duroz2dx_CatmullRomTo_registerManual(L);
    lua_duroz2dx_BezierBy_registerManual(L);
    lua_duroz2dx_BezierTo_registerManual(L);
    lua_duroz2dx_DrawNode_registerManual(L);
    lua_duroz2dx_Sprite_registerManual(L);
    lua_duroz2dx_LayerColor_registerManual(L);
    lua_duroz2dx_LayerMultiplex_registerManual(L);
    lua_duroz2dx_ParticleSystem_registerManual(L);
    lua_duroz2dx_FileUtils_registerManual(L);
    lua_duroz2dx_UserDefault_registerManual(L);
    lua_duroz2dx_GLProgram_registerManual(L);
    lua_duroz2dx_Texture2D_registerManual(L);
    lua_duroz2dx_SpriteBatchNode_registerManual(L);
    lua_duroz2dx_EventListenerKeyboard_registerManual(L);
    lua_duroz2dx_EventListenerTouchOneByOne_registerManual(L);
    lua_duroz2dx_EventListenerTouchAllAtOnce_registerManual(L);
    lua_duroz2dx_EventListenerMouse_registerManual(L);
    lua_duroz2dx_EventListenerCustom_registerManual(L);
    lua_duroz2dx_EventListenerAcceleration_registerManual(L);
    lua_duroz2dx_ActionCamera_registerManual(L);
    lua_duroz2dx_GridAction_registerManual(L);
    lua_duroz2dx_MotionStreak_registerManual(L);
    lua_duroz2dx_AtlasNode_registerManual(L);
    lua_duroz2dx_ParticleBatchNode_registerManual(L);
    lua_duroz2dx_Label_registerManual(L);
    lua_duroz2dx_TMXTiledMap_registerManual(L);
    lua_duroz2dx_Console_registerManual(L);
    lua_duroz2dx_GLProgramState_registerManual(L);
    lua_duroz2dx_OrbitCamera_registerManual(L);
    lua_duroz2dx_TMXLayer_registerManual(L);
    lua_duroz2dx_Application_registerManual(L);
    lua_duroz2dx_TextureCache_registerManual(L);
    lua_duroz2dx_GLView_registerManual(L);
    lua_duroz2dx_Camera_registerManual(L);
    lua_duroz2dx_Properties_registerManual(L);
    duroz2d::addPropertiesCollector(L);
    lua_duroz2dx_AutoPolygon_registerManual(L);
    lua_duroz2dx_PolygonInfo_registerManual(L);
    lua_duroz2dx_ParticleData_registerManual(L);
    return 0;
}
