#pragma once
#include "engine/2d/ActionInterval.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// Looks at the target from an eye point towards a centre, with an up
// direction; the view it makes is the look-at matrix about the target's
// anchor point.
class ActionCamera : public ActionInterval {
public:
    ActionCamera();

    void setEye(const Vec3& eye);
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return _eye; }
    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return _center; }
    void setUp(const Vec3& up);
    const Vec3& getUp() const { return _up; }

    // The view of the eye, centre and up vectors.
    Mat4 getLookAtMatrix() const;

    void startWithTarget(Node* target) override;
    ActionCamera* clone() const override;
    ActionInterval* reverse() const override;

protected:
    // Hands the view to the target, once there is one, as its additional
    // transform.
    void updateTransform();

    Vec3 _center;
    Vec3 _eye;
    Vec3 _up;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionCamera);

// Moves the eye round the centre on a sphere: the radius and the two angles
// (degrees, from the z axis and in the x-y plane) change by their deltas.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);

    OrbitCamera() = default;

    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

    // The eye's place about the centre: its radius, zenith and azimuth.
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    OrbitCamera* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
    float _radZ = 0.0f;
    float _radDeltaZ = 0.0f;
    float _radX = 0.0f;
    float _radDeltaX = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(OrbitCamera);

}  // namespace duroz2d
