#include "engine/base/EventListenerFocus.h"

#include "engine/base/EventFocus.h"
#include "engine/base/Log.h"

namespace duroz2d {

const EventListener::ListenerID EventListenerFocus::LISTENER_ID = "__duroz_focus_event";

EventListenerFocus* EventListenerFocus::create() { return createInitialised<EventListenerFocus>(); }

bool EventListenerFocus::init() {
    return EventListener::init(Type::FOCUS, LISTENER_ID, [this](Event* event) {
        auto* focus = static_cast<EventFocus*>(event);
        if (onFocusChanged) {
            onFocusChanged(focus->getWidgetLoseFocus(), focus->getWidgetGetFocus());
        }
    });
}

bool EventListenerFocus::checkAvailable() {
    if (!onFocusChanged) {
        log("EventListenerFocus: onFocusChanged is not set");
        return false;
    }
    return true;
}

EventListenerFocus* EventListenerFocus::clone() {
    auto* copy = create();
    if (copy) {
        copy->onFocusChanged = onFocusChanged;
    }
    return copy;
}

}  // namespace duroz2d
