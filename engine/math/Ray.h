#pragma once
#include "engine/math/OBB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// A half line from an origin along a unit direction.
class Ray {
public:
    Ray();
    Ray(const Vec3& origin, const Vec3& direction);

    void set(const Vec3& origin, const Vec3& direction);
    // The origin as a point and the direction as a vector; the direction
    // stays a unit vector.
    void transform(const Mat4& matrix);
    // Slab test in the box's own frame. On a hit, the distance along the
    // ray to where it enters the box (0 from inside); false and 0 on a miss.
    bool intersects(const OBB& obb, float* distance = nullptr) const;

    Vec3 _origin;
    Vec3 _direction;
};

}  // namespace duroz2d
