#include "bindings/cc/LuaEventListeners.h"

#include "script/LuaEngine.h"
#include "script/LuaEventRecords.h"

namespace duroz2d {

namespace {

template <class Listener>
Listener* autoreleasedOrNull(Listener* listener, bool initialised) {
    if (!initialised) {
        delete listener;
        return nullptr;
    }
    listener->autorelease();
    return listener;
}

}  // namespace

EventListenerCustom* LuaEventListenerCustom::create(const std::string& eventName) {
    auto* listener = new EventListenerCustom();
    const bool initialised = listener->init(eventName, [listener](EventCustom* event) {
        TypedEventData data{listener, event};
        LuaEngine::instance()->handleTypedEvent(ScriptHandlerMgr::HandlerType::EVENT_CUSTOM_LISTENER, &data);
    });
    return autoreleasedOrNull(listener, initialised);
}

EventListenerAcceleration* LuaEventListenerAcceleration::create() {
    auto* listener = new EventListenerAcceleration();
    const bool initialised = listener->init([listener](Acceleration* acc, Event* event) {
        AccelerationEventValue value{acc, event};
        TypedEventData data{listener, &value};
        LuaEngine::instance()->handleTypedEvent(ScriptHandlerMgr::HandlerType::EVENT_ACCELERATION, &data);
    });
    return autoreleasedOrNull(listener, initialised);
}

}  // namespace duroz2d
