#pragma once
#include <sys/types.h>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// An axis-aligned box between two corners. A box whose minimum lies above
// its maximum on any axis is empty: merging into it or growing it by points
// starts from nothing.
class AABB {
public:
    // An empty box.
    AABB();
    AABB(const Vec3& min, const Vec3& max);

    Vec3 getCenter() const;
    // The eight corners: the near face (z of the maximum) from its top left
    // anticlockwise, then the far face from its top right clockwise, each
    // seen from +z.
    void getCorners(Vec3* dst) const;

    // Whether the two boxes share any point; never for an empty box.
    bool intersects(const AABB& aabb) const;
    // Whether the point lies inside or on the box's faces.
    bool containPoint(const Vec3& point) const;
    // Whether the other box lies wholly inside this one.
    bool containsBox(const AABB& aabb) const;

    // The smallest box that holds both.
    void merge(const AABB& box);
    void set(const Vec3& min, const Vec3& max);
    // Empty again.
    void reset();
    bool isEmpty() const;
    // Grows the box to hold the points; a null list or a count of 0 or less
    // changes nothing.
    void updateMinMax(const Vec3* point, ssize_t num);
    // The box around the eight corners moved by the matrix; an empty box
    // stays empty.
    void transform(const Mat4& mat);

    Vec3 _min;
    Vec3 _max;
};

}  // namespace duroz2d
