#pragma once
#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace duroz2d {

class EventListenerTouchOneByOne;
class Touch;
class Event;

// A layer of tappable items, the size of the window and centred on it, so
// that items laid out about (0, 0) sit about the window's centre. It claims
// a touch that begins on an enabled, visible item, keeps the item under the
// finger selected and activates it when the finger lifts there.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };
    static constexpr float kDefaultPadding = 5.0f;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    Menu() = default;

    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& items);

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Each value is the number of items in one row (or column), taken in
    // the order the items were added; rows are centred on the menu.
    void alignItemsInColumnsWithArray(const ValueVector& rows);
    void alignItemsInRowsWithArray(const ValueVector& columns);

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    using Layer::removeChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

protected:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    // The enabled, visible item under the touch, the one drawn on top first.
    MenuItem* itemForTouch(Touch* touch) const;
    Vector<MenuItem*> items() const;
    void listenForTouches();
    void letGoOfSelection();

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;  // a child: the menu holds it
    EventListenerTouchOneByOne* _touchListener = nullptr;  // the dispatcher holds it
};
DUROZ_REF_AT_OFFSET_ZERO(Menu);

}  // namespace duroz2d
