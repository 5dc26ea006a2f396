#include "engine/math/Frustum.h"

#include <cmath>

#include "engine/math/AABB.h"

namespace duroz2d {

namespace {

// Row i of the matrix, which is stored by columns.
Vec4 row(const Mat4& m, int i) { return Vec4(m.m[i], m.m[4 + i], m.m[8 + i], m.m[12 + i]); }

}  // namespace

// A clip-space point is inside when -w <= x, y, z <= w; each bound is a
// sum or difference of the fourth row with another row.
bool Frustum::initFrustum(const Mat4& viewProjection) {
    const Vec4 w = row(viewProjection, 3);
    Plane planes[PLANE_COUNT];
    for (int axis = 0; axis < 3; ++axis) {
        const Vec4 r = row(viewProjection, axis);
        const Vec4 sums[2] = {Vec4(w.x + r.x, w.y + r.y, w.z + r.z, w.w + r.w),
                              Vec4(w.x - r.x, w.y - r.y, w.z - r.z, w.w - r.w)};
        for (int side = 0; side < 2; ++side) {
            const Vec4& s = sums[side];
            const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
            if (!(length > 0.0f) || !std::isfinite(length)) {
                return false;
            }
            Plane& plane = planes[axis * 2 + side];
            plane.normal.set(s.x / length, s.y / length, s.z / length);
            plane.distance = s.w / length;
        }
    }
    for (int i = 0; i < PLANE_COUNT; ++i) {
        _planes[i] = planes[i];
    }
    return true;
}

// Per plane, the corner furthest along its normal: when even that one is
// behind the plane, so is the whole box.
bool Frustum::isOutOfFrustum(const AABB& aabb) const {
    if (aabb.isEmpty()) {
        return true;
    }
    for (const Plane& plane : _planes) {
        const Vec3 furthest(plane.normal.x >= 0.0f ? aabb._max.x : aabb._min.x,
                            plane.normal.y >= 0.0f ? aabb._max.y : aabb._min.y,
                            plane.normal.z >= 0.0f ? aabb._max.z : aabb._min.z);
        if (plane.signedDistance(furthest) < 0.0f) {
            return true;
        }
    }
    return false;
}

}  // namespace duroz2d
