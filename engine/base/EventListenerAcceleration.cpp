#include "engine/base/EventListenerAcceleration.h"

#include "engine/base/EventAcceleration.h"
#include "engine/base/Log.h"

namespace duroz2d {

const EventListener::ListenerID EventListenerAcceleration::LISTENER_ID = "__duroz_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
    return createInitialised<EventListenerAcceleration>(callback);
}

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    onAccelerationEvent = callback;
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, [this](Event* event) {
        Acceleration reading = static_cast<EventAcceleration*>(event)->getAcceleration();
        if (onAccelerationEvent) {
            onAccelerationEvent(&reading, event);
        }
    });
}

bool EventListenerAcceleration::checkAvailable() {
    if (!onAccelerationEvent) {
        log("EventListenerAcceleration: no callback is set");
        return false;
    }
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

}  // namespace duroz2d
