#pragma once
#include "engine/base/Event.h"

namespace duroz2d {

namespace ui {
class Widget;
}

// Focus moved from one widget to another; either may be null.
class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), _widgetLoseFocus(widgetLoseFocus), _widgetGetFocus(widgetGetFocus) {}
    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }
    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }

private:
    ui::Widget* _widgetLoseFocus;
    ui::Widget* _widgetGetFocus;
};
DUROZ_REF_AT_OFFSET_ZERO(EventFocus);

}  // namespace duroz2d
