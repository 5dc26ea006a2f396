#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/OBB.h"
#include "engine/math/Ray.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace test {
namespace {

TEST(OBB, FromPointsFollowsTheirSpread) {
    // Points along the diagonal x = y, spread far more along it than across.
    const Vec3 points[] = {{-3.5f, -4.5f, 0}, {4.5f, 3.5f, 0}, {-4.5f, -3.5f, 0}, {3.5f, 4.5f, 0}, {1, 1, 1}, {1, 1, -1}};
    OBB box(points, 6);
    const float s = std::sqrt(0.5f);
    // The widest axis is the diagonal, either way round.
    const Vec3 widest = box._extents.x >= box._extents.y && box._extents.x >= box._extents.z ? box._xAxis
                        : box._extents.y >= box._extents.z                                   ? box._yAxis
                                                                                             : box._zAxis;
    EXPECT_NEAR(std::fabs(widest.dot(Vec3(s, s, 0))), 1.0f, 1e-3f);
    for (const Vec3& p : points) {
        EXPECT_TRUE(box.containPoint(box._center + (p - box._center) * 0.99f)) << describe(p);
    }
    EXPECT_FALSE(box.containPoint(Vec3(4, -4, 0)));
    EXPECT_PRED_FORMAT3(vec3Near, box._center, Vec3(0, 0, 0), 1e-3f);
    EXPECT_NEAR(box._extents.x * box._extents.y * box._extents.z, 4.0f, 1e-2f);  // 4 sqrt(2) along, sqrt(0.5) across, 1 in z
}

TEST(OBB, CornersAndSeparation) {
    OBB unit(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    Vec3 corners[8];
    unit.getCorners(corners);
    EXPECT_PRED_FORMAT3(vec3Near, corners[0], Vec3(-1, 1, 1), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, corners[6], Vec3(-1, -1, -1), 1e-6f);

    const struct {
        const char* name;
        Vec3 offset;
        float turn;  // about z, radians
        bool overlaps;
    } cases[] = {
        {"apart on x", {2.5f, 0, 0}, 0.0f, false},
        {"touching faces", {2.0f, 0, 0}, 0.0f, true},
        {"overlapping", {1.5f, 1.5f, 0}, 0.0f, true},
        // A box turned 45 degrees reaches sqrt(2) from its centre.
        {"turned, corner in", {2.3f, 0, 0}, 0.785398f, true},
        {"turned, apart", {2.5f, 0, 0}, 0.785398f, false},
        {"turned, apart on the diagonal", {2.2f, 2.2f, 0}, 0.785398f, false},
    };
    for (const auto& c : cases) {
        OBB other(Vec3(-1, -1, -1), Vec3(1, 1, 1));
        Mat4 move;
        Mat4::createTranslation(c.offset, &move);
        Mat4 turn;
        Mat4::createRotationZ(c.turn, &turn);
        other.transform(move * turn);
        EXPECT_EQ(unit.intersects(other), c.overlaps) << c.name;
        EXPECT_EQ(other.intersects(unit), c.overlaps) << c.name;
    }
}

TEST(Ray, HitsGiveTheEntryDistanceAndMissesFalseAndZero) {
    OBB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    const struct {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        bool hit;
        float distance;
    } cases[] = {
        {"straight on", {0, 0, 10}, {0, 0, -1}, true, 9.0f},
        {"unnormalised direction", {-5, 0, 0}, {3, 0, 0}, true, 4.0f},
        {"from inside", {0, 0, 0}, {1, 0, 0}, true, 0.0f},
        {"pointing away", {0, 0, 10}, {0, 0, 1}, false, 0.0f},
        {"passing beside", {3, 0, 10}, {0, 0, -1}, false, 0.0f},
        {"parallel outside a slab", {0, 2, 10}, {0, 0, -1}, false, 0.0f},
    };
    for (const auto& c : cases) {
        Ray ray(c.origin, c.direction);
        float distance = -1.0f;
        EXPECT_EQ(ray.intersects(box, &distance), c.hit) << c.name;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
    }
    // In the box's own frame: a turned box is hit where its face turned to.
    OBB turned(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    Mat4 turn;
    Mat4::createRotationY(0.785398f, &turn);
    turned.transform(turn);
    float distance = 0.0f;
    EXPECT_TRUE(Ray(Vec3(0, 0, 10), Vec3(0, 0, -1)).intersects(turned, &distance));
    EXPECT_NEAR(distance, 10.0f - std::sqrt(2.0f), 1e-3f);
}

TEST(Ray, TransformMovesTheOriginAndTurnsTheDirection) {
    Ray ray(Vec3(1, 0, 0), Vec3(0, 0, -1));
    Mat4 m;
    Mat4::createTranslation(Vec3(0, 5, 0), &m);
    Mat4 scale;
    Mat4::createScale(2, 2, 2, &scale);
    ray.transform(m * scale);
    EXPECT_PRED_FORMAT3(vec3Near, ray._origin, Vec3(2, 5, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, ray._direction, Vec3(0, 0, -1), 1e-6f);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
