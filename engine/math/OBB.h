#pragma once
#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// An oriented box: a centre, three unit axes and the half extents along
// them. A plain value.
class OBB {
public:
    OBB();
    // The box around the axis-aligned box from min to max.
    OBB(const Vec3& boxMin, const Vec3& boxMax);
    explicit OBB(const AABB& aabb) : OBB(aabb._min, aabb._max) {}
    // The box around the points, along their covariance axes; the default
    // box for no points.
    OBB(const Vec3* verts, int num);

    bool containPoint(const Vec3& point) const;
    void set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents);
    void reset();
    // Writes the eight corners: near face (z+) first, counter-clockwise from
    // the top left, then the far face.
    void getCorners(Vec3* verts) const;
    // Whether the boxes overlap, by the separating axis test.
    bool intersects(const OBB& box) const;
    void transform(const Mat4& mat);

    Vec3 _center;
    Vec3 _xAxis;
    Vec3 _yAxis;
    Vec3 _zAxis;
    Vec3 _extents;

protected:
    void computeExtAxis();
    // [min, max] of the corners projected on the axis.
    void projectOn(const Vec3& axis, float* min, float* max) const;

    Vec3 _extentX;
    Vec3 _extentY;
    Vec3 _extentZ;
};

}  // namespace duroz2d
