// Lua functions that the engine calls back: a node's life-cycle events and
// per-frame update, a menu item's activation, scheduler entries, call-func
// actions, and a walk over a node's children by name.
#include <cstdint>
#include <memory>
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Node.bind.h"
#include "bindings/cc/MenuItem.bind.h"
#include "bindings/cc/Scheduler.bind.h"
#include "bindings/cc/ActionsInstant.bind.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Node.h"
#include "engine/base/Scheduler.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

// The handler of one type that an object holds, as its registering and
// unregistering functions see it.
struct HandlerSlot {
    NullObjectText nullText;
    HandlerType type;
};

constexpr HandlerSlot kNodeEvents{NullObjectText::SelfLf, HandlerType::NODE_LIFECYCLE};
constexpr HandlerSlot kMenuItemTaps{NullObjectText::CobjLf, HandlerType::MENU_ITEM_TAP};

template <class T>
int registerSlotHandler(lua_State* L, const HandlerSlot& slot, const char* wrapper, const char* debugName) {
    T* object = checkSelf<T>(L, wrapper, slot.nullText);
    requireArgCount(L, WrongCount::Line, debugName, 1);
    requireFunctionArg(L, 2, wrapper);
    ScriptHandlerMgr::getInstance()->setHandler(object, refLuaFunction(L, 2), slot.type);
    return 0;
}

template <class T>
int unregisterSlotHandler(lua_State* L, const HandlerSlot& slot, const char* wrapper, const char* debugName) {
    T* object = checkSelf<T>(L, wrapper, slot.nullText);
    requireArgCount(L, WrongCount::Line, debugName, 0);
    ScriptHandlerMgr::getInstance()->removeHandler(object, slot.type);
    return 0;
}

}  // namespace

int tolua_duroz2d_Node_registerScriptHandler(lua_State* L) {
    return registerSlotHandler<Node>(L, kNodeEvents, __func__, "cc.Node:registerScriptHandler");
}

int tolua_duroz2d_Node_unregisterScriptHandler(lua_State* L) {
    return unregisterSlotHandler<Node>(L, kNodeEvents, __func__, "cc.Node:unregisterScriptHandler");
}

int tolua_Duroz2d_Node_scheduleUpdateWithPriorityLua(lua_State* L) {
    const char* wrapper = __func__;
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Node:scheduleUpdateWithPriorityLua", 2);
    requireFunctionArg(L, 2, wrapper);
    int32_t priority = 0;
    if (!luaToInt32(L, 3, &priority, "cc.Node:scheduleUpdateWithPriorityLua")) {
        return 0;
    }
    node->scheduleUpdateWithPriorityLua(refLuaFunction(L, 2), priority);
    return 0;
}

int tolua_duroz2d_Node_unscheduleUpdate(lua_State* L) {
    auto* node = checkSelf<Node>(L, __func__, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Node:unscheduleUpdate", 0);
    node->unscheduleUpdate();
    return 0;
}

int lua_duroz2dx_Node_enumerateChildren(lua_State* L) {
    const char* wrapper = __func__;
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Method, "enumerateChildren", argc, 2);
    }
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    requireFunctionArg(L, 3, wrapper);
    const std::string name = toStringOrEmpty(L, 2, nullptr);
    const int handler = refLuaFunction(L, 3);
    LuaStack* stack = LuaEngine::instance()->luaStack();
    node->enumerateChildren(name, [L, stack, handler](Node* child) {
        nativeObjectToLua(L, "cc.Node", child);
        return stack->callHandler(handler, 1) != 0;
    });
    LuaEngine::instance()->releaseHandler(handler);
    nativeObjectToLua(L, "cc.Node", node);
    return 1;
}

int tolua_duroz2d_MenuItem_registerScriptTapHandler(lua_State* L) {
    return registerSlotHandler<MenuItem>(L, kMenuItemTaps, __func__, "cc.MenuItem:registerScriptTapHandler");
}

int tolua_duroz2d_MenuItem_unregisterScriptTapHandler(lua_State* L) {
    return unregisterSlotHandler<MenuItem>(L, kMenuItemTaps, __func__, "cc.MenuItem:unregisterScriptTapHandler");
}

int tolua_duroz2d_Scheduler_scheduleScriptFunc(lua_State* L) {
    const char* wrapper = __func__;
    auto* scheduler = checkSelf<Scheduler>(L, wrapper, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Scheduler:scheduleScriptFunc", 3);
    requireFunctionArg(L, 2, wrapper);
    requireNumberArg(L, 3, wrapper);
    tolua_Error err;
    if (!tolua_isboolean(L, 4, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    const int handler = refLuaFunction(L, 2);
    const auto interval = static_cast<float>(tolua_tonumber(L, 3, 0));
    const bool paused = tolua_toboolean(L, 4, 0) != 0;
    const unsigned int entryId = scheduler->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused);
    lua_pushnumber(L, entryId);
    return 1;
}

int tolua_duroz2d_Scheduler_unscheduleScriptEntry(lua_State* L) {
    const char* wrapper = __func__;
    auto* scheduler = checkSelf<Scheduler>(L, wrapper, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Scheduler:unscheduleScriptEntry", 1);
    requireNumberArg(L, 2, wrapper);
    uint32_t entryId = 0;
    luaToUint32(L, 2, &entryId, "cc.Scheduler:unscheduleScriptEntry");
    scheduler->unscheduleScriptEntry(entryId);
    return 0;
}

namespace {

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

