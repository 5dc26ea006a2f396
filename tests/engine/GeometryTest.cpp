#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/AffineTransform.h"
#include "engine/math/Geometry.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace {

using test::vec2Near;

constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 1e-4f;

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_PRED_FORMAT3(vec2Near, actual.origin, expected.origin, kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, Vec2(actual.size), Vec2(expected.size), kTolerance);
}

void expectTransformNear(const AffineTransform& actual, const AffineTransform& expected) {
    EXPECT_PRED_FORMAT3(vec2Near, Vec2(actual.a, actual.b), Vec2(expected.a, expected.b), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, Vec2(actual.c, actual.d), Vec2(expected.c, expected.d), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, Vec2(actual.tx, actual.ty), Vec2(expected.tx, expected.ty), kTolerance);
}

TEST(Rect, EdgesAndMidpoints) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.getMinX(), 10);
    EXPECT_EQ(r.getMidX(), 25);
    EXPECT_EQ(r.getMaxX(), 40);
    EXPECT_EQ(r.getMinY(), 20);
    EXPECT_EQ(r.getMidY(), 40);
    EXPECT_EQ(r.getMaxY(), 60);
    Rect moved;
    moved.setRect(10, 20, 30, 40);
    EXPECT_EQ(moved, r);
    EXPECT_EQ(Rect(Vec2(10, 20), Size(30, 40)), r);
}

struct ContainsCase {
    Vec2 point;
    bool inside;
};

void PrintTo(const ContainsCase& c, std::ostream* out) {
    *out << test::describe(c.point) << (c.inside ? " inside" : " outside");
}

class RectContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(RectContains, EdgesBelongToTheRectangle) {
    EXPECT_EQ(Rect(0, 0, 100, 50).containsPoint(GetParam().point), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectContains,
                         ::testing::Values(ContainsCase{{50, 25}, true}, ContainsCase{{0, 0}, true},
                                           ContainsCase{{100, 50}, true}, ContainsCase{{100, 0}, true},
                                           ContainsCase{{0, 25}, true}, ContainsCase{{100.01f, 25}, false},
                                           ContainsCase{{50, -0.01f}, false}, ContainsCase{{-1, -1}, false},
                                           ContainsCase{{50, 51}, false}));

struct IntersectCase {
    Rect other;
    bool intersects;
};

void PrintTo(const IntersectCase& c, std::ostream* out) {
    *out << test::describe(c.other.origin) << " " << c.other.size.width << "x" << c.other.size.height;
}

class RectIntersects : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(RectIntersects, TouchingCountsAndTheTestIsSymmetric) {
    const Rect base(0, 0, 10, 10);
    EXPECT_EQ(base.intersectsRect(GetParam().other), GetParam().intersects);
    EXPECT_EQ(GetParam().other.intersectsRect(base), GetParam().intersects);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectIntersects,
                         ::testing::Values(IntersectCase{{5, 5, 10, 10}, true},      // overlap
                                           IntersectCase{{2, 2, 3, 3}, true},        // inside
                                           IntersectCase{{-5, -5, 30, 30}, true},    // around
                                           IntersectCase{{10, 0, 5, 10}, true},      // shared edge
                                           IntersectCase{{10, 10, 5, 5}, true},      // shared corner
                                           IntersectCase{{3, 3, 0, 0}, true},        // a point inside
                                           IntersectCase{{10.5f, 0, 5, 10}, false},  // gap to the right
                                           IntersectCase{{0, -6, 10, 5}, false},     // gap below
                                           IntersectCase{{11, 11, 5, 5}, false}));   // diagonal gap

TEST(Rect, UnionHoldsBothEvenWithNegativeSizes) {
    EXPECT_EQ(Rect(0, 0, 10, 10).unionWithRect(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
    EXPECT_EQ(Rect(0, 0, 10, 10).unionWithRect(Rect(2, 2, 1, 1)), Rect(0, 0, 10, 10));
    // A rectangle of negative width spans leftwards from its origin.
    EXPECT_EQ(Rect(0, 0, 10, 10).unionWithRect(Rect(0, 0, -5, 2)), Rect(-5, 0, 15, 10));
    Rect merged(1, 1, 1, 1);
    merged.merge(Rect(3, 3, 1, 1));
    EXPECT_EQ(merged, Rect(1, 1, 3, 3));
}

TEST(Rect, IntersectsCircleByTheNearestPoint) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.intersectsCircle(Vec2(5, 5), 1));
    EXPECT_TRUE(r.intersectsCircle(Vec2(13, 5), 3));
    EXPECT_FALSE(r.intersectsCircle(Vec2(13, 13), 4));  // 3 * sqrt(2) from the corner
    EXPECT_TRUE(r.intersectsCircle(Vec2(13, 13), 4.3f));
}

TEST(Size, ArithmeticAndConversions) {
    EXPECT_EQ(Size(4, 6) * 0.5f + Size(1, 1), Size(3, 4));
    EXPECT_EQ(Size(Vec2(2, 3)), Size(2, 3));
    EXPECT_EQ(Vec2(Size(2, 3)), Vec2(2, 3));
    EXPECT_TRUE(Size(0.1f + 0.2f, 1).equals(Size(0.3f, 1)));
    EXPECT_FALSE(Size(1, 1).equals(Size::ZERO));
}

TEST(AffineTransform, ConcatAppliesTheFirstOperandFirst) {
    const AffineTransform scale = AffineTransformMake(2, 0, 0, 2, 0, 0);
    const AffineTransform shift = AffineTransformMake(1, 0, 0, 1, 10, 0);
    const Vec2 p(1, 1);
    EXPECT_EQ(PointApplyAffineTransform(p, AffineTransformConcat(scale, shift)), Vec2(12, 2));
    EXPECT_EQ(PointApplyAffineTransform(p, AffineTransformConcat(shift, scale)), Vec2(22, 2));
    EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformConcat(AffineTransform::IDENTITY, shift), shift));
}

TEST(AffineTransform, StepsActInTheLocalFrame) {
    const AffineTransform base = AffineTransformMake(2, 0, 0, 2, 100, 0);
    EXPECT_EQ(PointApplyAffineTransform(Vec2::ZERO, AffineTransformTranslate(base, 5, 1)), Vec2(110, 2));
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), AffineTransformScale(base, 3, -1)), Vec2(106, -2));
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyAffineTransform(Vec2(1, 0), AffineTransformRotate(base, kPi / 2)),
                        Vec2(100, 2), kTolerance);
}

TEST(AffineTransform, InvertUndoesTheTransform) {
    AffineTransform t = AffineTransformRotate(AffineTransformMake(1, 0, 0, 1, 30, -7), 0.6f);
    t = AffineTransformScale(t, 2, 0.5f);
    const AffineTransform inverse = AffineTransformInvert(t);
    expectTransformNear(AffineTransformConcat(t, inverse), AffineTransform::IDENTITY);
    expectTransformNear(AffineTransformConcat(inverse, t), AffineTransform::IDENTITY);
    const Vec2 p(3, -4);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyAffineTransform(PointApplyAffineTransform(p, t), inverse), p, kTolerance);

    const AffineTransform singular = AffineTransformMake(1, 2, 2, 4, 5, 5);
    EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformInvert(singular), AffineTransform::IDENTITY));
}

TEST(AffineTransform, SizeIgnoresTheTranslation) {
    const AffineTransform t = AffineTransformMake(2, 0, 0, 3, 50, 50);
    EXPECT_EQ(SizeApplyAffineTransform(Size(1, 1), t), Size(2, 3));
}

TEST(AffineTransform, RectOfARotationIsItsBoundingBox) {
    const AffineTransform quarter = AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2);
    expectRectNear(RectApplyAffineTransform(Rect(0, 0, 4, 2), quarter), Rect(-2, 0, 2, 4));

    const AffineTransform eighth = AffineTransformRotate(AffineTransformMake(1, 0, 0, 1, 10, 10), kPi / 4);
    const float half = std::sqrt(2.0f);  // half the diagonal of a 2 x 2 square
    expectRectNear(RectApplyAffineTransform(Rect(-1, -1, 2, 2), eighth),
                   Rect(10 - half, 10 - half, 2 * half, 2 * half));

    const AffineTransform flip = AffineTransformMake(-1, 0, 0, -1, 0, 0);
    expectRectNear(RectApplyAffineTransform(Rect(1, 1, 2, 3), flip), Rect(-3, -4, 2, 3));
}

TEST(AffineTransform, MatrixFormAgreesWithTheTransform) {
    const AffineTransform t = AffineTransformScale(
        AffineTransformRotate(AffineTransformMake(1, 0, 0, 1, 7, -3), 0.4f), 1.5f, 2);
    Mat4 m;
    CGAffineToGL(t, m.m);
    const Vec2 p(2, 5);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyTransform(p, m), PointApplyAffineTransform(p, t), kTolerance);
    expectRectNear(RectApplyTransform(Rect(0, 0, 3, 1), m), RectApplyAffineTransform(Rect(0, 0, 3, 1), t));

    // Only the 2D entries are written; the rest is the identity's.
    EXPECT_EQ(m.m[10], 1);
    EXPECT_EQ(m.m[15], 1);
    EXPECT_EQ(m.m[2], 0);
    EXPECT_EQ(m.m[14], 0);
    AffineTransform back;
    GLToCGAffine(m.m, &back);
    EXPECT_TRUE(AffineTransformEqualToTransform(back, t));
}

}  // namespace
}  // namespace duroz2d
