#include "bindings/cc/ManualModule.h"

#include <string>

#include "bindings/ModuleRegistrars.h"
#include "bindings/cc/GeneratedBindings.h"
#include "bindings/cc/ManualProperties.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

namespace duroz2d {

const char* toStringOrEmpty(lua_State* L, int index, const char* def) {
    const char* text = tolua_tostring(L, index, def);
    return text ? text : "";
}

void raiseCheckFailure(lua_State* L, const char* wrapper, tolua_Error* err, bool endsLine) {
    std::string text = std::string("#ferror in function '") + wrapper + "'." + (endsLine ? "\n" : "");
    tolua_error(L, text.c_str(), err);
}

int raiseWrongCount(lua_State* L, WrongCount form, const char* debugName, int argc, int expected) {
    const char* verb = form == WrongCount::WithoutHas ? "" : "has ";
    const char* end = "\n";
    switch (form) {
        case WrongCount::Method: end = " \n"; break;
        case WrongCount::Static: end = "\n "; break;
        case WrongCount::Overloads: end = ""; break;
        case WrongCount::Line:
        case WrongCount::WithoutHas: break;
    }
    return luaL_error(L, "%s %swrong number of arguments: %d, was expecting %d%s", debugName, verb, argc, expected,
                      end);
}

void* selfObject(lua_State* L, const char* luaTypeName, const char* wrapper, NullObjectText nullText,
                 bool checkTextEndsLine) {
    void* object = nullptr;
    tolua_Error err;
    if (!readSelfUsertype(L, 1, luaTypeName, &object, &err)) {
        raiseCheckFailure(L, wrapper, &err, checkTextEndsLine);
    }
    if (!object) {
        const bool self = nullText == NullObjectText::SelfLf || nullText == NullObjectText::Self;
        const bool endsLine = nullText == NullObjectText::SelfLf || nullText == NullObjectText::CobjLf;
        std::string text = std::string("invalid '") + (self ? "self" : "cobj") + "' in function '" + wrapper + "'" +
                           (endsLine ? "\n" : "");
        tolua_error(L, text.c_str(), nullptr);
    }
    return object;
}

void requireClassTable(lua_State* L, const char* luaTypeName, const char* wrapper, bool checkTextEndsLine) {
    tolua_Error err;
    if (!isClassTableOf(L, 1, luaTypeName, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err, checkTextEndsLine);
    }
}

void requireArgCount(lua_State* L, WrongCount form, const char* debugName, int expected) {
    const int argc = lua_gettop(L) - 1;
    if (argc != expected) {
        raiseWrongCount(L, form, debugName, argc, expected);
    }
}

void requireFunctionArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!checkFunctionArg(L, index, "LUA_FUNCTION", 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
}

void requireNumberArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isnumber(L, index, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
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
