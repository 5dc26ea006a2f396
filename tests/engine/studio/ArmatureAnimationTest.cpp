#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/DisplayManager.h"
#include "engine/studio/Skin.h"
#include "engine/studio/Tween.h"
#include "tests/support/ArmatureFixtures.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace durozstudio {
namespace {

using duroz2d::Mat4;

constexpr float kFrame = 1.0f / 60.0f;

// The hero armature of the fixture file, read through the data manager.
class ArmatureAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager()->addArmatureFileInfo(dir.write("hero.json", duroz2d::test::heroArmatureJson()));
        armature = Armature::create("hero");
        ASSERT_NE(armature, nullptr);
        armature->retain();
        // Only the test holds it: a callback can drop it.
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        anim()->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string& id) {
            EXPECT_EQ(a, armature);
            static const char* names[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
            events.push_back(std::string(names[static_cast<int>(type)]) + ":" + id);
        });
        anim()->setFrameEventCallFunc([this](Bone* bone, const std::string& name, int origin, int current) {
            events.push_back(bone->getName() + "." + name + "@" + std::to_string(origin) + "/" +
                             std::to_string(current));
        });
    }
    void TearDown() override {
        DUROZ_SAFE_RELEASE_NULL(armature);
        ArmatureDataManager::destroyInstance();
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        duroz2d::Director::destroyInstance();
    }

    static ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }
    ArmatureAnimation* anim() const { return armature->getAnimation(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            armature->update(kFrame);
        }
    }
    struct Vec2Pair {
        float x, y;
    };
    // Where the bone's space puts a point, in the armature's space.
    Vec2Pair place(const std::string& bone, float x = 0, float y = 0) const {
        const Mat4 m = armature->getBone(bone)->getNodeToArmatureTransform();
        return {m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13]};
    }

    duroz2d::test::TempDir dir;
    Armature* armature = nullptr;
    std::vector<std::string> events;
};

TEST_F(ArmatureAnimationTest, TheFileGivesOneBonePerBoneDataWithItsParent) {
    EXPECT_EQ(armature->getBoneDic().size(), 3);
    EXPECT_EQ(armature->getBone("arm")->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(armature->getBone("hat")->getParentBone(), armature->getBone("arm"));
    EXPECT_EQ(armature->getBone("body")->getParentBone(), nullptr);
    EXPECT_EQ(armature->getBone("nobody"), nullptr);
    EXPECT_EQ(anim()->getMovementCount(), 3);
    EXPECT_EQ(anim()->getCurrentMovementID(), "");
    // At rest each bone sits at its data's place in its parent.
    EXPECT_FLOAT_EQ(place("hat").x, 110);
    EXPECT_FLOAT_EQ(place("hat").y, 70);
}

struct PoseCase {
    const char* movement;
    int frame;
    const char* bone;
    float x, y;      // the bone's origin in the armature
    float axisX, axisY;  // where the bone's (1, 0) goes, less the origin
};

// Offsets and rotations add to the bone data's, scales multiply; a tweened
// key frame moves linearly to the next, an untweened one holds.
TEST_F(ArmatureAnimationTest, TheBonesFollowTheKeyFrames) {
    const PoseCase cases[] = {
        {"walk", 0, "body", 100, 50, 1, 0},
        {"walk", 5, "body", 110, 50, 1, 0},
        {"walk", 10, "body", 120, 50, 1, 0},
        {"walk", 0, "arm", 110, 50, 1, 0},
        // Half-way to 90 degrees clockwise.
        {"walk", 2, "arm", 114, 50, std::cos(0.628319f), -std::sin(0.628319f)},
        {"walk", 5, "arm", 120, 50, 0, -1},
        // Frame 5 does not tween: the arm holds 90 until frame 8.
        {"walk", 7, "arm", 124, 50, 0, -1},
        {"walk", 8, "arm", 126, 50, 0.5f, -0.866025f},
        // The hat follows its parent's rotation: (0, 20) turned a quarter clockwise.
        {"walk", 5, "hat", 140, 50, 0, -1},
        {"jump", 2, "body", 100, 54, 1, 0},
        {"jump", 4, "arm", 110, 58, 1, 0},
        {"wave", 3, "arm", 110, 50, 1.5f, 0},
    };
    for (const PoseCase& c : cases) {
        anim()->play(c.movement);
        anim()->gotoAndPause(c.frame);
        const auto origin = place(c.bone);
        const auto axis = place(c.bone, 1, 0);
        const std::string where = std::string(c.movement) + "@" + std::to_string(c.frame) + " " + c.bone;
        EXPECT_NEAR(origin.x, c.x, 1e-3) << where;
        EXPECT_NEAR(origin.y, c.y, 1e-3) << where;
        EXPECT_NEAR(axis.x - origin.x, c.axisX, 1e-3) << where;
        EXPECT_NEAR(axis.y - origin.y, c.axisY, 1e-3) << where;
    }
}

// With a duration-to, the bones move from the pose they had to the new
// movement's over its first frames.
TEST_F(ArmatureAnimationTest, ADurationToBlendsFromThePoseBefore) {
    anim()->play("walk");
    anim()->gotoAndPause(5);  // the arm turned 90 degrees
    anim()->play("wave", 4);
    auto axis = [this] {
        const auto origin = place("arm");
        const auto end = place("arm", 1, 0);
        return Vec2Pair{end.x - origin.x, end.y - origin.y};
    };
    EXPECT_NEAR(axis().x, 0, 1e-3);
    EXPECT_NEAR(axis().y, -1, 1e-3);
    frames(2);
    // Half-way: 45 degrees, and half of the way to wave's scale at frame 2.
    const float scale = (1 + (1 + 2.0f / 6)) / 2;
    EXPECT_NEAR(axis().x, scale * 0.707107f, 1e-3);
    EXPECT_NEAR(axis().y, -scale * 0.707107f, 1e-3);
    frames(2);
    EXPECT_NEAR(axis().x, 1 + 4.0f / 6, 1e-3);
    EXPECT_NEAR(axis().y, 0, 1e-3);
}

TEST_F(ArmatureAnimationTest, FramesAdvanceAtSixtyASecondTimesTheSpeedScale) {
    anim()->play("walk");
    frames(4);
    EXPECT_NEAR(place("body").x, 108, 1e-2);
    anim()->setSpeedScale(0.5f);
    frames(2);
    EXPECT_NEAR(place("body").x, 110, 1e-2);
    EXPECT_EQ(anim()->getCurrentFrameIndex(), 5);
    // The bone's own node position adds to what the frames give.
    armature->getBone("body")->setPosition(1, 2);
    frames(0);
    armature->updateBoneTransforms();
    EXPECT_NEAR(place("body").x, 111, 1e-2);
    EXPECT_NEAR(place("body").y, 52, 1e-2);
}

TEST_F(ArmatureAnimationTest, EventSequences) {
    struct Case {
        const char* movement;
        int loop;
        int frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"jump", -1, 8, {"START:jump", "COMPLETE:jump"}},
        // The file's loop of "walk", then the same movement told not to loop.
        {"walk", -1, 24,
         {"START:walk", "arm.hit@5/5", "LOOP_COMPLETE:walk", "arm.hit@5/5", "LOOP_COMPLETE:walk"}},
        {"walk", 0, 24, {"START:walk", "arm.hit@5/5", "COMPLETE:walk"}},
        {"jump", 1, 9, {"START:jump", "LOOP_COMPLETE:jump", "LOOP_COMPLETE:jump"}},
    };
    for (const Case& c : cases) {
        events.clear();
        anim()->play(c.movement, -1, c.loop);
        frames(c.frames);
        EXPECT_EQ(events, c.expected) << c.movement << " loop " << c.loop;
    }
    EXPECT_TRUE(anim()->isPlaying());
    anim()->play("jump");
    frames(10);
    EXPECT_TRUE(anim()->isComplete());
    EXPECT_FALSE(anim()->isPlaying());
    EXPECT_EQ(anim()->getCurrentMovementID(), "jump");
}

TEST_F(ArmatureAnimationTest, IndexesAndListsPlayInTheFilesOrder) {
    anim()->playWithIndex(1);
    EXPECT_EQ(anim()->getCurrentMovementID(), "jump");
    {
        duroz2d::test::LogCapture log;
        anim()->playWithIndex(3);
        anim()->play("fly");
        EXPECT_TRUE(log.contains("no movement at index 3"));
        EXPECT_TRUE(log.contains("no movement named \"fly\""));
    }
    EXPECT_EQ(anim()->getCurrentMovementID(), "jump");

    frames(1);
    events.clear();
    anim()->playWithIndexes({1, 2}, -1, false);
    frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"START:jump", "COMPLETE:jump", "START:wave", "COMPLETE:wave"}));

    events.clear();
    anim()->playWithNames({"jump"}, -1, true);
    frames(9);
    EXPECT_EQ(events, (std::vector<std::string>{"START:jump", "COMPLETE:jump", "START:jump", "COMPLETE:jump",
                                                "START:jump"}));
}

TEST_F(ArmatureAnimationTest, GotoAndPlayGoesOnFromTheFrame) {
    anim()->play("walk");
    anim()->gotoAndPlay(9);
    events.clear();
    frames(2);
    // The start is reported with the first update.
    EXPECT_EQ(events, (std::vector<std::string>{"START:walk", "LOOP_COMPLETE:walk"}));
    {
        duroz2d::test::LogCapture log;
        anim()->gotoAndPlay(11);
        anim()->gotoAndPause(-1);
        EXPECT_EQ(log.count("no frame"), 2u);
    }
    EXPECT_TRUE(anim()->isPlaying());
    anim()->gotoAndPause(3);
    frames(5);
    EXPECT_NEAR(place("body").x, 106, 1e-3);
}

TEST_F(ArmatureAnimationTest, ACallbackMayPlayAnotherMovementOrDropTheArmature) {
    std::vector<std::string> seen;
    anim()->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string& id) {
        seen.push_back(id);
        if (type == MovementEventType::COMPLETE && id == "jump") {
            a->getAnimation()->play("wave");
        }
        if (type == MovementEventType::COMPLETE && id == "wave") {
            DUROZ_SAFE_RELEASE_NULL(armature);
        }
    });
    anim()->play("jump");
    for (int i = 0; i < 20 && armature; ++i) {
        armature->update(kFrame);
    }
    EXPECT_EQ(armature, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"jump", "jump", "wave", "wave"}));
}

TEST_F(ArmatureAnimationTest, IgnoringTheMovementKeepsTheBonesPlace) {
    Bone* body = armature->getBone("body");
    body->setIgnoreMovementBoneData(true);
    anim()->play("walk");
    anim()->gotoAndPause(5);
    EXPECT_FLOAT_EQ(place("body").x, 100);
    EXPECT_TRUE(body->getIgnoreMovementBoneData());
}

TEST_F(ArmatureAnimationTest, BonesComeAndGo) {
    Bone* arm = armature->getBone("arm");
    armature->removeBone(arm, true);
    EXPECT_EQ(armature->getBone("arm"), nullptr);
    EXPECT_EQ(armature->getBone("hat"), nullptr);
    EXPECT_EQ(armature->getBoneDic().size(), 1);
    Bone* tail = Bone::create("tail");
    armature->addBone(tail, "body");
    EXPECT_EQ(tail->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(tail->getArmature(), armature);
    duroz2d::test::LogCapture log;
    armature->addBone(Bone::create("tail"), "");
    EXPECT_TRUE(log.contains("has a bone named \"tail\""));
    armature->changeBoneParent(tail, "");
    EXPECT_EQ(tail->getParentBone(), nullptr);
}

TEST_F(ArmatureAnimationTest, AnUnknownArmatureIsAnEmptyOneOfThatName) {
    duroz2d::test::LogCapture log;
    Armature* other = Armature::create("ghost");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getName(), "ghost");
    EXPECT_TRUE(other->getBoneDic().empty());
    EXPECT_TRUE(log.contains("no armature data named \"ghost\""));
    other->getAnimation()->play("walk");
    other->update(kFrame);
    EXPECT_FALSE(other->getAnimation()->isPlaying());
}

}  // namespace
}  // namespace durozstudio

namespace durozstudio {
namespace {

// "rider" shows "hero" in its bone "seat"; "loop" shows itself, and "a"
// and "b" show each other.
TEST_F(ArmatureAnimationTest, ArmaturesNestInBonesButNeverInThemselves) {
    manager()->addArmatureFileInfo(dir.write("nest.json", R"({"armatures": [
      {"name": "rider", "bones": [{"name": "seat", "x": 5, "displays": [{"type": 1, "name": "hero"}]}]},
      {"name": "loop", "bones": [{"name": "self", "displays": [{"type": 1, "name": "loop"}]}]},
      {"name": "a", "bones": [{"name": "toB", "displays": [{"type": 1, "name": "b"}]}]},
      {"name": "b", "bones": [{"name": "toA", "displays": [{"type": 1, "name": "a"}]}]}]})"));
    Armature* rider = Armature::create("rider");
    ASSERT_NE(rider, nullptr);
    Bone* seat = rider->getBone("seat");
    ASSERT_NE(seat->getChildArmature(), nullptr);
    EXPECT_EQ(seat->getChildArmature()->getName(), "hero");
    EXPECT_EQ(seat->getChildArmature()->getParentBone(), seat);
    EXPECT_EQ(seat->getDisplayRenderNodeType(), CS_DISPLAY_ARMATURE);

    duroz2d::test::LogCapture log;
    Armature* loop = Armature::create("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getBone("self")->getDisplayRenderNode(), nullptr);
    Armature* a = Armature::create("a");
    ASSERT_NE(a, nullptr);
    Armature* b = a->getBone("toB")->getChildArmature();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getBone("toA")->getChildArmature(), nullptr);
    EXPECT_EQ(log.count("would nest inside itself"), 2u);
}

}  // namespace
}  // namespace durozstudio

namespace durozstudio {
namespace {

// A sprite display shows the sprite frame of its name when the cache has
// one, before any image file of that name.
TEST_F(ArmatureAnimationTest, ASpriteDisplayPrefersTheSpriteFrameOfItsName) {
    auto* texture = new duroz2d::Texture2D();
    texture->initWithCustomData(9, 8, 4, true, duroz2d::Size(8, 4), duroz2d::PixelFormat::RGBA8888);
    texture->autorelease();
    duroz2d::SpriteFrame* frame = duroz2d::SpriteFrame::createWithTexture(texture, duroz2d::Rect(0, 0, 8, 4));
    duroz2d::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "arm.png");
    Armature* framed = Armature::create("hero");
    auto* skin = dynamic_cast<Skin*>(framed->getBone("arm")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getSpriteFrame(), frame);
    EXPECT_EQ(skin->getDisplayName(), "arm.png");
    EXPECT_EQ(skin->getBone(), framed->getBone("arm"));
    EXPECT_EQ(framed->getBone("arm")->getDisplayRenderNodeType(), CS_DISPLAY_SPRITE);
    // The skin's centre sits on its bone.
    const duroz2d::Rect box = framed->getBone("arm")->getDisplayManager()->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 110);
    EXPECT_FLOAT_EQ(box.getMidY(), 50);
    duroz2d::SpriteFrameCache::destroyInstance();
}

}  // namespace
}  // namespace durozstudio
