#pragma once
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// One finger on the screen, in view coordinates (origin top left).
class Touch : public Ref {
public:
    Touch() = default;

    void setTouchInfo(int id, float x, float y);
    int getID() const { return _id; }
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};
DUROZ_REF_AT_OFFSET_ZERO(Touch);

}  // namespace duroz2d
