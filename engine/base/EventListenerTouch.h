#pragma once
#include <functional>
#include <vector>

#include "engine/base/EventListener.h"

namespace duroz2d {

class Touch;

// Hears touches one at a time. A touch belongs to the listener whose
// onTouchBegan claimed it (returned true): only that listener hears it move
// and end. A swallowing listener keeps its claimed touches from every
// listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() = default;
    bool init();

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // Needs onTouchBegan: without it no touch can be claimed.
    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // The dispatcher's record of the touches this listener claimed.
    std::vector<Touch*> _claimedTouches;

private:
    bool _needSwallow = false;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerTouchOneByOne);

// Hears every touch of a phase at once, after the one-by-one listeners,
// without the touches they swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() = default;
    bool init();

    // Needs at least one of the four callbacks.
    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};
DUROZ_REF_AT_OFFSET_ZERO(EventListenerTouchAllAtOnce);

}  // namespace duroz2d
