#pragma once
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace duroz2d {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a, b, c, d;
    float tx, ty;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
AffineTransform AffineTransformMakeIdentity();

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
// Sizes are extents, so the translation does not apply.
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t);
// The axis-aligned bounding box of the transformed rectangle.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
// The same for the x-y plane of a 3D transform (z = 0).
Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform);
Rect RectApplyTransform(const Rect& rect, const Mat4& transform);

// Translate, Rotate and Scale put their step before `t`, so that it acts in
// t's local frame, as a child node's transform does in its parent's.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
// `angle` in radians, counter-clockwise.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
// t1 first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);
// A singular transform (determinant 0) gives the identity.
AffineTransform AffineTransformInvert(const AffineTransform& t);

// Between a transform and the 16 floats of a column-major Mat4; the 3D part
// outside the x-y plane is the identity's.
void GLToCGAffine(const float* m, AffineTransform* t);
void CGAffineToGL(const AffineTransform& t, float* m);

}  // namespace duroz2d
