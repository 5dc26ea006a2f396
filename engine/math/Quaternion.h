#pragma once
#include "engine/math/Vec3.h"

namespace duroz2d {

class Mat4;

// A rotation as a unit quaternion: (x, y, z) the vector part, w the scalar part.
class Quaternion {
public:
    float x;
    float y;
    float z;
    float w;

    // The identity: no rotation.
    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // A rotation of `angle` radians about `axis` (need not be of unit length).
    Quaternion(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }
    // The rotation part of a transform; its scale is divided out.
    explicit Quaternion(const Mat4& m) { createFromRotationMatrix(m, this); }

    static const Quaternion& identity();
    static const Quaternion& zero();

    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void setIdentity() { set(0.0f, 0.0f, 0.0f, 1.0f); }

    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(lengthSquared()); }

    // For a unit quaternion the conjugate is the inverse rotation.
    void conjugate() { x = -x; y = -y; z = -z; }
    Quaternion getConjugated() const { return Quaternion(-x, -y, -z, w); }
    // False, and unchanged, for a quaternion too short to invert.
    bool inverse();
    Quaternion getInversed() const;
    // A quaternion too short to have a direction is left as it is.
    void normalize();
    Quaternion getNormalized() const;

    // this := this * q: the rotation q first, then this one.
    void multiply(const Quaternion& q);
    // The rotation angle in radians, and its unit axis in `axis`.
    float toAxisAngle(Vec3* axis) const;

    // Component-wise blend; `t` in [0, 1].
    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    // Constant-speed blend along the shorter arc; `t` in [0, 1].
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);

    Quaternion operator*(const Quaternion& q) const { Quaternion r(*this); r.multiply(q); return r; }
    Quaternion& operator*=(const Quaternion& q) { multiply(q); return *this; }
    // Rotates a vector (the quaternion is taken as of unit length).
    Vec3 operator*(const Vec3& v) const;
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }
};

}  // namespace duroz2d
