#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace {

using test::vec2Near;
using test::vec3Near;

constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 1e-5f;

struct RotationCase {
    Vec2 point;
    Vec2 pivot;
    float angle;
    Vec2 expected;
};

void PrintTo(const RotationCase& c, std::ostream* out) {
    *out << test::describe(c.point) << " about " << test::describe(c.pivot) << " by " << c.angle;
}

class Vec2Rotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Vec2Rotation, TurnsCounterClockwiseAboutThePivot) {
    const RotationCase& c = GetParam();
    EXPECT_PRED_FORMAT3(vec2Near, c.point.rotateByAngle(c.pivot, c.angle), c.expected, kTolerance);
    Vec2 moved = c.point;
    moved.rotate(c.pivot, c.angle);
    EXPECT_PRED_FORMAT3(vec2Near, moved, c.expected, kTolerance);
    // Distance to the pivot is what a rotation keeps.
    EXPECT_NEAR(moved.distance(c.pivot), c.point.distance(c.pivot), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, Vec2Rotation,
                         ::testing::Values(RotationCase{{1, 0}, {0, 0}, kPi / 2, {0, 1}},
                                           RotationCase{{1, 0}, {0, 0}, -kPi / 2, {0, -1}},
                                           RotationCase{{2, 1}, {1, 1}, kPi, {0, 1}},
                                           RotationCase{{3, 3}, {3, 3}, 1.0f, {3, 3}},
                                           RotationCase{{5, 0}, {0, 0}, 2 * kPi, {5, 0}}));

TEST(Vec2, AnglesAreSignedAndMeasuredFromTheXAxis) {
    EXPECT_NEAR(Vec2(0, 1).getAngle(), kPi / 2, kTolerance);
    EXPECT_NEAR(Vec2(-1, 0).getAngle(), kPi, kTolerance);
    EXPECT_NEAR(Vec2(0, -2).getAngle(), -kPi / 2, kTolerance);
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 3)), kPi / 2, kTolerance);
    EXPECT_NEAR(Vec2(0, 3).getAngle(Vec2(1, 0)), -kPi / 2, kTolerance);
    EXPECT_EQ(Vec2(2, 2).getAngle(Vec2(5, 5)), 0.0f);
    EXPECT_PRED_FORMAT3(vec2Near, Vec2::forAngle(Vec2(-3, 3).getAngle()), Vec2(-1, 1).getNormalized(), kTolerance);
}

TEST(Vec2, ComplexRotationAndItsInverse) {
    const Vec2 unit = Vec2::forAngle(0.7f);
    const Vec2 v(2, -1);
    EXPECT_PRED_FORMAT3(vec2Near, v.rotate(unit), v.rotateByAngle(Vec2::ZERO, 0.7f), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, v.rotate(unit).unrotate(unit), v, kTolerance);
}

TEST(Vec2, NormalizeLeavesAZeroVectorAlone) {
    EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);
    EXPECT_PRED_FORMAT3(vec2Near, Vec2(3, -4).getNormalized(), Vec2(0.6f, -0.8f), kTolerance);
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distanceSquared(Vec2(4, 5)), 25.0f);
}

TEST(Vec2, ProductsAndProjection) {
    EXPECT_FLOAT_EQ(Vec2(1, 2).dot(Vec2(3, 4)), 11.0f);
    EXPECT_GT(Vec2(1, 0).cross(Vec2(0, 1)), 0.0f);
    EXPECT_LT(Vec2(0, 1).cross(Vec2(1, 0)), 0.0f);
    EXPECT_EQ(Vec2(3, 4).project(Vec2(2, 0)), Vec2(3, 0));
    EXPECT_EQ(Vec2(0, 0).lerp(Vec2(4, -8), 0.25f), Vec2(1, -2));
    EXPECT_EQ(Vec2(5, -5).getClampPoint(Vec2::ZERO, Vec2::ONE), Vec2(1, 0));
}

TEST(Vec2, FuzzyEqualityIncludesTheVarianceBoundary) {
    const Vec2 base(1.0f, 2.0f);
    EXPECT_TRUE(base.fuzzyEquals(Vec2(1.5f, 1.5f), 0.5f));
    EXPECT_FALSE(base.fuzzyEquals(Vec2(1.5f, 1.49f), 0.5f));
    EXPECT_FALSE(base.fuzzyEquals(Vec2(1.0f, 2.01f), 0.0f));
    EXPECT_TRUE(base.equals(Vec2(1.0f + 1e-7f, 2.0f)));
    EXPECT_FALSE(base == Vec2(1.0f + 1e-6f, 2.0f));
}

TEST(Vec3, CrossFollowsTheRightHandRule) {
    EXPECT_EQ(Vec3::UNIT_X.getCrossed(Vec3::UNIT_Y), Vec3::UNIT_Z);
    EXPECT_EQ(Vec3::UNIT_Z.getCrossed(Vec3::UNIT_Y), -Vec3::UNIT_X);
    Vec3 v(1, 2, 3);
    v.cross(v);
    EXPECT_TRUE(v.isZero());
}

TEST(Vec3, AngleIsAccurateNearZeroAndPi) {
    EXPECT_NEAR(Vec3::angle(Vec3::UNIT_X, Vec3(0, 5, 0)), kPi / 2, kTolerance);
    EXPECT_NEAR(Vec3::angle(Vec3(1, 1, 0), Vec3(-2, -2, 0)), kPi, kTolerance);
    EXPECT_NEAR(Vec3::angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-4f, 1e-7f);
}

TEST(Vec4, NormalizeAndDot) {
    EXPECT_FLOAT_EQ(Vec4(1, 1, 1, 1).getNormalized().length(), 1.0f);
    EXPECT_EQ(Vec4::ZERO.getNormalized(), Vec4::ZERO);
    EXPECT_FLOAT_EQ(Vec4(1, 2, 3, 4).dot(Vec4(4, 3, 2, 1)), 20.0f);
}

TEST(Quaternion, DefaultIsTheIdentity) {
    EXPECT_TRUE(Quaternion().isIdentity());
    EXPECT_EQ(Quaternion::identity(), Quaternion(0, 0, 0, 1));
    EXPECT_PRED_FORMAT3(vec3Near, Quaternion() * Vec3(1, 2, 3), Vec3(1, 2, 3), kTolerance);
}

TEST(Quaternion, AxisAngleRoundTrip) {
    const Vec3 axis = Vec3(1, -2, 0.5f).getNormalized();
    const Quaternion q(Vec3(2, -4, 1), 1.2f);  // the axis need not be a unit vector
    EXPECT_NEAR(q.length(), 1.0f, kTolerance);
    Vec3 gotAxis;
    EXPECT_NEAR(q.toAxisAngle(&gotAxis), 1.2f, kTolerance);
    EXPECT_PRED_FORMAT3(vec3Near, gotAxis, axis, kTolerance);
}

TEST(Quaternion, MultiplyAppliesTheRightOperandFirst) {
    const Quaternion aboutZ(Vec3::UNIT_Z, kPi / 2);
    const Quaternion aboutX(Vec3::UNIT_X, kPi / 2);
    EXPECT_PRED_FORMAT3(vec3Near, aboutZ * Vec3::UNIT_X, Vec3::UNIT_Y, kTolerance);
    // X first takes Y to Z, which Z leaves in place; Z first takes Y to -X, which X leaves.
    EXPECT_PRED_FORMAT3(vec3Near, (aboutZ * aboutX) * Vec3::UNIT_Y, Vec3::UNIT_Z, kTolerance);
    EXPECT_PRED_FORMAT3(vec3Near, (aboutX * aboutZ) * Vec3::UNIT_Y, -Vec3::UNIT_X, kTolerance);
    Vec3 axis;
    EXPECT_NEAR((aboutZ * aboutZ).toAxisAngle(&axis), kPi, kTolerance);
}

TEST(Quaternion, ConjugateAndInverseUndoTheRotation) {
    const Quaternion q(Vec3(0, 1, 1), 0.8f);
    const Quaternion undone = q * q.getConjugated();
    EXPECT_NEAR(undone.w, 1.0f, kTolerance);
    EXPECT_NEAR(Vec3(undone.x, undone.y, undone.z).length(), 0.0f, kTolerance);

    const Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    const Quaternion product = scaled * scaled.getInversed();
    EXPECT_NEAR(product.w, 1.0f, kTolerance);
    Quaternion zero = Quaternion::zero();
    EXPECT_FALSE(zero.inverse());
    EXPECT_TRUE(zero.isZero());
}

TEST(Quaternion, SlerpTakesTheShorterArcAtConstantSpeed) {
    const Quaternion start;
    const Quaternion end(Vec3::UNIT_Z, kPi / 2);
    Quaternion half;
    Quaternion::slerp(start, end, 0.5f, &half);
    Vec3 axis;
    EXPECT_NEAR(half.toAxisAngle(&axis), kPi / 4, kTolerance);
    EXPECT_PRED_FORMAT3(vec3Near, axis, Vec3::UNIT_Z, kTolerance);

    // -end is the same rotation; the blend must not go the long way round.
    const Quaternion negated(-end.x, -end.y, -end.z, -end.w);
    Quaternion::slerp(start, negated, 0.5f, &half);
    EXPECT_PRED_FORMAT3(vec3Near, half * Vec3::UNIT_X, Vec3(1, 1, 0).getNormalized(), kTolerance);

    Quaternion same;
    Quaternion::slerp(end, end, 0.3f, &same);
    EXPECT_PRED_FORMAT3(vec3Near, same * Vec3::UNIT_X, Vec3::UNIT_Y, kTolerance);
}

}  // namespace
}  // namespace duroz2d
