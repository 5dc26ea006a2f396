// Camera maths against known values (projections, views, projecting points
// and back, frustum culling), and the boxes it culls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/2d/Camera.h"
#include "engine/2d/CameraBackgroundBrush.h"
#include "engine/2d/Scene.h"
#include "engine/math/AABB.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace {

using test::mat4Near;
using test::vec2Near;
using test::vec3Near;

constexpr float kTolerance = 1e-3f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class CameraTest : public ::testing::Test {
protected:
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
    }

    // A perspective camera at the point, looking at the origin.
    Camera* lookingAtOrigin(const Vec3& from, float aspect = 1.0f) {
        Camera* camera = Camera::createPerspective(60, aspect, 1, 100);
        camera->setPosition3D(from);
        camera->lookAt(Vec3::ZERO, Vec3::UNIT_Y);
        return camera;
    }
};

TEST_F(CameraTest, PerspectiveAndOrthographicMatricesHaveTheirKnownEntries) {
    Camera* perspective = Camera::createPerspective(60, 1.5f, 10, 100);
    ASSERT_NE(perspective, nullptr);
    const float cot30 = 1.0f / std::tan(3.14159265f / 6.0f);
    const Mat4 expectedPerspective(cot30 / 1.5f, 0, 0, 0,  //
                                   0, cot30, 0, 0,         //
                                   0, 0, -110.0f / 90.0f, -2000.0f / 90.0f,  //
                                   0, 0, -1, 0);
    EXPECT_PRED_FORMAT3(mat4Near, perspective->getProjectionMatrix(), expectedPerspective, 1e-5f);
    EXPECT_EQ(perspective->getType(), Camera::Type::PERSPECTIVE);
    EXPECT_EQ(perspective->getNearPlane(), 10.0f);
    EXPECT_EQ(perspective->getFarPlane(), 100.0f);

    // From the bottom left: 0..960 and 0..640 onto -1..1.
    Camera* orthographic = Camera::createOrthographic(960, 640, -1024, 1024);
    ASSERT_NE(orthographic, nullptr);
    const Mat4 expectedOrthographic(2.0f / 960, 0, 0, -1,  //
                                    0, 2.0f / 640, 0, -1,  //
                                    0, 0, -2.0f / 2048, 0,  //
                                    0, 0, 0, 1);
    EXPECT_PRED_FORMAT3(mat4Near, orthographic->getProjectionMatrix(), expectedOrthographic, 1e-6f);
    EXPECT_EQ(orthographic->getType(), Camera::Type::ORTHOGRAPHIC);
    EXPECT_PRED_FORMAT3(vec2Near, orthographic->projectGL(Vec3(240, 480, 0)), Vec2(240, 480), kTolerance);
}

// Inputs that give no finite projection are refused: init says false with a
// line and the camera keeps what it had; create gives null.
TEST_F(CameraTest, DegenerateProjectionsAreRefusedAndTheMatricesKept) {
    struct Perspective {
        float fov, aspect, zNear, zFar;
    };
    const Perspective perspectives[] = {
        {60, 0, 1, 10},   {60, -1, 1, 10},   {60, kNaN, 1, 10}, {60, 1, 0, 10},  {60, 1, -1, 10},
        {60, 1, 10, 10},  {60, 1, 10, 5},    {0, 1, 1, 10},     {180, 1, 1, 10}, {-30, 1, 1, 10},
        {kNaN, 1, 1, 10}, {60, 1, kNaN, 10}, {60, 1, 1, kNaN},
    };
    Camera* camera = Camera::createPerspective(45, 2, 1, 50);
    ASSERT_NE(camera, nullptr);
    const Mat4 kept = camera->getProjectionMatrix();
    for (const Perspective& p : perspectives) {
        const std::string where = std::to_string(p.fov) + " " + std::to_string(p.aspect) + " " +
                                  std::to_string(p.zNear) + " " + std::to_string(p.zFar);
        test::LogCapture logs;
        EXPECT_FALSE(camera->initPerspective(p.fov, p.aspect, p.zNear, p.zFar)) << where;
        EXPECT_TRUE(logs.contains("Camera::initPerspective")) << where;
        EXPECT_EQ(Camera::createPerspective(p.fov, p.aspect, p.zNear, p.zFar), nullptr) << where;
        EXPECT_EQ(camera->getProjectionMatrix(), kept) << where;
        EXPECT_EQ(camera->getFarPlane(), 50.0f) << where;
    }
    struct Orthographic {
        float width, height, zNear, zFar;
    };
    const Orthographic orthographics[] = {
        {0, 10, -1, 1}, {10, 0, -1, 1}, {10, 10, 3, 3}, {kNaN, 10, -1, 1}, {10, 10, kNaN, 1},
    };
    for (const Orthographic& o : orthographics) {
        test::LogCapture logs;
        EXPECT_FALSE(camera->initOrthographic(o.width, o.height, o.zNear, o.zFar));
        EXPECT_TRUE(logs.contains("Camera::initOrthographic"));
        EXPECT_EQ(Camera::createOrthographic(o.width, o.height, o.zNear, o.zFar), nullptr);
        EXPECT_EQ(camera->getProjectionMatrix(), kept);
        EXPECT_EQ(camera->getType(), Camera::Type::PERSPECTIVE);
    }
}

// The view is the inverse of the world transform: what the camera looks at
// lies straight ahead (down -z), its up is +y.
TEST_F(CameraTest, LookAtTurnsTheViewTowardsTheTarget) {
    struct Case {
        Vec3 from;
        Vec3 up;
    };
    const Case cases[] = {
        {Vec3(0, 0, 10), Vec3::UNIT_Y},
        {Vec3(10, 0, 0), Vec3::UNIT_Y},
        {Vec3(3, 4, 12), Vec3::UNIT_Y},
        {Vec3(0, 10, 0.001f), Vec3(0, 0, -1)},
        {Vec3(-5, 2, -8), Vec3(0, 3, 0)},
    };
    for (const Case& c : cases) {
        Camera* camera = Camera::createPerspective(60, 1, 1, 100);
        camera->setPosition3D(c.from);
        camera->lookAt(Vec3::ZERO, c.up);
        const Mat4& view = camera->getViewMatrix();
        Vec3 target;
        view.transformPoint(Vec3::ZERO, &target);
        EXPECT_PRED_FORMAT3(vec3Near, target, Vec3(0, 0, -c.from.length()), kTolerance) << test::describe(c.from);
        Vec3 eye;
        view.transformPoint(c.from, &eye);
        EXPECT_PRED_FORMAT3(vec3Near, eye, Vec3::ZERO, kTolerance);
        EXPECT_PRED_FORMAT3(mat4Near, camera->getViewMatrix() * camera->getNodeToWorldTransform(), Mat4::IDENTITY,
                            kTolerance);
        EXPECT_PRED_FORMAT3(mat4Near, camera->getViewProjectionMatrix(),
                            camera->getProjectionMatrix() * camera->getViewMatrix(), kTolerance);
    }
    // Up along the view direction gives no turn: the camera stays as it was.
    Camera* camera = lookingAtOrigin(Vec3(0, 0, 10));
    const Mat4 before = camera->getViewMatrix();
    test::LogCapture logs;
    camera->lookAt(Vec3::ZERO, Vec3(0, 0, 1));
    EXPECT_EQ(camera->getViewMatrix(), before);
    EXPECT_TRUE(logs.contains("Camera::lookAt"));
}

TEST_F(CameraTest, ProjectAndUnprojectAreEachOthersInverse) {
    Camera* camera = lookingAtOrigin(Vec3(3, 4, 20), 1.5f);
    const Size win = Director::getInstance()->getWinSize();
    const Vec3 screenPoints[] = {Vec3(480, 320, 0.5f), Vec3(10, 20, 0.9f), Vec3(900, 600, 0.1f),
                                 Vec3(0, 640, 0.99f)};
    for (const Vec3& screen : screenPoints) {
        const Vec3 world = camera->unproject(screen);
        EXPECT_PRED_FORMAT3(vec2Near, camera->project(world), Vec2(screen.x, screen.y), 0.05f);
        const Vec3 worldGL = camera->unprojectGL(screen);
        EXPECT_PRED_FORMAT3(vec2Near, camera->projectGL(worldGL), Vec2(screen.x, screen.y), 0.05f);
        // Window and GL coordinates differ by the flip of y only.
        EXPECT_PRED_FORMAT3(vec3Near, worldGL, camera->unproject(Vec3(screen.x, win.height - screen.y, screen.z)),
                            kTolerance);
        Vec3 dst(7, 7, 7);
        camera->unproject(win, &screen, &dst);
        EXPECT_PRED_FORMAT3(vec3Near, dst, world, kTolerance);
    }
    // The target is the middle of the window; near and far depths lie on
    // the line through it.
    EXPECT_PRED_FORMAT3(vec2Near, camera->projectGL(Vec3::ZERO), Vec2(480, 320), 0.01f);
    const Vec3 nearPoint = camera->unproject(Vec3(480, 320, 0));
    EXPECT_NEAR(nearPoint.distance(Vec3(3, 4, 20)), 1.0f, 1e-2f);
    // A viewport without area holds no point: the destination stays.
    test::LogCapture logs;
    Vec3 dst(1, 2, 3);
    const Vec3 src(1, 1, 0.5f);
    camera->unproject(Size(0, 10), &src, &dst);
    EXPECT_EQ(dst, Vec3(1, 2, 3));
    EXPECT_TRUE(logs.contains("Camera::unproject"));
}

TEST_F(CameraTest, DepthInViewIsTheDistanceAlongTheViewDirection) {
    Camera* camera = lookingAtOrigin(Vec3(0, 0, 10));
    const Vec3 points[] = {Vec3(0, 0, -5), Vec3(3, -2, 0), Vec3(0, 0, 12)};
    const float depths[] = {15, 10, -2};
    for (int i = 0; i < 3; ++i) {
        Mat4 transform;
        Mat4::createTranslation(points[i], &transform);
        EXPECT_NEAR(camera->getDepthInView(transform), depths[i], kTolerance);
    }
}

TEST_F(CameraTest, FrustumKeepsBoxesInsideAndCullsThoseOutside) {
    Camera* camera = lookingAtOrigin(Vec3(0, 0, 10));
    struct Case {
        const char* what;
        AABB box;
        bool visible;
    };
    const Case cases[] = {
        {"around the target", AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1)), true},
        {"behind the camera", AABB(Vec3(-1, -1, 15), Vec3(1, 1, 17)), false},
        {"far to the left", AABB(Vec3(-101, -1, -1), Vec3(-99, 1, 1)), false},
        {"far above", AABB(Vec3(-1, 99, -1), Vec3(1, 101, 1)), false},
        {"beyond the far plane", AABB(Vec3(-1, -1, -200), Vec3(1, 1, -195)), false},
        {"across the near plane", AABB(Vec3(-0.1f, -0.1f, 8), Vec3(0.1f, 0.1f, 10)), true},
        {"across the left edge", AABB(Vec3(-8, -1, -1), Vec3(-4, 1, 1)), true},
        {"empty", AABB(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera->isVisibleInFrustum(&c.box), c.visible) << c.what;
    }
    EXPECT_FALSE(camera->isVisibleInFrustum(nullptr));
    // Moved, the camera culls anew.
    const AABB target(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    camera->setPosition3D(Vec3(0, 0, -10));
    EXPECT_FALSE(camera->isVisibleInFrustum(&target));
    camera->lookAt(Vec3::ZERO, Vec3::UNIT_Y);
    EXPECT_TRUE(camera->isVisibleInFrustum(&target));
}

// At rest the default camera's view-projection is the director's
// projection itself; the middle of the window projects to its middle.
TEST_F(CameraTest, TheDefaultCameraFollowsTheDirectorsProjection) {
    Director* director = Director::getInstance();
    for (Director::Projection projection : {Director::Projection::_3D, Director::Projection::_2D}) {
        director->setProjection(projection);
        // The 3D eye stands where the plane z = 0 shows a little more than
        // the window: points off the middle land within a pixel.
        const float offMiddle = projection == Director::Projection::_3D ? 1.0f : kTolerance;
        Scene* scene = Scene::create();
        Camera* camera = scene->getDefaultCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->getParent(), scene);
        EXPECT_EQ(camera->getCameraFlag(), CameraFlag::DEFAULT);
        EXPECT_EQ(camera->getViewProjectionMatrix(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
        EXPECT_PRED_FORMAT3(mat4Near, camera->getProjectionMatrix() * camera->getViewMatrix(),
                            camera->getViewProjectionMatrix(), 1e-5f);
        EXPECT_PRED_FORMAT3(vec2Near, camera->projectGL(Vec3(480, 320, 0)), Vec2(480, 320), kTolerance);
        EXPECT_PRED_FORMAT3(vec2Near, camera->project(Vec3(100, 40, 0)), Vec2(100, 600), offMiddle);
        EXPECT_FALSE(scene->drawsCameraByCamera());
        // Moved, it moves the view: the scene now draws camera by camera.
        camera->setPositionX(camera->getPositionX() + 100);
        EXPECT_PRED_FORMAT3(vec2Near, camera->projectGL(Vec3(480, 320, 0)), Vec2(380, 320), offMiddle);
        EXPECT_TRUE(scene->drawsCameraByCamera());
    }
    // A projection loaded by hand is followed too.
    Mat4 pixels;
    Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1024, 1024, &pixels);
    Scene* scene = Scene::create();
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, pixels);
    EXPECT_EQ(scene->getDefaultCamera()->getViewProjectionMatrix(), pixels);
}

TEST_F(CameraTest, SceneCamerasAreOrderedByDepthAndLeaveWithTheirNode) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->drawScene();
    Camera* front = Camera::createPerspective(60, 1, 1, 100);
    front->setDepth(2);
    Camera* back = Camera::createPerspective(60, 1, 1, 100);
    back->setDepth(-1);
    scene->addChild(front);
    scene->addChild(back);
    const std::vector<Camera*>& cameras = scene->getCameras();
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0], back);
    EXPECT_EQ(cameras[1], scene->getDefaultCamera());
    EXPECT_EQ(cameras[2], front);
    EXPECT_TRUE(scene->drawsCameraByCamera());
    EXPECT_EQ(Camera::getDefaultCamera(), scene->getDefaultCamera());
    front->setDepth(-5);
    EXPECT_EQ(scene->getCameras().front(), front);
    // setDepth keeps the low eight bits as a signed byte.
    front->setDepth(static_cast<int8_t>(200));
    EXPECT_EQ(front->getDepth(), -56);
    back->removeFromParent();
    EXPECT_EQ(scene->getCameras().size(), 2u);
    front->removeFromParent();
    EXPECT_FALSE(scene->drawsCameraByCamera());
    // A brush of its own makes even the one camera draw its pass.
    scene->getDefaultCamera()->setBackgroundBrush(
        CameraBackgroundBrush::createColorBrush(Color4F(1, 0, 0, 1), 1.0f));
    EXPECT_TRUE(scene->drawsCameraByCamera());
    director->end();
    director->mainLoop();
}

TEST_F(CameraTest, BrushesHaveTheirTypesAndValidity) {
    CameraBackgroundBrush* none = CameraBackgroundBrush::createNoneBrush();
    CameraBackgroundDepthBrush* depth = CameraBackgroundBrush::createDepthBrush();
    CameraBackgroundColorBrush* color = CameraBackgroundBrush::createColorBrush(Color4F(0, 1, 0, 1), 0.5f);
    CameraBackgroundSkyBoxBrush* sky = CameraBackgroundSkyBoxBrush::create();
    EXPECT_EQ(none->getBrushType(), CameraBackgroundBrush::BrushType::NONE);
    EXPECT_EQ(depth->getBrushType(), CameraBackgroundBrush::BrushType::DEPTH);
    EXPECT_EQ(depth->getDepth(), 1.0f);
    EXPECT_EQ(color->getBrushType(), CameraBackgroundBrush::BrushType::COLOR);
    EXPECT_EQ(color->getDepth(), 0.5f);
    EXPECT_EQ(sky->getBrushType(), CameraBackgroundBrush::BrushType::SKYBOX);
    EXPECT_TRUE(none->isValid());
    EXPECT_TRUE(color->isValid());
    EXPECT_FALSE(sky->isValid());  // no cube texture
    Camera* camera = Camera::create();
    EXPECT_TRUE(camera->hasDefaultBrush());
    EXPECT_TRUE(camera->isBrushValid());
    camera->setBackgroundBrush(sky);
    EXPECT_FALSE(camera->isBrushValid());
    camera->setBackgroundBrush(nullptr);
    EXPECT_FALSE(camera->isBrushValid());
    test::LogCapture logs;
    EXPECT_EQ(CameraBackgroundBrush::createSkyboxBrush("a.png", "b.png", "c.png", "d.png", "e.png", "f.png"),
              nullptr);
}

// A node that notes, each time it is drawn, the camera of the pass and the
// projection the director holds then.
class RecordingNode : public Node {
public:
    static RecordingNode* create(unsigned short mask) {
        auto* node = new RecordingNode();
        node->init();
        node->setCameraMask(mask);
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override {
        cameras.push_back(Camera::getVisitingCamera());
        projections.push_back(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
    }
    std::vector<Camera*> cameras;
    std::vector<Mat4> projections;
};

// Each camera draws the nodes whose mask has its flag, in depth order, with
// its view-projection as the director's projection; outside the passes there
// is no visiting camera and the projection is the director's again.
TEST_F(CameraTest, EachCameraDrawsTheNodesOfItsFlagWithItsViewProjection) {
    Director* director = Director::getInstance();
    const Mat4 projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    Scene* scene = Scene::create();
    RecordingNode* plain = RecordingNode::create(1);
    RecordingNode* second = RecordingNode::create(2);
    RecordingNode* both = RecordingNode::create(3);
    scene->addChild(plain);
    scene->addChild(second);
    scene->addChild(both);
    Camera* camera = lookingAtOrigin(Vec3(0, 0, 50));
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setDepth(1);
    scene->addChild(camera);
    camera->setScene(scene);
    Camera* defaultCamera = scene->getDefaultCamera();

    scene->render(director->getRenderer(), Mat4::IDENTITY);
    director->getRenderer()->clean();

    EXPECT_EQ(plain->cameras, std::vector<Camera*>{defaultCamera});
    EXPECT_EQ(second->cameras, std::vector<Camera*>{camera});
    EXPECT_EQ(both->cameras, (std::vector<Camera*>{defaultCamera, camera}));
    ASSERT_EQ(second->projections.size(), 1u);
    EXPECT_EQ(second->projections[0], camera->getViewProjectionMatrix());
    EXPECT_EQ(plain->projections[0], projection);
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), projection);
    // Outside a pass every node is drawn, whatever its mask.
    second->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(second->cameras.size(), 2u);
    director->getRenderer()->clean();
}

// A scene that never ran init has no camera: it is drawn as without
// cameras, every node whatever its mask.
TEST_F(CameraTest, ASceneWithoutCamerasDrawsEveryNode) {
    auto* scene = new Scene();
    RecordingNode* second = RecordingNode::create(2);
    scene->addChild(second);
    EXPECT_EQ(scene->getDefaultCamera(), nullptr);
    EXPECT_FALSE(scene->drawsCameraByCamera());
    scene->render(Director::getInstance()->getRenderer(), Mat4::IDENTITY);
    Director::getInstance()->getRenderer()->clean();
    EXPECT_EQ(second->cameras, std::vector<Camera*>{nullptr});
    scene->release();
}

TEST(AABBTest, CornersMergeContainmentAndTransform) {
    const AABB box(Vec3(-1, -2, -3), Vec3(1, 2, 3));
    Vec3 corners[8];
    box.getCorners(corners);
    AABB around;
    around.updateMinMax(corners, 8);
    EXPECT_EQ(around._min, box._min);
    EXPECT_EQ(around._max, box._max);
    EXPECT_EQ(corners[0], Vec3(-1, 2, 3));
    EXPECT_EQ(corners[6], Vec3(-1, -2, -3));
    EXPECT_EQ(box.getCenter(), Vec3::ZERO);

    EXPECT_TRUE(AABB().isEmpty());
    EXPECT_FALSE(box.isEmpty());
    AABB merged;
    merged.merge(box);
    EXPECT_EQ(merged._min, box._min);
    merged.merge(AABB(Vec3(5, 5, 5), Vec3(6, 7, 8)));
    EXPECT_EQ(merged._min, Vec3(-1, -2, -3));
    EXPECT_EQ(merged._max, Vec3(6, 7, 8));
    merged.merge(AABB());
    EXPECT_EQ(merged._max, Vec3(6, 7, 8));

    EXPECT_TRUE(box.containPoint(Vec3(1, 2, 3)));
    EXPECT_TRUE(box.containPoint(Vec3(0, 0, 0)));
    EXPECT_FALSE(box.containPoint(Vec3(0, 2.1f, 0)));
    EXPECT_TRUE(merged.containsBox(box));
    EXPECT_FALSE(box.containsBox(merged));
    EXPECT_TRUE(box.intersects(AABB(Vec3(0.5f, 0.5f, 0.5f), Vec3(4, 4, 4))));
    EXPECT_FALSE(box.intersects(AABB(Vec3(1.5f, 0, 0), Vec3(4, 4, 4))));
    EXPECT_FALSE(box.intersects(AABB()));

    // A quarter turn about z swaps the x and y extents; a move shifts them.
    AABB turned = box;
    Mat4 rotation;
    Mat4::createRotationZ(3.14159265f / 2, &rotation);
    turned.transform(rotation);
    EXPECT_PRED_FORMAT3(vec3Near, turned._min, Vec3(-2, -1, -3), 1e-5f);
    EXPECT_PRED_FORMAT3(vec3Near, turned._max, Vec3(2, 1, 3), 1e-5f);
    AABB moved = box;
    Mat4 translation;
    Mat4::createTranslation(10, 0, -1, &translation);
    moved.transform(translation);
    EXPECT_EQ(moved._min, Vec3(9, -2, -4));
    EXPECT_EQ(moved._max, Vec3(11, 2, 2));
    AABB empty;
    empty.transform(translation);
    EXPECT_TRUE(empty.isEmpty());
    empty.updateMinMax(nullptr, 3);
    EXPECT_TRUE(empty.isEmpty());
    AABB reset = box;
    reset.reset();
    EXPECT_TRUE(reset.isEmpty());
}

}  // namespace
}  // namespace duroz2d
