#pragma once
#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace duroz2d {

class EventListenerTouchOneByOne;
class Touch;
class Event;

// A layer of tappable items. It claims a touch that begins on an enabled,
// visible item, keeps that item selected while the finger stays on it and
// activates it when the finger lifts there.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& items);

    // Each value is the number of items in one row (or column), taken in
    // the order the items were added; rows are centred on the menu.
    void alignItemsInColumnsWithArray(const ValueVector& rows);
    void alignItemsInRowsWithArray(const ValueVector& columns);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }

protected:
    Menu() = default;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* itemForTouch(Touch* touch) const;
    Vector<MenuItem*> items() const;

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;  // a child: the menu holds it
};
DUROZ_REF_AT_OFFSET_ZERO(Menu);

}  // namespace duroz2d
