#pragma once
#include <functional>

#include "engine/base/EventListener.h"

namespace duroz2d {

namespace ui {
class Widget;
}

class EventListenerFocus : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerFocus* create();
    EventListenerFocus() = default;
    bool init();

    // Needs onFocusChanged.
    bool checkAvailable() override;
    EventListenerFocus* clone() override;

    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerFocus);

}  // namespace duroz2d
