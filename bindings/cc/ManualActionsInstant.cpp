// Call-func actions whose function is a Lua function, with an optional
// data table passed on its first call.
#include <memory>

#include "bindings/cc/ActionsInstant.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionInstant.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ScriptHandlerMgr.h"

using namespace duroz2d;

namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

// The data table of a call-func goes with its first call, whichever copy
// of the action makes it; all copies share one reference.
struct CallFuncData {
    lua_State* L;
    int ref;
};

LuaCallFunc::HandlerFunction callFuncFunction(lua_State* L, int dataRef) {
    auto data = std::make_shared<CallFuncData>(CallFuncData{L, dataRef});
    return [data](void* action, Node* target) {
        // The running action is the one asked: a clone holds a handler of its
        // own, which stays valid after the original is gone.
        const int handler = ScriptHandlerMgr::getInstance()->findHandler(action, HandlerType::CALL_FUNC_ACTION);
        if (handler == 0) {
            return;
        }
        LuaStack* stack = LuaEngine::instance()->luaStack();
        lua_State* state = data->L;
        if (target) {
            stack->pushRef(target, "cc.Node");
        } else {
            stack->pushNilValue();
        }
        int argc = 1;
        if (data->ref != LUA_NOREF) {
            lua_rawgeti(state, LUA_REGISTRYINDEX, data->ref);
            if (lua_istable(state, -1)) {
                argc = 2;
            } else {
                lua_pop(state, 1);
            }
        }
        // The stack is left as the caller had it: an action stepped from
        // inside a bound function keeps that function's arguments.
        stack->callHandler(handler, argc);
        if (data->ref != LUA_NOREF) {
            luaL_unref(state, LUA_REGISTRYINDEX, data->ref);
            data->ref = LUA_NOREF;
        }
    };
}

}  // namespace

int tolua_duroz2d_CallFunc_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<CallFunc>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1 && argc != 2) {
        raiseWrongCount(L, WrongCount::Line, "cc.CallFunc:create", argc, 1);
    }
    requireFunctionArg(L, 2, wrapper);
    if (argc == 2) {
        tolua_Error err;
        if (!tolua_istable(L, 3, 0, &err)) {
            raiseCheckFailure(L, wrapper, &err);
        }
    }
    const int handler = refLuaFunction(L, 2);
    int dataRef = LUA_NOREF;
    if (argc == 2) {
        lua_pushvalue(L, 3);
        dataRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    auto* action = new LuaCallFunc();
    action->initWithHandlerFunction(callFuncFunction(L, dataRef));
    action->autorelease();
    ScriptHandlerMgr::getInstance()->setHandler(action, handler, HandlerType::CALL_FUNC_ACTION);
    nativeObjectToLua(L, "cc.CallFunc", action);
    return 1;
}
