#include "engine/math/Vec3.h"

namespace duroz2d {

float Vec3::angle(const Vec3& v1, const Vec3& v2) {
    // atan2 of |cross| and dot stays accurate near 0 and pi, where acos of the dot does not.
    return std::atan2(v1.getCrossed(v2).length(), v1.dot(v2));
}

bool Vec3::fuzzyEquals(const Vec3& target, float variance) const {
    return fuzzyEqual(x, target.x, variance) && fuzzyEqual(y, target.y, variance) &&
           fuzzyEqual(z, target.z, variance);
}

}  // namespace duroz2d
