#pragma once
#include <functional>
#include <string>

#include "engine/2d/Node.h"

namespace duroz2d {

class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// The base of the UI widgets: a node that focus events can name and that,
// once touch is on, claims the touches that begin inside its content box
// and reports them to its listeners (a click is a touch that ends inside).
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    static Widget* create();
    Widget() = default;
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    // Each replaces the listener of its kind; a touch or click listener
    // turns touch on.
    void addTouchEventListener(const ccWidgetTouchCallback& callback);
    void addClickEventListener(const ccWidgetClickCallback& callback);
    void addCCSEventListener(const ccWidgetEventCallback& callback);
    // Tells the event listener of an event of the widget's kind.
    void dispatchCCSEvent(int eventType);

    // Whether the point (world space) lies in the content box.
    bool hitTest(const Vec2& worldPoint) const;

    // The callback the editor named for the widget ("Touch", "Click" or
    // "Event" its type), which the loaders bind.
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

private:
    bool onTouchBegan(Touch* touch);
    void onTouchEnded(Touch* touch, bool cancelled);
    void report(TouchEventType type);
    bool isShownAndRunning() const;

    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
    ccWidgetEventCallback _eventCallback;
    std::string _callbackName;
    std::string _callbackType;
};
DUROZ_REF_AT_OFFSET_ZERO(Widget);

}  // namespace ui
}  // namespace duroz2d
