#include "engine/math/Vec2.h"

namespace duroz2d {

void Vec2::clamp(const Vec2& min, const Vec2& max) {
    *this = getClampPoint(min, max);
}

Vec2 Vec2::getClampPoint(const Vec2& min, const Vec2& max) const {
    return Vec2(clampf(x, min.x, max.x), clampf(y, min.y, max.y));
}

float Vec2::distanceSquared(const Vec2& v) const {
    const float dx = v.x - x;
    const float dy = v.y - y;
    return dx * dx + dy * dy;
}

float Vec2::getAngle(const Vec2& other) const {
    const Vec2 a = getNormalized();
    const Vec2 b = other.getNormalized();
    const float angle = std::atan2(a.cross(b), a.dot(b));
    return std::fabs(angle) < MATH_EPSILON ? 0.0f : angle;
}

void Vec2::rotate(const Vec2& point, float angle) {
    *this = rotateByAngle(point, angle);
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    return pivot + (*this - pivot).rotate(forAngle(angle));
}

bool Vec2::fuzzyEquals(const Vec2& target, float variance) const {
    return fuzzyEqual(x, target.x, variance) && fuzzyEqual(y, target.y, variance);
}

}  // namespace duroz2d
