#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cstring>

namespace duroz2d {

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

AffineTransform AffineTransformMakeIdentity() {
    return AffineTransform::IDENTITY;
}

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
    return Vec2(t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty);
}

Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t) {
    return Size(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

namespace {

Rect boundingBoxOf(const Vec2 (&corners)[4]) {
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [bottom, top] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return Rect(left, bottom, right - left, top - bottom);
}

// The four corners of the rectangle, each passed through `apply`.
template <typename Apply>
Rect transformedBoundingBox(const Rect& rect, Apply apply) {
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();
    const Vec2 corners[4] = {apply(Vec2(left, top)), apply(Vec2(right, top)), apply(Vec2(left, bottom)),
                             apply(Vec2(right, bottom))};
    return boundingBoxOf(corners);
}

}  // namespace

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    return transformedBoundingBox(rect, [&t](const Vec2& p) { return PointApplyAffineTransform(p, t); });
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform) {
    Vec3 p(point.x, point.y, 0.0f);
    transform.transformPoint(&p);
    return Vec2(p.x, p.y);
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform) {
    return transformedBoundingBox(rect, [&transform](const Vec2& p) { return PointApplyTransform(p, transform); });
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return AffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    return AffineTransformMake(t.a * cosine + t.c * sine, t.b * cosine + t.d * sine,
                               t.c * cosine - t.a * sine, t.d * cosine - t.b * sine, t.tx, t.ty);
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return AffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                               t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                               t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0.0f) {
        return AffineTransform::IDENTITY;
    }
    const float inv = 1.0f / det;
    return AffineTransformMake(inv * t.d, -inv * t.b, -inv * t.c, inv * t.a,
                               inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty));
}

void GLToCGAffine(const float* m, AffineTransform* t) {
    *t = AffineTransformMake(m[0], m[1], m[4], m[5], m[12], m[13]);
}

void CGAffineToGL(const AffineTransform& t, float* m) {
    std::memcpy(m, Mat4::IDENTITY.m, sizeof(Mat4::IDENTITY.m));
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[12] = t.tx;
    m[13] = t.ty;
}

}  // namespace duroz2d
