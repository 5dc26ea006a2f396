// A timeline's named range as Lua sees it, read and pushed for the
// generated rows; and "setFrameEventCallFunc" of ccs.ActionTimeline: the
// timeline's event frames call a Lua function with the frame that fires.
#include "bindings/ccs/ManualActionTimeline.h"

#include <cmath>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/ActionTimeline.bind.h"
#include "engine/studio/ActionTimeline.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/LuaTableFields.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

int indexField(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, -2);
    int value = 0;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        double number = std::trunc(lua_tonumber(L, -1));
        // Out of range (or not a number at all) reads as 0, never as undefined.
        value = number >= -2147483648.0 && number <= 2147483647.0 ? static_cast<int>(number) : 0;
    }
    lua_pop(L, 1);
    return value;
}

}  // namespace

bool luaToAnimationInfo(lua_State* L, int lo, durozstudio::timeline::AnimationInfo* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    lua_pushvalue(L, lo);
    lua_pushstring(L, "name");
    lua_rawget(L, -2);
    int kind = lua_type(L, -1);
    outValue->name = kind == LUA_TSTRING || kind == LUA_TNUMBER ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    outValue->startIndex = indexField(L, "startIndex");
    outValue->endIndex = indexField(L, "endIndex");
    lua_pop(L, 1);
    return true;
}

void animationInfoToLua(lua_State* L, const durozstudio::timeline::AnimationInfo& info) {
    if (!L) {
        return;
    }
    lua_newtable(L);
    lua_pushstring(L, "name");
    lua_pushstring(L, info.name.c_str());
    lua_rawset(L, -3);
    lua_pushstring(L, "startIndex");
    lua_pushnumber(L, info.startIndex);
    lua_rawset(L, -3);
    lua_pushstring(L, "endIndex");
    lua_pushnumber(L, info.endIndex);
    lua_rawset(L, -3);
}

}  // namespace duroz2d

int lua_duroz2dx_ActionTimeline_setFrameEventCallFunc(lua_State* L) {
    if (!L) {
        return 0;
    }
    constexpr const char* kLuaName = "setFrameEventCallFunc";
    auto* self = duroz2d::checkSelfNamed<durozstudio::timeline::ActionTimeline>(L, kLuaName, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        duroz2d::raiseWrongCount(L, duroz2d::WrongCount::Line, "'setFrameEventCallFunc' function of ActionTimeline", argc,
                                 1);
    }
    duroz2d::requireFunctionArg(L, 2, kLuaName);
    // The callback is the function's only holder, and never lets it go.
    const int handler = duroz2d::refLuaFunction(L, 2);
    self->setFrameEventCallFunc([handler](durozstudio::timeline::Frame* frame) {
        duroz2d::LuaEngine* engine = duroz2d::LuaEngine::instance();
        duroz2d::LuaStack* stack = engine ? engine->luaStack() : nullptr;
        if (!frame || !stack) {
            return;
        }
        // The script engine's own state: the one the handler lives in.
        lua_State* state = stack->luaState();
        const char* type = duroz2d::luaTypeNameOf<durozstudio::timeline::Frame>(frame, "ccs.Frame");
        duroz2d::pushRefObject(state, frame->_ID, &frame->_luaID, frame, type);
        stack->callHandler(handler, 1);
    });
    return 0;
}
