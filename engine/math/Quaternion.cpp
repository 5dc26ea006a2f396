#include "engine/math/Quaternion.h"

#include "engine/math/Mat4.h"

namespace duroz2d {

const Quaternion& Quaternion::identity() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

const Quaternion& Quaternion::zero() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) {
    m.getRotation(dst);
}

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    const float halfAngle = angle * 0.5f;
    const float sinHalfAngle = std::sin(halfAngle);
    const Vec3 unit = axis.getNormalized();
    dst->set(unit.x * sinHalfAngle, unit.y * sinHalfAngle, unit.z * sinHalfAngle, std::cos(halfAngle));
}

bool Quaternion::inverse() {
    const float n = lengthSquared();
    if (n == 1.0f) {
        conjugate();
        return true;
    }
    if (n < MATH_TOLERANCE) {
        return false;
    }
    const float factor = 1.0f / n;
    set(-x * factor, -y * factor, -z * factor, w * factor);
    return true;
}

Quaternion Quaternion::getInversed() const {
    Quaternion q(*this);
    q.inverse();
    return q;
}

void Quaternion::normalize() {
    float factor;
    if (unitLengthFactor(lengthSquared(), &factor)) {
        set(x * factor, y * factor, z * factor, w * factor);
    }
}

Quaternion Quaternion::getNormalized() const {
    Quaternion q(*this);
    q.normalize();
    return q;
}

void Quaternion::multiply(const Quaternion& q) {
    set(w * q.x + x * q.w + y * q.z - z * q.y,
        w * q.y - x * q.z + y * q.w + z * q.x,
        w * q.z + x * q.y - y * q.x + z * q.w,
        w * q.w - x * q.x - y * q.y - z * q.z);
}

float Quaternion::toAxisAngle(Vec3* axis) const {
    const Quaternion q = getNormalized();
    axis->set(q.x, q.y, q.z);
    axis->normalize();
    return 2.0f * std::acos(clampf(q.w, -1.0f, 1.0f));
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    const float s = 1.0f - t;
    dst->set(s * q1.x + t * q2.x, s * q1.y + t * q2.y, s * q1.z + t * q2.z, s * q1.w + t * q2.w);
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    // q and -q are the same rotation; blending towards the nearer one takes the shorter arc.
    Quaternion to = q2;
    float cosTheta = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    if (cosTheta < 0.0f) {
        to.set(-q2.x, -q2.y, -q2.z, -q2.w);
        cosTheta = -cosTheta;
    }
    // Nearly parallel: the sine below would vanish, and a straight blend is as good.
    if (cosTheta > 1.0f - MATH_EPSILON) {
        lerp(q1, to, t, dst);
        dst->normalize();
        return;
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float s1 = std::sin((1.0f - t) * theta) / sinTheta;
    const float s2 = std::sin(t * theta) / sinTheta;
    dst->set(s1 * q1.x + s2 * to.x, s1 * q1.y + s2 * to.y, s1 * q1.z + s2 * to.z, s1 * q1.w + s2 * to.w);
}

Vec3 Quaternion::operator*(const Vec3& v) const {
    const Vec3 u(x, y, z);
    const Vec3 uv = u.getCrossed(v);
    const Vec3 uuv = u.getCrossed(uv);
    return v + (uv * w + uuv) * 2.0f;
}

}  // namespace duroz2d
