#include "engine/base/EventListenerMouse.h"

namespace duroz2d {

const EventListener::ListenerID EventListenerMouse::LISTENER_ID = "__duroz_mouse";

EventListenerMouse* EventListenerMouse::create() { return createInitialised<EventListenerMouse>(); }

bool EventListenerMouse::init() {
    return EventListener::init(Type::MOUSE, LISTENER_ID, [this](Event* event) {
        auto* mouse = static_cast<EventMouse*>(event);
        const std::function<void(EventMouse*)>* callback = nullptr;
        switch (mouse->getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN: callback = &onMouseDown; break;
            case EventMouse::MouseEventType::MOUSE_UP: callback = &onMouseUp; break;
            case EventMouse::MouseEventType::MOUSE_MOVE: callback = &onMouseMove; break;
            case EventMouse::MouseEventType::MOUSE_SCROLL: callback = &onMouseScroll; break;
            default: break;  // a type no callback hears
        }
        if (callback && *callback) {
            (*callback)(mouse);
        }
    });
}

EventListenerMouse* EventListenerMouse::clone() {
    auto* copy = create();
    if (copy) {
        copy->onMouseDown = onMouseDown;
        copy->onMouseUp = onMouseUp;
        copy->onMouseMove = onMouseMove;
        copy->onMouseScroll = onMouseScroll;
    }
    return copy;
}

}  // namespace duroz2d
