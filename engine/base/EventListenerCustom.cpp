#include "engine/base/EventListenerCustom.h"

#include "engine/base/Log.h"

namespace duroz2d {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return createInitialised<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    return EventListener::init(Type::CUSTOM, listenerId, [this](Event* event) {
        if (_onCustomEvent) {
            _onCustomEvent(static_cast<EventCustom*>(event));
        }
    });
}

bool EventListenerCustom::checkAvailable() {
    if (!_onCustomEvent) {
        log("EventListenerCustom: no callback is set");
        return false;
    }
    return true;
}

EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), _onCustomEvent); }

}  // namespace duroz2d
