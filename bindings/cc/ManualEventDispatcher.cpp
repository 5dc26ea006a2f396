// Event listeners whose callbacks are Lua functions: acceleration and
// custom listeners made with their function, keyboard, touch and mouse
// listeners given a function per handler type, and clones that carry
// their own copies of those functions.
#include <string>
#include <vector>

#include "bindings/cc/LuaEventListeners.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/EventDispatcher.bind.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaEngine.h"
#include "script/LuaEventRecords.h"
#include "script/LuaObjectConversions.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

int deliver(void* listener, HandlerType type, void* value) {
    TypedEventData data{listener, value};
    return LuaEngine::instance()->handleTypedEvent(type, &data);
}

bool inRange(HandlerType type, HandlerType first, HandlerType last) {
    return static_cast<int>(type) >= static_cast<int>(first) && static_cast<int>(type) <= static_cast<int>(last);
}

// Each kind of listener: its class, its handler types in the order a clone
// copies them, and how a script callback for one type is installed.
struct KeyboardKind {
    using Listener = EventListenerKeyboard;
    static constexpr const char* className = "EventListenerKeyboard";
    static std::vector<HandlerType> cloneOrder() { return {HandlerType::EVENT_KEY_DOWN, HandlerType::EVENT_KEY_UP}; }
    static bool install(Listener* listener, HandlerType type) {
        auto callback = [listener, type](EventKeyboard::KeyCode code, Event* event) {
            KeyboardEventValue value{static_cast<int>(code), event};
            deliver(listener, type, &value);
        };
        switch (type) {
            case HandlerType::EVENT_KEY_DOWN:
                listener->onKeyPressed = callback;
                return true;
            case HandlerType::EVENT_KEY_UP:
                listener->onKeyReleased = callback;
                return true;
            default:
                return false;
        }
    }
    static void copyState(const Listener*, Listener*) {}
};

struct TouchOneByOneKind {
    using Listener = EventListenerTouchOneByOne;
    static constexpr const char* className = "EventListenerTouchOneByOne";
    static std::vector<HandlerType> cloneOrder() {
        return {HandlerType::EVENT_TOUCH_BEGIN, HandlerType::EVENT_TOUCH_MOVE, HandlerType::EVENT_TOUCH_END,
                HandlerType::EVENT_TOUCH_CANCEL};
    }
    static bool install(Listener* listener, HandlerType type) {
        if (!inRange(type, HandlerType::EVENT_TOUCH_BEGIN, HandlerType::EVENT_TOUCH_CANCEL)) {
            return false;
        }
        auto phase = [listener, type](Touch* touch, Event* event) {
            TouchEventValue value{touch, event};
            return deliver(listener, type, &value);
        };
        switch (type) {
            case HandlerType::EVENT_TOUCH_BEGIN:
                // The touch is claimed when the handler answers true.
                listener->onTouchBegan = [phase](Touch* touch, Event* event) { return phase(touch, event) != 0; };
                break;
            case HandlerType::EVENT_TOUCH_MOVE:
                listener->onTouchMoved = [phase](Touch* touch, Event* event) { phase(touch, event); };
                break;
            case HandlerType::EVENT_TOUCH_END:
                listener->onTouchEnded = [phase](Touch* touch, Event* event) { phase(touch, event); };
                break;
            default:
                listener->onTouchCancelled = [phase](Touch* touch, Event* event) { phase(touch, event); };
                break;
        }
        return true;
    }
    static void copyState(const Listener* source, Listener* copy) { copy->setSwallowTouches(source->isSwallowTouches()); }
};

struct TouchAllAtOnceKind {
    using Listener = EventListenerTouchAllAtOnce;
    static constexpr const char* className = "EventListenerTouchAllAtOnce";
    static std::vector<HandlerType> cloneOrder() {
        return {HandlerType::EVENT_TOUCHES_BEGIN, HandlerType::EVENT_TOUCHES_MOVE, HandlerType::EVENT_TOUCHES_END,
                HandlerType::EVENT_TOUCHES_CANCEL};
    }
    static bool install(Listener* listener, HandlerType type) {
        auto callback = [listener, type](const std::vector<Touch*>& touches, Event* event) {
            TouchesEventValue value{touches, event};
            deliver(listener, type, &value);
        };
        switch (type) {
            case HandlerType::EVENT_TOUCHES_BEGIN:
                listener->onTouchesBegan = callback;
                return true;
            case HandlerType::EVENT_TOUCHES_MOVE:
                listener->onTouchesMoved = callback;
                return true;
            case HandlerType::EVENT_TOUCHES_END:
                listener->onTouchesEnded = callback;
                return true;
            case HandlerType::EVENT_TOUCHES_CANCEL:
                listener->onTouchesCancelled = callback;
                return true;
            default:
                return false;
        }
    }
    static void copyState(const Listener*, Listener*) {}
};

struct MouseKind {
    using Listener = EventListenerMouse;
    static constexpr const char* className = "EventListenerMouse";
    static std::vector<HandlerType> cloneOrder() {
        return {HandlerType::EVENT_MOUSE_PRESS, HandlerType::EVENT_MOUSE_MOTION, HandlerType::EVENT_MOUSE_WHEEL,
                HandlerType::EVENT_MOUSE_RELEASE};
    }
    static bool install(Listener* listener, HandlerType type) {
        auto callback = [listener, type](EventMouse* event) {
            MouseEventValue value{event};
            deliver(listener, type, &value);
        };
        switch (type) {
            case HandlerType::EVENT_MOUSE_PRESS:
                listener->onMouseDown = callback;
                return true;
            case HandlerType::EVENT_MOUSE_RELEASE:
                listener->onMouseUp = callback;
                return true;
            case HandlerType::EVENT_MOUSE_MOTION:
                listener->onMouseMove = callback;
                return true;
            case HandlerType::EVENT_MOUSE_WHEEL:
                listener->onMouseScroll = callback;
                return true;
            default:
                return false;
        }
    }
    static void copyState(const Listener*, Listener*) {}
};

// The wrapper and debug names of a kind's functions.
struct Names {
    std::string luaType;
    std::string wrapper;
    std::string debugName;
};

template <class Kind>
Names namesOf(const char* function) {
    const std::string cls = Kind::className;
    return {"cc." + cls, "tolua_duroz2dx_" + cls + "_" + function, "cc." + cls + ":" + function};
}

template <class Kind>
typename Kind::Listener* listenerOf(lua_State* L, const Names& names) {
    return checkSelf<typename Kind::Listener>(L, names.wrapper.c_str(), NullObjectText::SelfLf);
}

template <class Kind>
int createListener(lua_State* L) {
    const Names names = namesOf<Kind>("create");
    checkClassTable<typename Kind::Listener>(L, names.wrapper.c_str());
    requireArgCount(L, WrongCount::Line, names.debugName.c_str(), 0);
    auto* listener = Kind::Listener::create();
    if (!listener) {
        return 0;
    }
    nativeObjectToLua(L, names.luaType.c_str(), listener);
    return 1;
}

// A type of another kind of listener is refused before anything is
// stored, so no function is kept that nothing would ever call or release.
template <class Kind>
int registerListenerHandler(lua_State* L) {
    const Names names = namesOf<Kind>("registerScriptHandler");
    auto* listener = listenerOf<Kind>(L, names);
    requireArgCount(L, WrongCount::Line, names.debugName.c_str(), 2);
    requireFunctionArg(L, 2, names.wrapper.c_str());
    requireNumberArg(L, 3, names.wrapper.c_str());
    const auto type = static_cast<HandlerType>(static_cast<int>(tolua_tonumber(L, 3, 0)));
    if (Kind::install(listener, type)) {
        ScriptHandlerMgr::getInstance()->setHandler(listener, refLuaFunction(L, 2), type);
    }
    return 0;
}

// The copy gets a handler id of its own for the same Lua function, so the
// two listeners' functions are released independently.
template <class Kind>
void copyScriptHandler(typename Kind::Listener* source, typename Kind::Listener* copy, HandlerType type) {
    ScriptHandlerMgr* mgr = ScriptHandlerMgr::getInstance();
    const int handler = source && copy ? mgr->findHandler(source, type) : 0;
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (handler == 0 || !engine) {
        return;
    }
    mgr->setHandler(copy, engine->copyHandler(handler), type);
    Kind::install(copy, type);
}

template <class Kind>
int cloneListener(lua_State* L) {
    const Names names = namesOf<Kind>("clone");
    auto* listener = listenerOf<Kind>(L, names);
    requireArgCount(L, WrongCount::Line, names.debugName.c_str(), 0);
    auto* copy = Kind::Listener::create();
    if (!copy) {
        return 0;
    }
    for (HandlerType type : Kind::cloneOrder()) {
        copyScriptHandler<Kind>(listener, copy, type);
    }
    Kind::copyState(listener, copy);
    nativeObjectToLua(L, names.luaType.c_str(), copy);
    return 1;
}

// The function at `functionIndex` is filed under the new listener; when
// the listener cannot be made it is released again.
template <class Listener>
int pushWithHandler(lua_State* L, Listener* listener, int functionIndex, HandlerType type, const char* luaType) {
    const int handler = refLuaFunction(L, functionIndex);
    if (listener) {
        ScriptHandlerMgr::getInstance()->setHandler(listener, handler, type);
    } else {
        LuaEngine::instance()->releaseHandler(handler);
    }
    nativeObjectToLua(L, luaType, listener);
    return 1;
}

}  // namespace

int tolua_duroz2dx_LuaEventListenerAcceleration_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<EventListenerAcceleration>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.EventListenerAcceleration:create", argc, 1);
    }
    requireFunctionArg(L, 2, wrapper);
    return pushWithHandler(L, LuaEventListenerAcceleration::create(), 2, HandlerType::EVENT_ACCELERATION,
                           "cc.EventListenerAcceleration");
}

int tolua_duroz2d_LuaEventListenerCustom_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<EventListenerCustom>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Line, "cc.EventListenerCustom:create", argc, 2);
    }
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    requireFunctionArg(L, 3, wrapper);
    const std::string eventName = toStringOrEmpty(L, 2, nullptr);
    return pushWithHandler(L, LuaEventListenerCustom::create(eventName), 3, HandlerType::EVENT_CUSTOM_LISTENER,
                           "cc.EventListenerCustom");
}

int tolua_duroz2dx_EventListenerKeyboard_create(lua_State* L) { return createListener<KeyboardKind>(L); }
int tolua_duroz2dx_EventListenerKeyboard_registerScriptHandler(lua_State* L) { return registerListenerHandler<KeyboardKind>(L); }
int tolua_duroz2dx_EventListenerKeyboard_clone(lua_State* L) { return cloneListener<KeyboardKind>(L); }
int tolua_duroz2dx_EventListenerTouchOneByOne_create(lua_State* L) { return createListener<TouchOneByOneKind>(L); }
int tolua_duroz2dx_EventListenerTouchOneByOne_registerScriptHandler(lua_State* L) { return registerListenerHandler<TouchOneByOneKind>(L); }
int tolua_duroz2dx_EventListenerTouchOneByOne_clone(lua_State* L) { return cloneListener<TouchOneByOneKind>(L); }
int tolua_duroz2dx_EventListenerTouchAllAtOnce_create(lua_State* L) { return createListener<TouchAllAtOnceKind>(L); }
int tolua_duroz2dx_EventListenerTouchAllAtOnce_registerScriptHandler(lua_State* L) { return registerListenerHandler<TouchAllAtOnceKind>(L); }
int tolua_duroz2dx_EventListenerTouchAllAtOnce_clone(lua_State* L) { return cloneListener<TouchAllAtOnceKind>(L); }
int tolua_duroz2dx_EventListenerMouse_create(lua_State* L) { return createListener<MouseKind>(L); }
int tolua_duroz2dx_EventListenerMouse_registerScriptHandler(lua_State* L) { return registerListenerHandler<MouseKind>(L); }
int tolua_duroz2dx_EventListenerMouse_clone(lua_State* L) { return cloneListener<MouseKind>(L); }
