#include "script/LuaEngine.h"

#include <cstring>
#include <string>

#include <lua.hpp>

#include "engine/2d/MenuItem.h"
#include "engine/2d/Node.h"
#include "engine/2d/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/Types.h"
#include "engine/studio/Armature.h"
#include "script/LuaEventRecords.h"
#include "script/LuaStack.h"
#include "script/LuaTypeNames.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

LuaEngine* g_luaEngine = nullptr;

using HandlerType = ScriptHandlerMgr::HandlerType;

int findHandler(void* object, HandlerType type) {
    return ScriptHandlerMgr::getInstance()->findHandler(object, type);
}

// The handler filed under the record's object; 0 for a missing record or
// object, or when there is none.
template <class Record>
int handlerFor(const Record* record, HandlerType type) {
    return record ? findHandler(record->nativeObject, type) : 0;
}

template <size_t N>
std::string boundedText(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

const char* nodeActionName(int action) {
    switch (action) {
        case kNodeOnEnter:
            return "enter";
        case kNodeOnExit:
            return "exit";
        case kNodeOnEnterTransitionDidFinish:
            return "enterTransitionFinish";
        case kNodeOnExitTransitionDidStart:
            return "exitTransitionStart";
        case kNodeOnCleanup:
            return "cleanup";
        default:
            return nullptr;
    }
}

const char* touchPhaseName(int phase) {
    switch (phase) {
        case kTouchBegan:
            return "began";
        case kTouchMoved:
            return "moved";
        case kTouchEnded:
            return "ended";
        case kTouchCancelled:
            return "cancelled";
        default:
            return nullptr;
    }
}

// Operations leave the Lua stack as high as they found it: empty when the
// engine calls from its main loop, and with a running binding's own values
// intact when an engine call made inside one reports an event (emptying the
// stack there would take the binding's arguments away under it).
int stackTop(LuaStack* stack) { return lua_gettop(stack->luaState()); }

template <class Result>
Result restoredAfter(LuaStack* stack, int top, Result result) {
    lua_settop(stack->luaState(), top);
    return result;
}

Vec2 glLocationOf(Touch* touch) { return Director::getInstance()->convertToGL(touch->getLocationInView()); }

}  // namespace

LuaEngine* LuaEngine::instance() {
    if (!g_luaEngine) {
        // Published before the stack is built: the build may already ask for it.
        g_luaEngine = new LuaEngine();
        g_luaEngine->init();
    }
    return g_luaEngine;
}

void LuaEngine::init() {
    _stack = LuaStack::createStack();
    _stack->retain();
}

LuaEngine::~LuaEngine() {
    // Taken out first: the dying stack is itself a Ref that reports its end.
    LuaStack* stack = _stack;
    _stack = nullptr;
    DUROZ_SAFE_RELEASE(stack);
    if (g_luaEngine == this) {
        g_luaEngine = nullptr;
    }
}

int LuaEngine::scriptKind() { return 1; }

void LuaEngine::forgetObject(Ref* object) {
    if (_stack) {
        _stack->forgetRefObject(object);
    }
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(object);
}

void LuaEngine::forgetPlainObject(void* object, const char* className) {
    if (!_stack || !object || !className) {
        return;
    }
    auto found = luaTypeByClassName.find(className);
    if (found != luaTypeByClassName.end()) {
        forgetPlainProxy(_stack->luaState(), object, found->second.c_str());
    }
}

void LuaEngine::releaseHandler(int handler) {
    if (_stack) {
        _stack->releaseHandler(handler);
    }
}

int LuaEngine::copyHandler(int handler) {
    int top = stackTop(_stack);
    return restoredAfter(_stack, top, _stack->copyHandler(handler));
}

int LuaEngine::runString(const char* code) {
    int top = stackTop(_stack);
    return restoredAfter(_stack, top, _stack->runString(code));
}

int LuaEngine::runScriptFile(const char* fileName) {
    int top = stackTop(_stack);
    return restoredAfter(_stack, top, _stack->executeScriptFile(fileName));
}

int LuaEngine::runGlobalFunction(const char* functionName) {
    int top = stackTop(_stack);
    return restoredAfter(_stack, top, _stack->runGlobalFunction(functionName));
}

ScriptEngineProtocol::NamedCallback LuaEngine::locateNamedCallback(Ref* holder, const std::string& name, Ref* owner) {
    if (!_stack || !holder || !owner || holder->_luaID == 0) {
        return nullptr;  // never seen by a script: no fields of its own
    }
    lua_State* L = _stack->luaState();
    const int top = lua_gettop(L);
    pushRefObject(L, static_cast<int32_t>(holder->_ID), &holder->_luaID, holder, "cc.Ref");
    lua_getfenv(L, -1);
    int handler = 0;
    if (lua_istable(L, -1) && !lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {
        lua_getfield(L, -1, name.c_str());
        if (lua_isfunction(L, -1)) {
            handler = refLuaFunction(L, -1);
        }
    }
    lua_settop(L, top);
    if (handler == 0) {
        return nullptr;
    }
    ScriptHandlerMgr::getInstance()->addSequencedHandler(owner, handler);
    return [handler](Ref* sender, int eventType) {
        LuaEngine* engine = LuaEngine::instance();
        LuaStack* stack = engine ? engine->luaStack() : nullptr;
        lua_State* state = stack ? stack->luaState() : nullptr;
        if (!state) {
            return;
        }
        int count = 1;
        if (sender) {
            pushRefObject(state, static_cast<int32_t>(sender->_ID), &sender->_luaID, sender, "cc.Ref");
        } else {
            lua_pushnil(state);
        }
        if (eventType >= 0) {
            lua_pushinteger(state, eventType);
            ++count;
        }
        stack->callHandler(handler, count);
        stack->clearStack();
    };
}

bool LuaEngine::reportAssert(const char* message) {
    // While Lua runs this does not return: the assertion leaves as a Lua error.
    int top = stackTop(_stack);
    return restoredAfter(_stack, top, _stack->raiseAssert(message));
}

bool LuaEngine::passConfigToScript(int type, const std::string& text) {
    lua_State* L = _stack->luaState();
    lua_getglobal(L, "__onParseConfig");
    if (!lua_isfunction(L, -1)) {
        log("[LUA ERROR] name '%s' does not represent a Lua function", "__onParseConfig");
        lua_pop(L, 1);
        return false;
    }
    _stack->pushIntValue(type);
    _stack->pushCString(text.c_str());
    return _stack->callFunction(2) != 0;
}

void LuaEngine::addScriptSearchPath(const char* path) { _stack->appendPackagePath(path); }

void LuaEngine::addScriptLoader(lua_CFunction loader) { _stack->insertPackageLoader(loader); }

int LuaEngine::reloadScriptModule(const char* moduleName) { return _stack->reloadModule(moduleName); }

int LuaEngine::reservedSlot0(void*, void*) { return 0; }
int LuaEngine::reservedSlot1(void*) { return 0; }
int LuaEngine::reservedSlot2(void*, void*) { return 0; }
int LuaEngine::reservedSlot3(void*, void*, void*) { return 0; }
int LuaEngine::reservedSlot4(void*, void*) { return 0; }
int LuaEngine::reservedSlot5(void*, void*) { return 0; }

int LuaEngine::callAndRestore(int handler, int numArgs) {
    int top = stackTop(_stack) - numArgs;
    return restoredAfter(_stack, top, _stack->callHandler(handler, numArgs));
}

int LuaEngine::callScheduleHandler(int handler, float elapse, void* unused) {
    if (handler == 0) {
        return 0;
    }
    _stack->pushFloatValue(elapse);
    return callAndRestore(handler, 1);
}

int LuaEngine::callEventHandler(int handler, const char* eventName, Ref* source, const char* sourceTypeName) {
    _stack->pushCString(eventName);
    int numArgs = 1;
    if (source) {
        _stack->pushRef(source, sourceTypeName ? sourceTypeName : "cc.Ref");
        numArgs = 2;
    }
    return callAndRestore(handler, numArgs);
}

// ---- Engine script events ----

int LuaEngine::dispatchScriptEvent(ScriptEvent* event) {
    if (!event) {
        return 0;
    }
    switch (event->kind) {
        case kNodeEvent:
            return callNodeEventHandler(event->data);
        case kMenuClickedEvent:
            return callMenuItemHandler(event->data);
        case kCallFuncEvent:
            return callCallFuncHandler(event->data);
        case kScheduleEvent:
            return callScheduleEvent(event->data);
        case kTouchEvent:
            return callTouchHandler(event->data);
        case kTouchesEvent:
            return callTouchesHandler(event->data);
        case kKeypadEvent:
            return callKeypadHandler(event->data);
        case kAccelerometerEvent:
            return callAccelerometerHandler(event->data);
        case kCommonEvent:
            return callCommonEventHandler(event->data);
        default:
            return 0;
    }
}

int LuaEngine::callNodeEventHandler(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    int handler = handlerFor(record, HandlerType::NODE_LIFECYCLE);
    const char* name = handler && record->value ? nodeActionName(*static_cast<int32_t*>(record->value)) : nullptr;
    if (!name) {
        return 0;
    }
    _stack->pushCString(name);
    return callAndRestore(handler, 1);
}

int LuaEngine::callMenuItemHandler(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    int handler = handlerFor(record, HandlerType::MENU_ITEM_TAP);
    if (handler == 0) {
        return 0;
    }
    auto* item = static_cast<MenuItem*>(record->nativeObject);
    _stack->pushIntValue(item->getTag());
    _stack->pushRef(item, "cc.MenuItem");
    return callAndRestore(handler, 2);
}

int LuaEngine::callCallFuncHandler(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    int handler = handlerFor(record, HandlerType::CALL_FUNC_ACTION);
    if (handler == 0) {
        return 0;
    }
    int numArgs = 0;
    if (auto* target = static_cast<Node*>(record->value)) {
        _stack->pushRef(target, "cc.Node");
        numArgs = 1;
    }
    return callAndRestore(handler, numArgs);
}

int LuaEngine::callScheduleEvent(void* data) {
    auto* record = static_cast<SchedulerScriptData*>(data);
    if (!record) {
        return 0;
    }
    _stack->pushFloatValue(record->elapse);
    return callAndRestore(record->handler, 1);
}

int LuaEngine::callTouchHandler(void* data) {
    auto* record = static_cast<TouchScriptData*>(data);
    int handler = record && record->touch ? handlerFor(record, HandlerType::LAYER_TOUCH) : 0;
    const char* phase = handler ? touchPhaseName(record->actionType) : nullptr;
    if (!phase) {
        return 0;
    }
    Vec2 location = glLocationOf(record->touch);
    _stack->pushCString(phase);
    _stack->pushFloatValue(location.x);
    _stack->pushFloatValue(location.y);
    return callAndRestore(handler, 3);
}

int LuaEngine::callTouchesHandler(void* data) {
    auto* record = static_cast<TouchesScriptData*>(data);
    int handler = record && !record->touches.empty() ? handlerFor(record, HandlerType::LAYER_TOUCH) : 0;
    const char* phase = handler ? touchPhaseName(record->actionType) : nullptr;
    if (!phase) {
        return 0;
    }
    lua_State* L = _stack->luaState();
    _stack->pushCString(phase);
    lua_newtable(L);
    int key = 1;
    for (Touch* touch : record->touches) {
        Vec2 location = glLocationOf(touch);
        lua_pushnumber(L, location.x);
        lua_rawseti(L, -2, key++);
        lua_pushnumber(L, location.y);
        lua_rawseti(L, -2, key++);
        lua_pushinteger(L, touch->getID());
        lua_rawseti(L, -2, key++);
    }
    return callAndRestore(handler, 2);
}

int LuaEngine::callKeypadHandler(void* data) {
    auto* record = static_cast<KeypadScriptData*>(data);
    int handler = handlerFor(record, HandlerType::LAYER_KEYPAD);
    if (handler == 0) {
        return 0;
    }
    int numArgs = 0;
    switch (static_cast<EventKeyboard::KeyCode>(record->keyCode)) {
        case EventKeyboard::KeyCode::KEY_BACK:
            _stack->pushCString("backClicked");
            numArgs = 1;
            break;
        case EventKeyboard::KeyCode::KEY_MENU:
            _stack->pushCString("menuClicked");
            numArgs = 1;
            break;
        default:
            break;
    }
    return callAndRestore(handler, numArgs);
}

int LuaEngine::callAccelerometerHandler(void* data) {
    auto* record = static_cast<BasicScriptData*>(data);
    int handler = record && record->value ? handlerFor(record, HandlerType::LAYER_ACCELEROMETER) : 0;
    if (handler == 0) {
        return 0;
    }
    // The layer script event narrows the reading to single precision.
    auto* acc = static_cast<Acceleration*>(record->value);
    _stack->pushFloatValue(static_cast<float>(acc->x));
    _stack->pushFloatValue(static_cast<float>(acc->y));
    _stack->pushFloatValue(static_cast<float>(acc->z));
    _stack->pushFloatValue(static_cast<float>(acc->timestamp));
    return callAndRestore(handler, 4);
}

int LuaEngine::callCommonEventHandler(void* data) {
    auto* record = static_cast<CommonScriptData*>(data);
    if (!record || record->handler == 0) {
        return 0;
    }
    // The writer may leave a full-length text without its terminator.
    std::string name = boundedText(record->eventName);
    _stack->pushStringBytes(name.data(), name.size());
    int numArgs = 1;
    if (record->eventSource) {
        std::string typeName = boundedText(record->eventSourceClassName);
        _stack->pushRef(record->eventSource, typeName.empty() ? "cc.Ref" : typeName.c_str());
        numArgs = 2;
    }
    return callAndRestore(record->handler, numArgs);
}

// ---- Typed listener events ----

int LuaEngine::handleTypedEventWithResults(HandlerType, void*, int, const std::function<void(lua_State*, int)>&) {
    return 0;
}

int LuaEngine::handleTypedEvent(HandlerType type, void* data) {
    switch (type) {
        case HandlerType::ARMATURE_CALLBACK:
            return callArmatureHandler(data);
        case HandlerType::EVENT_ACCELERATION:
            return callAccelerationListenerHandler(data);
        case HandlerType::EVENT_CUSTOM_LISTENER:
            return callCustomListenerHandler(data);
        case HandlerType::EVENT_KEY_DOWN:
        case HandlerType::EVENT_KEY_UP:
            return callKeyboardListenerHandler(type, data);
        case HandlerType::EVENT_TOUCH_BEGIN:
        case HandlerType::EVENT_TOUCH_MOVE:
        case HandlerType::EVENT_TOUCH_END:
        case HandlerType::EVENT_TOUCH_CANCEL:
            return callTouchListenerHandler(type, data);
        case HandlerType::EVENT_TOUCHES_BEGIN:
        case HandlerType::EVENT_TOUCHES_MOVE:
        case HandlerType::EVENT_TOUCHES_END:
        case HandlerType::EVENT_TOUCHES_CANCEL:
            return callTouchesListenerHandler(type, data);
        case HandlerType::EVENT_MOUSE_PRESS:
        case HandlerType::EVENT_MOUSE_RELEASE:
        case HandlerType::EVENT_MOUSE_MOTION:
        case HandlerType::EVENT_MOUSE_WHEEL:
            return callMouseListenerHandler(type, data);
        default:
            return 0;
    }
}

namespace {

// The handler filed under the record's object, or 0 when the record, its
// object or its value is missing.
int typedHandler(void* data, HandlerType type) {
    auto* record = static_cast<TypedEventData*>(data);
    return record && record->value ? handlerFor(record, type) : 0;
}

template <class Value>
Value* typedValue(void* data) {
    return static_cast<Value*>(static_cast<TypedEventData*>(data)->value);
}

}  // namespace

int LuaEngine::callArmatureHandler(void* data) {
    int handler = typedHandler(data, HandlerType::ARMATURE_CALLBACK);
    if (handler == 0) {
        return 0;
    }
    int top = stackTop(_stack);
    auto* event = typedValue<ArmatureEventData>(data);
    // A kind without its record is treated like an unknown kind.
    switch (event->data ? event->kind : -1) {
        case kArmatureMovementEvent: {
            auto* movement = static_cast<ArmatureMovementEvent*>(event->data);
            _stack->pushRef(movement->armature, "ccs.Armature");
            _stack->pushIntValue(movement->movementType);
            _stack->pushCString(movement->movementId.c_str());
            _stack->callHandler(handler, 3);
            break;
        }
        case kArmatureFrameEvent: {
            auto* frame = static_cast<ArmatureFrameEvent*>(event->data);
            _stack->pushRef(frame->bone, "ccs.Bone");
            _stack->pushCString(frame->frameEventName.c_str());
            _stack->pushIntValue(frame->originFrameIndex);
            _stack->pushIntValue(frame->currentFrameIndex);
            _stack->callHandler(handler, 4);
            break;
        }
        case kArmatureAsyncLoadEvent:
            _stack->pushFloatValue(*static_cast<float*>(event->data));
            _stack->callHandler(handler, 1);
            break;
        default:
            break;
    }
    lua_settop(_stack->luaState(), top);
    return 0;
}

int LuaEngine::callAccelerationListenerHandler(void* data) {
    int handler = typedHandler(data, HandlerType::EVENT_ACCELERATION);
    if (handler == 0) {
        return 0;
    }
    auto* value = typedValue<AccelerationEventValue>(data);
    if (!value->acc) {
        return 0;
    }
    lua_State* L = _stack->luaState();
    _stack->pushRef(value->event, "cc.Event");
    // Unlike the layer's accelerometer event, listeners get full precision.
    lua_pushnumber(L, value->acc->x);
    lua_pushnumber(L, value->acc->y);
    lua_pushnumber(L, value->acc->z);
    lua_pushnumber(L, value->acc->timestamp);
    return callAndRestore(handler, 5);
}

int LuaEngine::callCustomListenerHandler(void* data) {
    int handler = typedHandler(data, HandlerType::EVENT_CUSTOM_LISTENER);
    if (handler == 0) {
        return 0;
    }
    _stack->pushRef(typedValue<EventCustom>(data), "cc.EventCustom");
    return callAndRestore(handler, 1);
}

int LuaEngine::callKeyboardListenerHandler(HandlerType type, void* data) {
    int handler = typedHandler(data, type);
    if (handler == 0) {
        return 0;
    }
    auto* value = typedValue<KeyboardEventValue>(data);
    _stack->pushIntValue(value->keyCode);
    _stack->pushRef(value->event, "cc.Event");
    return callAndRestore(handler, 2);
}

int LuaEngine::callTouchListenerHandler(HandlerType type, void* data) {
    int handler = typedHandler(data, type);
    auto* value = handler ? typedValue<TouchEventValue>(data) : nullptr;
    if (!value || !value->touch || !value->event) {
        return 0;
    }
    _stack->pushRef(value->touch, "cc.Touch");
    _stack->pushRef(value->event, "cc.Event");
    return callAndRestore(handler, 2);
}

int LuaEngine::callTouchesListenerHandler(HandlerType type, void* data) {
    int handler = typedHandler(data, type);
    auto* value = handler ? typedValue<TouchesEventValue>(data) : nullptr;
    if (!value || !value->event || value->touches.empty()) {
        return 0;
    }
    lua_State* L = _stack->luaState();
    lua_newtable(L);
    int key = 1;
    for (Touch* touch : value->touches) {
        _stack->pushRef(touch, "cc.Touch");
        lua_rawseti(L, -2, key++);
    }
    _stack->pushRef(value->event, "cc.Event");
    return callAndRestore(handler, 2);
}

int LuaEngine::callMouseListenerHandler(HandlerType type, void* data) {
    int handler = typedHandler(data, type);
    auto* value = handler ? typedValue<MouseEventValue>(data) : nullptr;
    if (!value || !value->event) {
        return 0;
    }
    _stack->pushRef(value->event, "cc.Event");
    return callAndRestore(handler, 1);
}

}  // namespace duroz2d
