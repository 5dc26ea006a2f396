#pragma once
#include <functional>

#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListener.h"

namespace duroz2d {

class EventListenerKeyboard : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerKeyboard* create();
    EventListenerKeyboard() = default;
    bool init();

    // Needs one of the two callbacks.
    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerKeyboard);

}  // namespace duroz2d
