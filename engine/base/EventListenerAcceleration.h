#pragma once
#include <functional>

#include "engine/base/Types.h"
#include "engine/base/EventListener.h"

namespace duroz2d {

class EventListenerAcceleration : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);
    // Not available until init gives it a callback.
    EventListenerAcceleration() = default;
    bool init(const std::function<void(Acceleration*, Event*)>& callback);

    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

private:
    std::function<void(Acceleration*, Event*)> onAccelerationEvent;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerAcceleration);

}  // namespace duroz2d
