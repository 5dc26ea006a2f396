#include "engine/base/Touch.h"

#include "engine/base/WindowFlip.h"

namespace duroz2d {

void Touch::setTouchInfo(int id, float x, float y) { setTouchInfo(id, x, y, 0.0f, 0.0f); }

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce) {
    _id = id;
    _prevPoint = _point;
    _point.x = x;
    _point.y = y;
    _curForce = force;
    _maxForce = maxForce;
    // The first report starts the touch: it has not moved yet.
    if (!_startPointCaptured) {
        _startPoint = _point;
        _startPointCaptured = true;
        _prevPoint = _point;
    }
}

Vec2 Touch::getLocation() const { return flipAcrossWindow(_point); }

Vec2 Touch::getPreviousLocation() const { return flipAcrossWindow(_prevPoint); }

Vec2 Touch::getStartLocation() const { return flipAcrossWindow(_startPoint); }

Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace duroz2d
