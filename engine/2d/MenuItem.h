#pragma once
#include <functional>

#include "engine/2d/Node.h"

namespace duroz2d {

// A tappable item of a menu. Activating an enabled item runs its callback
// and, once Lua knows the item, reports a menu script event.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    virtual bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }

protected:
    MenuItem() = default;

    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItem);

}  // namespace duroz2d
