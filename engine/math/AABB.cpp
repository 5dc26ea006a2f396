#include "engine/math/AABB.h"

#include <algorithm>
#include <limits>

namespace duroz2d {

namespace {

constexpr float kHuge = std::numeric_limits<float>::max();

Vec3 componentMin(const Vec3& a, const Vec3& b) {
    return Vec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vec3 componentMax(const Vec3& a, const Vec3& b) {
    return Vec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

AABB::AABB() { reset(); }

AABB::AABB(const Vec3& min, const Vec3& max) { set(min, max); }

Vec3 AABB::getCenter() const { return (_min + _max) * 0.5f; }

void AABB::getCorners(Vec3* dst) const {
    if (!dst) {
        return;
    }
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

bool AABB::intersects(const AABB& aabb) const {
    if (isEmpty() || aabb.isEmpty()) {
        return false;
    }
    return _min.x <= aabb._max.x && _max.x >= aabb._min.x && _min.y <= aabb._max.y && _max.y >= aabb._min.y &&
           _min.z <= aabb._max.z && _max.z >= aabb._min.z;
}

bool AABB::containPoint(const Vec3& point) const {
    return point.x >= _min.x && point.x <= _max.x && point.y >= _min.y && point.y <= _max.y &&
           point.z >= _min.z && point.z <= _max.z;
}

bool AABB::containsBox(const AABB& aabb) const {
    return !isEmpty() && !aabb.isEmpty() && containPoint(aabb._min) && containPoint(aabb._max);
}

void AABB::merge(const AABB& box) {
    if (box.isEmpty()) {
        return;
    }
    if (isEmpty()) {
        *this = box;
        return;
    }
    _min = componentMin(_min, box._min);
    _max = componentMax(_max, box._max);
}

void AABB::set(const Vec3& min, const Vec3& max) {
    _min = min;
    _max = max;
}

void AABB::reset() {
    _min.set(kHuge, kHuge, kHuge);
    _max.set(-kHuge, -kHuge, -kHuge);
}

bool AABB::isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }

void AABB::updateMinMax(const Vec3* point, ssize_t num) {
    if (!point) {
        return;
    }
    for (ssize_t i = 0; i < num; ++i) {
        _min = componentMin(_min, point[i]);
        _max = componentMax(_max, point[i]);
    }
}

void AABB::transform(const Mat4& mat) {
    if (isEmpty()) {
        return;
    }
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& corner : corners) {
        mat.transformPoint(&corner);
    }
    reset();
    updateMinMax(corners, 8);
}

}  // namespace duroz2d
