// Skinned models from glTF files the tests write: their skeletons, the
// animations that move them, and the nodes that ride on their bones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/2d/ActionInterval.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/ModelFixtures.h"

namespace duroz2d {
namespace test {
namespace {

constexpr float kQuarterTurn = 1.57079632679f;

// The turn about z of a transform, in radians.
float turnZ(const Mat4& m) { return std::atan2(m.m[1], m.m[0]); }

Vec3 placeOf(const Mat4& m) { return Vec3(m.m[12], m.m[13], m.m[14]); }

// "rig.gltf": hip at the origin and spine one above it; over one second the
// hip turns a quarter about z and the spine slides from (0, 1) to (2, 1).
class SkinnedModel : public ::testing::Test {
protected:
    void SetUp() override {
        SkinnedModelSpec spec;
        spec.endTranslation = {Vec3(0, 0, 0), Vec3(2, 1, 0)};
        spec.endTurnZ = {kQuarterTurn};
        spec.moreAnimations = {"again"};
        path = dir.write("rig.gltf", skinnedGltf(spec));
        sprite = Sprite3D::create(path);
        ASSERT_NE(sprite, nullptr);
        sprite->retain();
        animation = Animation3D::create(path);
        ASSERT_NE(animation, nullptr);
        animation->retain();
    }
    void TearDown() override {
        if (animation) {
            animation->release();
        }
        if (sprite) {
            sprite->release();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        Sprite3DCache::getInstance()->removeAllSprite3DData();
    }

    Bone3D* bone(const char* name) { return sprite->getSkeleton()->getBoneByName(name); }

    // Runs the action on the sprite for `seconds`, in one step after the
    // first tick.
    void play(Animate3D* animate, float seconds) {
        animate->startWithTarget(sprite);
        animate->step(0.0f);
        animate->step(seconds);
    }

    TempDir dir;
    std::string path;
    Sprite3D* sprite = nullptr;
    Animation3D* animation = nullptr;
};

TEST_F(SkinnedModel, TheSpriteGetsTheSkeletonAndItsSkinnedMesh) {
    Skeleton3D* skeleton = sprite->getSkeleton();
    ASSERT_EQ(skeleton->getBoneCount(), 2);
    ASSERT_EQ(skeleton->getRootCount(), 1);
    EXPECT_EQ(skeleton->getRootBone(0), bone("hip"));
    EXPECT_EQ(bone("spine")->getParentBone(), bone("hip"));
    EXPECT_EQ(bone("hip")->getChildBoneByIndex(0), bone("spine"));
    EXPECT_EQ(skeleton->getBoneIndex(bone("spine")), 1);
    EXPECT_EQ(skeleton->getBoneByName("strip"), nullptr);
    EXPECT_PRED_FORMAT3(vec3Near, placeOf(bone("spine")->getWorldMat()), Vec3(0, 1, 0), 1e-5f);
    ASSERT_EQ(sprite->getMeshCount(), 1);
    MeshSkin* skin = sprite->getMesh()->getSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getBoneCount(), 2);
    // Unposed, every bone's palette entry leaves the mesh where it is.
    for (const Mat4& transform : skin->getBoneTransforms()) {
        EXPECT_PRED_FORMAT3(mat4Near, transform, Mat4::IDENTITY, 1e-5f);
    }
    EXPECT_NEAR(animation->getDuration(), 1.0f, 1e-6f);
}

TEST_F(SkinnedModel, HalfWayTheBonesStandBetweenTheirKeyFrames) {
    play(Animate3D::create(animation), 0.5f);
    // Spherical half way: an eighth of a turn; the spine half way along.
    EXPECT_NEAR(turnZ(bone("hip")->getWorldMat()), kQuarterTurn / 2, 1e-4f);
    const Vec3 spine = Vec3(1, 1, 0);
    const Vec3 turned(spine.x * std::cos(kQuarterTurn / 2) - spine.y * std::sin(kQuarterTurn / 2),
                      spine.x * std::sin(kQuarterTurn / 2) + spine.y * std::cos(kQuarterTurn / 2), 0);
    EXPECT_PRED_FORMAT3(vec3Near, placeOf(bone("spine")->getWorldMat()), turned, 1e-4f);
    // The skinned top corner (-0.5, 2) rides on the spine: one above it.
    const Mat4 spineSlot = sprite->getMesh()->getSkin()->getBoneTransforms()[1];
    Vec3 corner(-0.5f, 2, 0);
    spineSlot.transformPoint(&corner);
    Vec3 expected(-0.5f, 1, 0);
    bone("spine")->getWorldMat().transformPoint(&expected);
    EXPECT_PRED_FORMAT3(vec3Near, corner, expected, 1e-4f);
}

// A quarter of the way, each quality reads the turn its own way; speed,
// reversal and weight change where the bones stand.
TEST_F(SkinnedModel, QualitySpeedReversalAndWeightAsTheyAreSet) {
    const float slerp = kQuarterTurn / 4;
    const float nlerp = 2 * std::atan2(0.25f * std::sin(kQuarterTurn / 2), 0.75f + 0.25f * std::cos(kQuarterTurn / 2));
    const struct {
        const char* name;
        Animate3DQuality quality;
        float speed;
        float weight;
        bool reversed;
        float seconds;
        float turn;
    } cases[] = {
        {"no interpolation keeps the first key", Animate3DQuality::QUALITY_NONE, 1, 1, false, 0.25f, 0},
        {"low quality blends straight across", Animate3DQuality::QUALITY_LOW, 1, 1, false, 0.25f, nlerp},
        {"high quality turns at constant speed", Animate3DQuality::QUALITY_HIGH, 1, 1, false, 0.25f, slerp},
        {"twice the speed is twice as far", Animate3DQuality::QUALITY_HIGH, 2, 1, false, 0.25f, 2 * slerp},
        {"reversed runs from the end", Animate3DQuality::QUALITY_HIGH, 1, 1, true, 0.25f, 3 * slerp},
        {"half the weight stops half way to the pose", Animate3DQuality::QUALITY_HIGH, 1, 0.5f, false, 1, 2 * slerp},
    };
    for (const auto& c : cases) {
        Animate3D* forward = Animate3D::create(animation);
        Animate3D* animate = c.reversed ? forward->reverse() : forward;
        animate->setQuality(c.quality);
        animate->setWeight(c.weight);
        if (!c.reversed) {
            animate->setSpeed(c.speed);
        }
        EXPECT_NEAR(animate->getDuration(), 1.0f / c.speed, 1e-6f) << c.name;
        play(animate, c.seconds);
        EXPECT_NEAR(turnZ(bone("hip")->getWorldMat()), c.turn, 1e-4f) << c.name;
        animate->stop();
    }
}

TEST_F(SkinnedModel, APartOfTheAnimationPlaysOverItsOwnTimeAndEndsThere) {
    const struct {
        const char* name;
        Animate3D* animate;
        float duration;
        float turnAtEnd;
    } cases[] = {
        {"the second half in seconds", Animate3D::create(animation, 0.5f, 0.5f), 0.5f, kQuarterTurn},
        {"frames 0 to 15 at 30 a second", Animate3D::createWithFrames(animation, 0, 15), 0.5f, kQuarterTurn / 2},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.animate->getDuration(), c.duration, 1e-6f) << c.name;
        play(c.animate, c.duration + 0.1f);
        EXPECT_TRUE(c.animate->isDone()) << c.name;
        // Done, it leaves the bones where it ended, frame after frame.
        sprite->getSkeleton()->updateBoneMatrix();
        EXPECT_NEAR(turnZ(bone("hip")->getWorldMat()), c.turnAtEnd, 1e-4f) << c.name;
    }
}

// A second animation started on the sprite fades in while the first fades
// out over the transition time; then the first is done.
TEST_F(SkinnedModel, ASecondAnimationTakesOverAcrossTheTransitionTime) {
    Animate3D* first = Animate3D::create(animation);
    Animate3D* second = Animate3D::create(animation, 0.0f, 1.0f);
    first->retain();
    second->retain();
    play(first, 0.5f);
    second->startWithTarget(sprite);
    second->step(0.0f);
    first->step(0.05f);
    second->step(0.05f);
    // Half way through the fade the two poses share the hip equally: the
    // first's at 0.55 s and the second's at 0.05 s.
    EXPECT_NEAR(turnZ(bone("hip")->getWorldMat()), kQuarterTurn * 0.3f, 1e-3f);
    EXPECT_FALSE(first->isDone());
    first->step(0.06f);
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(second->isDone());
    second->step(0.2f);
    EXPECT_NEAR(turnZ(bone("hip")->getWorldMat()), kQuarterTurn * 0.25f, 1e-3f);
    first->release();
    second->release();
}

TEST_F(SkinnedModel, AnAttachNodeFollowsItsBone) {
    AttachNode* node = sprite->getAttachNode("spine");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(sprite->getAttachNode("spine"), node);
    EXPECT_EQ(node->getParent(), sprite);
    EXPECT_EQ(sprite->getAttachNode("strip"), nullptr);
    Node* hat = Node::create();
    hat->setPosition3D(Vec3(0, 0.5f, 0));
    node->addChild(hat);
    sprite->setPosition3D(Vec3(10, 0, 0));
    const auto worldOf = [](Node* n) { return placeOf(n->getNodeToWorldTransform()); };
    EXPECT_PRED_FORMAT3(vec3Near, worldOf(hat), Vec3(10, 1.5f, 0), 1e-4f);
    play(Animate3D::create(animation), 1.0f);
    // The hip's quarter turn takes the spine, now at (2, 1), to (-1, 2).
    EXPECT_PRED_FORMAT3(vec3Near, worldOf(node), Vec3(9, 2, 0), 1e-4f);
    EXPECT_PRED_FORMAT3(vec3Near, worldOf(hat), Vec3(8.5f, 2, 0), 1e-4f);
    sprite->removeAttachNode("spine");
    EXPECT_EQ(node->getParent(), nullptr);
    AttachNode* again = sprite->getAttachNode("hip");
    ASSERT_NE(again, nullptr);
    sprite->removeAllAttachNode();
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(sprite->getChildrenCount(), 0);
}

TEST_F(SkinnedModel, AFileWithoutTheAnimationGivesNoneAndOneLine) {
    SkinnedModelSpec still;
    const std::string stillPath = dir.write("still.gltf", skinnedGltf(still));
    const std::string missing = dir.path() + "missing.gltf";
    LogCapture logs;
    const struct {
        const std::string& file;
        const char* name;
    } cases[] = {{stillPath, ""}, {path, "walk"}, {missing, ""}};
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(Animation3D::create(c.file, c.name), nullptr) << c.file;
        EXPECT_EQ(logs.count(c.file), 1u) << c.file;
    }
    ASSERT_NE(Animation3D::create(path, "again"), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
