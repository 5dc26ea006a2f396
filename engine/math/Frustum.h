#pragma once
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class AABB;

// The six planes of a view-projection, each with its normal pointing into
// the view: a point p is inside a plane when normal . p + distance >= 0.
class Frustum {
public:
    struct Plane {
        Vec3 normal;
        float distance = 0.0f;
        float signedDistance(const Vec3& point) const { return normal.dot(point) + distance; }
    };
    enum PlaneIndex { LEFT, RIGHT, BOTTOM, TOP, NEAR_PLANE, FAR_PLANE, PLANE_COUNT };

    // The planes of the matrix; false (the planes unchanged) for a matrix
    // whose planes have no direction.
    bool initFrustum(const Mat4& viewProjection);
    // Whether the whole box lies outside one of the planes; an empty box is
    // always out.
    bool isOutOfFrustum(const AABB& aabb) const;
    const Plane& plane(int index) const { return _planes[index]; }

private:
    Plane _planes[PLANE_COUNT];
};

}  // namespace duroz2d
