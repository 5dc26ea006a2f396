#pragma once
#include "engine/math/MathBase.h"

namespace duroz2d {

// A homogeneous point (w = 1) or direction (w = 0), and the form of vec4 shader uniforms.
class Vec4 {
public:
    float x;
    float y;
    float z;
    float w;

    constexpr Vec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void setZero() { x = y = z = w = 0.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }

    void add(const Vec4& v) { x += v.x; y += v.y; z += v.z; w += v.w; }
    void subtract(const Vec4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; }
    void scale(float s) { x *= s; y *= s; z *= s; w *= s; }
    void negate() { x = -x; y = -y; z = -z; w = -w; }

    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float length() const { return std::sqrt(lengthSquared()); }
    float lengthSquared() const { return dot(*this); }
    float distance(const Vec4& v) const { return (v - *this).length(); }
    float distanceSquared(const Vec4& v) const { return (v - *this).lengthSquared(); }

    // A vector too short to have a direction is left as it is.
    void normalize() {
        float factor;
        if (unitLengthFactor(lengthSquared(), &factor)) {
            scale(factor);
        }
    }
    Vec4 getNormalized() const { Vec4 v(*this); v.normalize(); return v; }

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(const Vec4& v) { add(v); return *this; }
    Vec4& operator-=(const Vec4& v) { subtract(v); return *this; }
    Vec4& operator*=(float s) { scale(s); return *this; }
    Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    static const Vec4 ZERO;
    static const Vec4 ONE;
};

inline Vec4 operator*(float s, const Vec4& v) { return v * s; }

inline constexpr Vec4 Vec4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::ONE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace duroz2d
