#include "engine/math/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace duroz2d {

Ray::Ray() : _direction(0.0f, 0.0f, 1.0f) {}

Ray::Ray(const Vec3& origin, const Vec3& direction) { set(origin, direction); }

void Ray::set(const Vec3& origin, const Vec3& direction) {
    _origin = origin;
    _direction = direction.getNormalized();
}

void Ray::transform(const Mat4& matrix) {
    matrix.transformPoint(&_origin);
    matrix.transformVector(&_direction);
    _direction.normalize();
}

bool Ray::intersects(const OBB& obb, float* distance) const {
    const Vec3 d = _origin - obb._center;
    const Vec3* axes[3] = {&obb._xAxis, &obb._yAxis, &obb._zAxis};
    const float extents[3] = {obb._extents.x, obb._extents.y, obb._extents.z};
    float enter = -std::numeric_limits<float>::max();
    float leave = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        const float origin = d.dot(*axes[a]);
        const float direction = _direction.dot(*axes[a]);
        if (std::fabs(direction) < 1e-8f) {
            if (origin < -extents[a] || origin > extents[a]) {
                enter = leave = -1.0f;
                break;
            }
            continue;
        }
        float t1 = (-extents[a] - origin) / direction;
        float t2 = (extents[a] - origin) / direction;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    const bool hit = enter <= leave && leave >= 0.0f;
    if (distance) {
        *distance = hit ? std::max(enter, 0.0f) : 0.0f;
    }
    return hit;
}

}  // namespace duroz2d
