#pragma once
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// One finger on the screen. The view locations are as the window reports
// them (origin top left); the others are in GL coordinates (origin bottom
// left), flipped across the height of the director's window.
class Touch : public Ref {
public:
    Touch() = default;

    // A touch without force readings: both forces read 0.
    void setTouchInfo(int id, float x, float y);
    void setTouchInfo(int id, float x, float y, float force, float maxForce);
    int getID() const { return _id; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // The last move, in GL coordinates.
    Vec2 getDelta() const;
    float getCurrentForce() const { return _curForce; }
    float getMaxForce() const { return _maxForce; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
    float _curForce = 0.0f;
    float _maxForce = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(Touch);

}  // namespace duroz2d
