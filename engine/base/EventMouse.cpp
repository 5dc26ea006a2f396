#include "engine/base/EventMouse.h"

#include "engine/base/WindowFlip.h"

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

Vec2 EventMouse::getLocationInView() const { return flipAcrossWindow(_point); }

Vec2 EventMouse::getPreviousLocationInView() const { return flipAcrossWindow(_prevPoint); }

Vec2 EventMouse::getStartLocationInView() const { return flipAcrossWindow(_startPoint); }

}  // namespace duroz2d
