#pragma once
#include <vector>

#include "engine/base/Event.h"

namespace duroz2d {

class Touch;

// The touches of one phase, as the dispatcher hands them to touch
// listeners. The event does not own its touches: the view does.
class EventTouch : public Event {
public:
    static const int MAX_TOUCHES = 15;

    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) { _touches.reserve(MAX_TOUCHES); }

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};
DUROZ_REF_AT_OFFSET_ZERO(EventTouch);

}  // namespace duroz2d
