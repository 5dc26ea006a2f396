#include "engine/base/EventListenerKeyboard.h"

#include "engine/base/Log.h"

namespace duroz2d {

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__duroz_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() { return createInitialised<EventListenerKeyboard>(); }

bool EventListenerKeyboard::init() {
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        const auto& callback = key->isPressed() ? onKeyPressed : onKeyReleased;
        if (callback) {
            callback(key->getKeyCode(), event);
        }
    });
}

bool EventListenerKeyboard::checkAvailable() {
    if (!onKeyPressed && !onKeyReleased) {
        log("EventListenerKeyboard: no key callback is set");
        return false;
    }
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* copy = create();
    if (copy) {
        copy->onKeyPressed = onKeyPressed;
        copy->onKeyReleased = onKeyReleased;
    }
    return copy;
}

}  // namespace duroz2d
