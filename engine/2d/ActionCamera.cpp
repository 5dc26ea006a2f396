#include "engine/2d/ActionCamera.h"

#include <cfloat>
#include <cmath>

#include "engine/2d/Node.h"
#include "engine/math/MathBase.h"

namespace duroz2d {

// The engine's eye distance unit: radii are kept in it.
static const float kZEye = FLT_EPSILON;

ActionCamera::ActionCamera() : _center(0.0f, 0.0f, 0.0f), _eye(0.0f, 0.0f, FLT_EPSILON), _up(0.0f, 1.0f, 0.0f) {}

void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    updateTransform();
}

void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    updateTransform();
}

Mat4 ActionCamera::getLookAtMatrix() const {
    Mat4 lookAt;
    Mat4::createLookAt(_eye, _center, _up, &lookAt);
    return lookAt;
}

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    updateTransform();
}

ActionCamera* ActionCamera::clone() const {
    auto* copy = new ActionCamera();
    copy->initWithDuration(_duration);
    copy->_center = _center;
    copy->_eye = _eye;
    copy->_up = _up;
    copy->autorelease();
    return copy;
}

ActionInterval* ActionCamera::reverse() const { return ReverseTime::create(clone()); }

void ActionCamera::updateTransform() {
    // Without a target (a camera set up before it runs) there is no view to change.
    if (!_target) {
        return;
    }
    // The view turns the node about its anchor point, not its origin.
    const Vec2& anchor = _target->getAnchorPointInPoints();
    Mat4 toAnchor;
    Mat4 fromAnchor;
    Mat4::createTranslation(anchor.x, anchor.y, 0.0f, &toAnchor);
    Mat4::createTranslation(-anchor.x, -anchor.y, 0.0f, &fromAnchor);
    const Mat4 view = toAnchor * getLookAtMatrix() * fromAnchor;
    _target->setAdditionalTransform(&view);
}

// OrbitCamera

OrbitCamera* OrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    auto* camera = new OrbitCamera();
    if (!camera->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX)) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

bool OrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    ActionInterval::initWithDuration(t);
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    _radDeltaZ = DUROZ_DEGREES_TO_RADIANS(deltaAngleZ);
    _radDeltaX = DUROZ_DEGREES_TO_RADIANS(deltaAngleX);
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    const Vec3 d = _eye - _center;
    float r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float s = std::sqrt(d.x * d.x + d.y * d.y);
    if (s == 0.0f) {
        s = FLT_EPSILON;
    }
    if (r == 0.0f) {
        r = FLT_EPSILON;
    }
    if (zenith) {
        *zenith = std::acos(d.z / r);
    }
    if (azimuth) {
        *azimuth = d.x < 0 ? static_cast<float>(M_PI) - std::asin(d.y / s) : std::asin(d.y / s);
    }
    if (newRadius) {
        *newRadius = r / kZEye;
    }
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionCamera::startWithTarget(target);
    float r = 0.0f;
    float zenith = 0.0f;
    float azimuth = 0.0f;
    sphericalRadius(&r, &zenith, &azimuth);
    // A value that is not a number takes the eye's own.
    if (std::isnan(_radius)) {
        _radius = r;
    }
    if (std::isnan(_angleZ)) {
        _angleZ = DUROZ_RADIANS_TO_DEGREES(zenith);
    }
    if (std::isnan(_angleX)) {
        _angleX = DUROZ_RADIANS_TO_DEGREES(azimuth);
    }
    _radZ = DUROZ_DEGREES_TO_RADIANS(_angleZ);
    _radX = DUROZ_DEGREES_TO_RADIANS(_angleX);
}

void OrbitCamera::update(float dt) {
    const float r = (_radius + _deltaRadius * dt) * kZEye;
    const float za = _radZ + _radDeltaZ * dt;
    const float xa = _radX + _radDeltaX * dt;
    setEye(std::sin(za) * std::cos(xa) * r + _center.x, std::sin(za) * std::sin(xa) * r + _center.y,
           std::cos(za) * r + _center.z);
}

}  // namespace duroz2d
