#include "engine/ui/Widget.h"

#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Touch.h"

namespace duroz2d {
namespace ui {

Widget* Widget::create() { return initAndAutorelease(new Widget()); }

Widget::~Widget() { setTouchEnabled(false); }

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        _eventDispatcher->removeEventListener(_touchListener);
        DUROZ_SAFE_RELEASE_NULL(_touchListener);
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    _touchListener->onTouchMoved = [this](Touch*, Event*) { report(TouchEventType::MOVED); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch, false); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch, true); };
    // The dispatcher holds it while the widget is on a running scene.
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::addTouchEventListener(const ccWidgetTouchCallback& callback) {
    _touchCallback = callback;
    setTouchEnabled(true);
}

void Widget::addClickEventListener(const ccWidgetClickCallback& callback) {
    _clickCallback = callback;
    setTouchEnabled(true);
}

void Widget::addCCSEventListener(const ccWidgetEventCallback& callback) { _eventCallback = callback; }

void Widget::dispatchCCSEvent(int eventType) {
    if (_eventCallback) {
        ccWidgetEventCallback callback = _eventCallback;  // it may replace itself
        callback(this, eventType);
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isShownAndRunning() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return isRunning();
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!isShownAndRunning() || !hitTest(touch->getLocation())) {
        return false;
    }
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchEnded(Touch* touch, bool cancelled) {
    retain();  // a listener may remove the widget
    report(cancelled ? TouchEventType::CANCELED : TouchEventType::ENDED);
    if (!cancelled && _clickCallback && hitTest(touch->getLocation())) {
        ccWidgetClickCallback callback = _clickCallback;
        callback(this);
    }
    release();
}

void Widget::report(TouchEventType type) {
    if (_touchCallback) {
        ccWidgetTouchCallback callback = _touchCallback;
        callback(this, type);
    }
}

}  // namespace ui
}  // namespace duroz2d
