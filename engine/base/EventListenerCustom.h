#pragma once
#include <functional>
#include <string>

#include "engine/base/EventCustom.h"
#include "engine/base/EventListener.h"

namespace duroz2d {

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    // Made by the default constructor, it has neither name nor callback and
    // is not available until init gives it both.
    EventListenerCustom() = default;
    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

private:
    std::function<void(EventCustom*)> _onCustomEvent;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerCustom);

}  // namespace duroz2d
