// ccs.ActionTimeline:setFrameEventCallFunc: a timeline's event frames call
// a Lua function with the frame that fires.
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "engine/studio/ActionTimeline.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"

int lua_duroz2dx_ActionTimeline_setFrameEventCallFunc(lua_State* L) {
    if (!L) {
        return 0;
    }
    constexpr const char* kLuaName = "setFrameEventCallFunc";
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "ccs.ActionTimeline", 0, &err)) {
        duroz2d::raiseCheckFailure(L, kLuaName, &err);
    }
    auto* self = static_cast<durozstudio::timeline::ActionTimeline*>(tolua_tousertype(L, 1, nullptr));
    if (!self) {
        luaL_error(L, "invalid 'self' in function '%s'\n", __func__);
    }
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
