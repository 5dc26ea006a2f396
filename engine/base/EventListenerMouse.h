#pragma once
#include <functional>

#include "engine/base/EventListener.h"
#include "engine/base/EventMouse.h"

namespace duroz2d {

class EventListenerMouse : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerMouse* create();
    EventListenerMouse() = default;
    bool init();

    // A mouse listener without callbacks is harmless: always available.
    bool checkAvailable() override { return true; }
    EventListenerMouse* clone() override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerMouse);

}  // namespace duroz2d
