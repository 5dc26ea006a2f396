#include <gtest/gtest.h>

#include <string>

#include "engine/math/Mat4.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace {

using test::mat4Near;
using test::vec3Near;

constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 1e-4f;

Mat4 composed(const Vec3& translation, const Quaternion& rotation, const Vec3& scale) {
    Mat4 t;
    Mat4 r;
    Mat4 s;
    Mat4::createTranslation(translation, &t);
    Mat4::createRotation(rotation, &r);
    Mat4::createScale(scale, &s);
    return t * r * s;
}

Vec3 projected(const Mat4& projection, const Vec3& point) {
    Vec4 clip;
    projection.transformVector(Vec4(point.x, point.y, point.z, 1.0f), &clip);
    return Vec3(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w);
}

TEST(Mat4, StorageIsColumnMajor) {
    const Mat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[0], 1);
    EXPECT_EQ(m.m[1], 5);
    EXPECT_EQ(m.m[4], 2);
    EXPECT_EQ(m.m[12], 4);
    EXPECT_EQ(Mat4(m.m), m);
    EXPECT_EQ(m.getTransposed().m[1], 2);

    Mat4 t;
    Mat4::createTranslation(7, 8, 9, &t);
    EXPECT_EQ(t.m[12], 7);
    EXPECT_EQ(t.m[13], 8);
    EXPECT_EQ(t.m[14], 9);
}

TEST(Mat4, DefaultIsIdentityAndConstantsDiffer) {
    EXPECT_TRUE(Mat4().isIdentity());
    EXPECT_EQ(Mat4(), Mat4::IDENTITY);
    EXPECT_FALSE(Mat4::ZERO.isIdentity());
    Mat4 m = Mat4::IDENTITY;
    m.setZero();
    EXPECT_EQ(m, Mat4::ZERO);
}

TEST(Mat4, ProductAppliesTheRightOperandFirst) {
    Mat4 t;
    Mat4 s;
    Mat4::createTranslation(10, 0, 0, &t);
    Mat4::createScale(2, 2, 2, &s);
    Vec3 p(1, 1, 0);
    (t * s).transformPoint(&p);
    EXPECT_PRED_FORMAT3(vec3Near, p, Vec3(12, 2, 0), kTolerance);

    // In place, the step lands in the local frame: the translation is scaled.
    Mat4 m;
    m.scale(2);
    m.translate(1, 0, 0);
    Vec3 origin;
    m.transformPoint(&origin);
    EXPECT_PRED_FORMAT3(vec3Near, origin, Vec3(2, 0, 0), kTolerance);

    Mat4 aliased = t;
    Mat4::multiply(aliased, aliased, &aliased);
    EXPECT_EQ(aliased.m[12], 20);
}

struct NamedMatrix {
    std::string name;
    Mat4 matrix;
};

void PrintTo(const NamedMatrix& c, std::ostream* out) { *out << c.name; }

std::vector<NamedMatrix> invertibleMatrices() {
    std::vector<NamedMatrix> cases;
    cases.push_back({"trs", composed(Vec3(5, -3, 2), Quaternion(Vec3(1, 2, 3), 0.9f), Vec3(2, 0.5f, 3))});
    cases.push_back({"mirror", composed(Vec3(1, 1, 1), Quaternion(Vec3::UNIT_Y, 2.0f), Vec3(-1, 1, 1))});
    Mat4 m;
    Mat4::createPerspective(60, 4.0f / 3.0f, 0.5f, 100, &m);
    cases.push_back({"perspective", m});
    Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &m);
    cases.push_back({"orthographic", m});
    Mat4::createLookAt(Vec3(3, 4, 5), Vec3(0, 1, 0), Vec3::UNIT_Y, &m);
    cases.push_back({"lookAt", m});
    cases.push_back({"general", Mat4(2, 1, 0, 3, 0, 1, 4, 1, 1, 0, 1, 2, 3, 2, 1, 1)});
    return cases;
}

class Mat4Inverse : public ::testing::TestWithParam<NamedMatrix> {};

TEST_P(Mat4Inverse, TimesTheMatrixIsTheIdentityOnBothSides) {
    const Mat4& m = GetParam().matrix;
    const Mat4 inverse = m.getInversed();
    EXPECT_PRED_FORMAT3(mat4Near, inverse * m, Mat4::IDENTITY, kTolerance);
    EXPECT_PRED_FORMAT3(mat4Near, m * inverse, Mat4::IDENTITY, kTolerance);
    EXPECT_NEAR(m.determinant() * inverse.determinant(), 1.0f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mat4Inverse, ::testing::ValuesIn(invertibleMatrices()),
                         [](const ::testing::TestParamInfo<NamedMatrix>& info) { return info.param.name; });

TEST(Mat4, SingularMatrixIsNotInverted) {
    Mat4 flat;
    Mat4::createScale(1, 0, 1, &flat);
    Mat4 copy = flat;
    EXPECT_FALSE(copy.inverse());
    EXPECT_EQ(copy, flat);
    EXPECT_TRUE(flat.getInversed().isIdentity());
}

struct DecomposeCase {
    std::string name;
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale;
};

void PrintTo(const DecomposeCase& c, std::ostream* out) { *out << c.name; }

class Mat4Decompose : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(Mat4Decompose, GivesBackThePartsOfTRS) {
    const DecomposeCase& c = GetParam();
    const Mat4 m = composed(c.translation, c.rotation, c.scale);
    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    ASSERT_TRUE(m.decompose(&scale, &rotation, &translation));
    EXPECT_PRED_FORMAT3(vec3Near, translation, c.translation, kTolerance);
    EXPECT_PRED_FORMAT3(vec3Near, scale, c.scale, kTolerance);
    // q and -q are the same rotation; compare what they do.
    for (const Vec3& v : {Vec3::UNIT_X, Vec3::UNIT_Y, Vec3::UNIT_Z}) {
        EXPECT_PRED_FORMAT3(vec3Near, rotation * v, c.rotation * v, kTolerance);
    }
    EXPECT_PRED_FORMAT3(mat4Near, composed(translation, rotation, scale), m, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mat4Decompose,
    ::testing::Values(DecomposeCase{"identity", Vec3::ZERO, Quaternion(), Vec3::ONE},
                      DecomposeCase{"general", Vec3(5, -3, 2), Quaternion(Vec3(1, 2, 3), 0.9f), Vec3(2, 0.5f, 3)},
                      // Past 120 degrees the trace is negative and the formula of the largest
                      // diagonal entry takes over, one for each axis.
                      DecomposeCase{"wideTurnX", Vec3(1, 0, 0), Quaternion(Vec3(1, 0.2f, 0), 2.8f), Vec3(1, 2, 3)},
                      DecomposeCase{"wideTurnY", Vec3(0, 1, 0), Quaternion(Vec3(0.2f, 1, 0), 2.8f), Vec3(3, 1, 2)},
                      DecomposeCase{"wideTurnZ", Vec3(0, 0, 1), Quaternion(Vec3(0, 0.2f, 1), 2.8f), Vec3(2, 3, 1)},
                      DecomposeCase{"halfTurn", Vec3(0, 0, 0), Quaternion(Vec3::UNIT_Y, kPi), Vec3(1, 1, 1)},
                      DecomposeCase{"mirrorInZ", Vec3(4, 4, 4), Quaternion(Vec3::UNIT_Z, 0.5f), Vec3(1, 2, -3)}),
    [](const ::testing::TestParamInfo<DecomposeCase>& info) { return info.param.name; });

TEST(Mat4, DecomposeOfAFlatMatrixHasNoRotation) {
    Mat4 flat;
    Mat4::createScale(2, 0, 1, &flat);
    flat.m[12] = 5;
    Vec3 scale;
    Vec3 translation;
    Quaternion rotation;
    EXPECT_FALSE(flat.decompose(&scale, &rotation, &translation));
    EXPECT_PRED_FORMAT3(vec3Near, scale, Vec3(2, 0, 1), kTolerance);
    EXPECT_EQ(translation, Vec3(5, 0, 0));
    // Outputs not asked for are fine as null.
    EXPECT_TRUE(flat.decompose(nullptr, nullptr, &translation));
}

TEST(Mat4, TransformVectorIgnoresTheTranslation) {
    const Mat4 m = composed(Vec3(10, 20, 30), Quaternion(Vec3::UNIT_Z, kPi / 2), Vec3(2, 2, 2));
    Vec3 point;
    m.transformPoint(Vec3(1, 0, 0), &point);
    EXPECT_PRED_FORMAT3(vec3Near, point, Vec3(10, 22, 30), kTolerance);
    Vec3 vector;
    m.transformVector(Vec3(1, 0, 0), &vector);
    EXPECT_PRED_FORMAT3(vec3Near, vector, Vec3(0, 2, 0), kTolerance);

    Vec4 direction(1, 0, 0, 0);
    m.transformVector(&direction);
    EXPECT_NEAR(direction.y, 2, kTolerance);
    EXPECT_EQ(direction.w, 0);
    const Vec4 homogeneous = m * Vec4(1, 0, 0, 1);
    EXPECT_NEAR(homogeneous.x, 10, kTolerance);
    EXPECT_EQ(homogeneous.w, 1);
}

struct RotationCase {
    std::string name;
    Vec3 axis;
    void (*create)(float, Mat4*);
    Vec3 from;
    Vec3 to;
};

void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class Mat4Rotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Mat4Rotation, QuarterTurnIsCounterClockwiseAndMatchesTheAxisForm) {
    const RotationCase& c = GetParam();
    Mat4 byAxis;
    Mat4 byName;
    Mat4::createRotation(c.axis, kPi / 2, &byAxis);
    c.create(kPi / 2, &byName);
    EXPECT_PRED_FORMAT3(mat4Near, byName, byAxis, kTolerance);
    Vec3 v = c.from;
    byName.transformVector(&v);
    EXPECT_PRED_FORMAT3(vec3Near, v, c.to, kTolerance);

    Mat4 inPlace;
    inPlace.rotate(c.axis, kPi / 2);
    EXPECT_PRED_FORMAT3(mat4Near, inPlace, byAxis, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mat4Rotation,
    ::testing::Values(RotationCase{"x", Vec3::UNIT_X, &Mat4::createRotationX, Vec3::UNIT_Y, Vec3::UNIT_Z},
                      RotationCase{"y", Vec3::UNIT_Y, &Mat4::createRotationY, Vec3::UNIT_Z, Vec3::UNIT_X},
                      RotationCase{"z", Vec3::UNIT_Z, &Mat4::createRotationZ, Vec3::UNIT_X, Vec3::UNIT_Y}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

struct ProjectedCorner {
    Vec3 eyePoint;
    Vec3 expected;
};

void PrintTo(const ProjectedCorner& c, std::ostream* out) { *out << test::describe(c.eyePoint); }

class Mat4Orthographic : public ::testing::TestWithParam<ProjectedCorner> {};

// The design-size projection of a 960 x 640 screen.
TEST_P(Mat4Orthographic, MapsTheBoxCornersOntoTheUnitCube) {
    Mat4 m;
    Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &m);
    EXPECT_PRED_FORMAT3(vec3Near, projected(m, GetParam().eyePoint), GetParam().expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mat4Orthographic,
                         ::testing::Values(ProjectedCorner{{0, 0, 1024}, {-1, -1, -1}},
                                           ProjectedCorner{{960, 0, 1024}, {1, -1, -1}},
                                           ProjectedCorner{{0, 640, -1024}, {-1, 1, 1}},
                                           ProjectedCorner{{960, 640, -1024}, {1, 1, 1}},
                                           ProjectedCorner{{480, 320, 0}, {0, 0, 0}}));

TEST(Mat4, OrthographicCentredBoxAndDegenerateArguments) {
    Mat4 m;
    Mat4::createOrthographic(200, 100, 1, 11, &m);
    EXPECT_PRED_FORMAT3(vec3Near, projected(m, Vec3(100, -50, -1)), Vec3(1, -1, -1), kTolerance);
    EXPECT_PRED_FORMAT3(vec3Near, projected(m, Vec3(-100, 50, -11)), Vec3(-1, 1, 1), kTolerance);
    Mat4::createOrthographicOffCenter(5, 5, 0, 1, 0, 1, &m);
    EXPECT_TRUE(m.isIdentity());
}

TEST(Mat4, PerspectiveMapsNearAndFarPlanesToTheCubeFaces) {
    Mat4 m;
    Mat4::createPerspective(90, 2.0f, 1, 100, &m);
    EXPECT_PRED_FORMAT3(vec3Near, projected(m, Vec3(0, 0, -1)), Vec3(0, 0, -1), kTolerance);
    EXPECT_PRED_FORMAT3(vec3Near, projected(m, Vec3(0, 0, -100)), Vec3(0, 0, 1), kTolerance);
    // A 90-degree field of view: the top edge of the near plane is at y = near.
    EXPECT_PRED_FORMAT3(vec3Near, projected(m, Vec3(2, 1, -1)), Vec3(1, 1, -1), kTolerance);
    Mat4::createPerspective(60, 1, 5, 5, &m);
    EXPECT_TRUE(m.isIdentity());
}

TEST(Mat4, LookAtPutsTheEyeAtTheOriginFacingMinusZ) {
    const Vec3 eye(3, 4, 5);
    const Vec3 target(0, 1, 0);
    Mat4 view;
    Mat4::createLookAt(eye, target, Vec3::UNIT_Y, &view);
    Vec3 p;
    view.transformPoint(eye, &p);
    EXPECT_PRED_FORMAT3(vec3Near, p, Vec3::ZERO, kTolerance);
    view.transformPoint(target, &p);
    EXPECT_PRED_FORMAT3(vec3Near, p, Vec3(0, 0, -eye.distance(target)), kTolerance);
}

}  // namespace
}  // namespace duroz2d
