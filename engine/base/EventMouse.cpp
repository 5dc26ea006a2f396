#include "engine/base/EventMouse.h"

#include "engine/2d/Director.h"

namespace duroz2d {

void EventMouse::setCursorPosition(float x, float y) {
    _x = x;
    _y = y;
    _prevPoint = _point;
    _point = Vec2(x, y);
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

Vec2 EventMouse::getLocationInView() const { return Director::getInstance()->convertToUI(_point); }

Vec2 EventMouse::getPreviousLocationInView() const { return Director::getInstance()->convertToUI(_prevPoint); }

Vec2 EventMouse::getStartLocationInView() const { return Director::getInstance()->convertToUI(_startPoint); }

}  // namespace duroz2d
