#pragma once
#include <string>

#include "engine/base/Event.h"

namespace duroz2d {

// An event known by its name; its user data belongs to the sender.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(EventCustom);

}  // namespace duroz2d
