// Listeners whose callbacks are Lua functions: a custom listener made with
// its handler, and touch listeners whose handlers are registered by type.
// The handlers are kept by the script handler manager under the listener,
// so they go when the listener dies.
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/cc/ManualExtensions.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouch.h"
#include "script/LuaEngine.h"
#include "script/LuaEventRecords.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

int deliver(void* listener, HandlerType type, void* value) {
    TypedEventData data{listener, value};
    return LuaEngine::instance()->handleTypedEvent(type, &data);
}

int invalidArguments(lua_State* L, const char* function) {
    tolua_error(L, (std::string("invalid arguments in function '") + function + "'").c_str(), nullptr);
    return 0;
}

// cc.EventListenerCustom:create(name, handler)
int tolua_duroz2dx_EventListenerCustom_create(lua_State* L) {
    tolua_Error error;
    if (!tolua_isusertable(L, 1, "cc.EventListenerCustom", 0, &error) || !tolua_isstring(L, 2, 0, &error) ||
        !checkFunctionArg(L, 3, "LUA_FUNCTION", 0, &error) || !tolua_isnoobj(L, 4, &error)) {
        tolua_error(L, "#ferror in function 'tolua_duroz2dx_EventListenerCustom_create'.", &error);
        return 0;
    }
    auto* listener = new EventListenerCustom();
    listener->init(lua_tostring(L, 2), [listener](EventCustom* event) {
        deliver(listener, HandlerType::EVENT_CUSTOM_LISTENER, event);
    });
    listener->autorelease();
    ScriptHandlerMgr::getInstance()->setHandler(listener, refLuaFunction(L, 3), HandlerType::EVENT_CUSTOM_LISTENER);
    pushRefObject(L, listener->_ID, &listener->_luaID, listener, "cc.EventListenerCustom");
    return 1;
}

// cc.EventListenerTouchOneByOne:create(): every phase goes to the handler
// registered for it; a touch is claimed when the began handler returns true.
int tolua_duroz2dx_EventListenerTouchOneByOne_create(lua_State* L) {
    tolua_Error error;
    if (!tolua_isusertable(L, 1, "cc.EventListenerTouchOneByOne", 0, &error) || !tolua_isnoobj(L, 2, &error)) {
        tolua_error(L, "#ferror in function 'tolua_duroz2dx_EventListenerTouchOneByOne_create'.", &error);
        return 0;
    }
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    auto phase = [listener](HandlerType type) {
        return [listener, type](Touch* touch, Event* event) {
            TouchEventValue value{touch, event};
            return deliver(listener, type, &value);
        };
    };
    auto began = phase(HandlerType::EVENT_TOUCH_BEGIN);
    listener->onTouchBegan = [began](Touch* touch, Event* event) { return began(touch, event) != 0; };
    auto moved = phase(HandlerType::EVENT_TOUCH_MOVE);
    listener->onTouchMoved = [moved](Touch* touch, Event* event) { moved(touch, event); };
    auto ended = phase(HandlerType::EVENT_TOUCH_END);
    listener->onTouchEnded = [ended](Touch* touch, Event* event) { ended(touch, event); };
    auto cancelled = phase(HandlerType::EVENT_TOUCH_CANCEL);
    listener->onTouchCancelled = [cancelled](Touch* touch, Event* event) { cancelled(touch, event); };
    pushRefObject(L, listener->_ID, &listener->_luaID, listener, "cc.EventListenerTouchOneByOne");
    return 1;
}

// listener:registerScriptHandler(handler, type) with a touch handler type.
int tolua_duroz2dx_EventListenerTouchOneByOne_registerScriptHandler(lua_State* L) {
    tolua_Error error;
    if (!tolua_isusertype(L, 1, "cc.EventListenerTouchOneByOne", 0, &error) ||
        !checkFunctionArg(L, 2, "LUA_FUNCTION", 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error)) {
        tolua_error(L, "#ferror in function 'tolua_duroz2dx_EventListenerTouchOneByOne_registerScriptHandler'.",
                    &error);
        return 0;
    }
    auto* listener = static_cast<EventListenerTouchOneByOne*>(tolua_tousertype(L, 1, nullptr));
    const int type = static_cast<int>(lua_tonumber(L, 3));
    if (!listener || type < static_cast<int>(HandlerType::EVENT_TOUCH_BEGIN) ||
        type > static_cast<int>(HandlerType::EVENT_TOUCH_CANCEL)) {
        return invalidArguments(L, "tolua_duroz2dx_EventListenerTouchOneByOne_registerScriptHandler");
    }
    ScriptHandlerMgr::getInstance()->setHandler(listener, refLuaFunction(L, 2), static_cast<HandlerType>(type));
    lua_settop(L, 1);
    return 1;
}

void addFunction(lua_State* L, const char* luaType, const char* name, lua_CFunction function) {
    luaL_getmetatable(L, luaType);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, name);
        lua_pushcfunction(L, function);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace

void registerEventListenerExtensions(lua_State* L) {
    addFunction(L, "cc.EventListenerCustom", "create", tolua_duroz2dx_EventListenerCustom_create);
    addFunction(L, "cc.EventListenerTouchOneByOne", "create", tolua_duroz2dx_EventListenerTouchOneByOne_create);
    addFunction(L, "cc.EventListenerTouchOneByOne", "registerScriptHandler",
                tolua_duroz2dx_EventListenerTouchOneByOne_registerScriptHandler);
}

}  // namespace duroz2d
