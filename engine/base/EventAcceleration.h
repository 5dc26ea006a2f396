#pragma once
#include "engine/base/Types.h"
#include "engine/base/Event.h"

namespace duroz2d {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}
    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};
DUROZ_REF_AT_OFFSET_ZERO(EventAcceleration);

}  // namespace duroz2d
