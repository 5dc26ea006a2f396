#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/BatchNode.h"
#include "engine/studio/BoneNode.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/RenderTarget.h"
#include "tests/support/TmxFixtures.h"

namespace durozstudio {
namespace {

using duroz2d::Mat4;

constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kYellow = 0xffff00;

// Bone "root" at (16, 32) holds "back" (z 0, a green 16 x 16 skin) and
// "front" (z 1, a red 8 x 8 one); "slide" moves the root 30 to the right
// over 10 frames.
const char* kDotJson = R"({
  "armatures": [{"name": "dot", "bones": [
    {"name": "root", "x": 16, "y": 32},
    {"name": "front", "parent": "root", "z": 1, "displays": [{"type": 0, "name": "red.png"}]},
    {"name": "back", "parent": "root", "z": 0, "displays": [{"type": 0, "name": "green.png"}]}
  ]}, {"name": "pair", "bones": [
    {"name": "a", "x": 8, "y": 8, "displays": [{"type": 0, "name": "red.png"}]},
    {"name": "b", "x": 24, "y": 8, "displays": [{"type": 0, "name": "red.png"}]}
  ]}],
  "animations": [{"name": "dot", "movements": [
    {"name": "slide", "duration": 10, "loop": false, "bones": [
      {"name": "root", "frames": [{"index": 0, "x": 0}, {"index": 10, "x": 30}]}]}
  ]}]
})";

// Armatures drawn into a 64 x 64 framebuffer under Xvfb, read back at chosen pixels.
class ArmatureRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        target = &frame.target();
        target->clear(duroz2d::Color4F(0, 0, 0, 1));
        dir.write("red.png", duroz2d::test::cellsPng(8, 8, {kRed}, 8));
        dir.write("green.png", duroz2d::test::cellsPng(16, 16, {kGreen}, 16));
        ArmatureDataManager::getInstance()->addArmatureFileInfo(dir.write("dot.json", kDotJson));
    }
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        duroz2d::Director::getInstance()->getTextureCache()->removeAllTextures();
        duroz2d::SpriteFrameCache::destroyInstance();
        duroz2d::GLProgramStateCache::destroyInstance();
        duroz2d::GLProgramCache::destroyInstance();
        duroz2d::Director::destroyInstance();
    }

    void draw(duroz2d::Node* node) {
        target->clear(duroz2d::Color4F(0, 0, 0, 1));
        renderer.clearDrawStats();
        node->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
    }
    void expectColor(int x, int y, uint32_t rgb) {
        const duroz2d::Color4B p = target->pixel(x, y);
        EXPECT_NEAR(p.r, (rgb >> 16) & 0xff, 2) << x << "," << y;
        EXPECT_NEAR(p.g, (rgb >> 8) & 0xff, 2) << x << "," << y;
        EXPECT_NEAR(p.b, rgb & 0xff, 2) << x << "," << y;
    }

    duroz2d::test::OffscreenFrame frame{64, 64};
    duroz2d::test::RenderTarget* target = nullptr;
    duroz2d::test::TempDir dir;
    duroz2d::Renderer renderer;
};

TEST_F(ArmatureRenderTest, SkinsSitWhereTheirBonesAreInBoneZOrder) {
    Armature* armature = Armature::create("dot");
    ASSERT_NE(armature, nullptr);
    draw(armature);
    expectColor(16, 32, kRed);  // "front" over "back"
    expectColor(21, 32, kGreen);
    expectColor(40, 32, 0);

    armature->getAnimation()->play("slide");
    for (int i = 0; i < 5; ++i) {
        armature->update(1.0f / 60.0f);
    }
    draw(armature);
    expectColor(31, 32, kRed);
    expectColor(37, 32, kGreen);
    expectColor(16, 32, 0);

    // The armature's own node transform carries its skins.
    armature->setPosition(0, -16);
    draw(armature);
    expectColor(31, 16, kRed);
    expectColor(31, 32, 0);
}

TEST_F(ArmatureRenderTest, SkinsDrawWithTheArmaturesBlendFunction) {
    Armature* armature = Armature::create("dot");
    ASSERT_NE(armature, nullptr);
    armature->setBlendFunc(duroz2d::BlendFunc::ADDITIVE);
    draw(armature);
    expectColor(16, 32, kYellow);  // red added to the green below it
    expectColor(21, 32, kGreen);
}

TEST_F(ArmatureRenderTest, ABatchNodeDrawsItsArmaturesSkinsInOneBatch) {
    BatchNode* batch = BatchNode::create();
    for (int i = 0; i < 3; ++i) {
        Armature* armature = Armature::create("pair");
        armature->setPosition(0, static_cast<float>(i * 20));
        batch->addChild(armature);
        EXPECT_EQ(armature->getBatchNode(), batch);
    }
    draw(batch);
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    expectColor(8, 8, kRed);
    expectColor(24, 48, kRed);
    expectColor(16, 8, 0);
}

// A bone's particle display is the particle system its file names: it runs
// with the armature, emits where the bone is as the bone moves, and draws.
TEST_F(ArmatureRenderTest, AParticleDisplayEmitsWhereItsBoneIs) {
    dir.write("white.png", duroz2d::test::cellsPng(4, 4, {0xffffff}, 4));
    duroz2d::ValueMap sparks;
    for (const auto& [key, value] : std::vector<std::pair<std::string, double>>{
             {"maxParticles", 200}, {"duration", -1}, {"particleLifespan", 1}, {"startParticleSize", 6},
             {"finishParticleSize", 6}, {"speed", 0}, {"emitterType", 0}, {"startColorRed", 1},
             {"startColorGreen", 1}, {"startColorBlue", 1}, {"startColorAlpha", 1}, {"finishColorRed", 1},
             {"finishColorGreen", 1}, {"finishColorBlue", 1}, {"finishColorAlpha", 1}}) {
        sparks[key] = duroz2d::Value(value);
    }
    sparks["textureFileName"] = duroz2d::Value("white.png");
    duroz2d::test::writePlist(dir, "sparks.plist", sparks);
    ArmatureDataManager::getInstance()->addArmatureFileInfo(dir.write("sparks.json", R"({
      "armatures": [{"name": "sparks", "bones": [
        {"name": "emitter", "x": 16, "y": 32, "displays": [{"type": 2, "name": "sparks.plist"}]}]}],
      "animations": [{"name": "sparks", "movements": [{"name": "slide", "duration": 10, "loop": false, "bones": [
        {"name": "emitter", "frames": [{"index": 0, "x": 0}, {"index": 10, "x": 30}]}]}]}]})"));
    Armature* armature = Armature::create("sparks");
    ASSERT_NE(armature, nullptr);
    auto* particles = dynamic_cast<duroz2d::ParticleSystem*>(armature->getBone("emitter")->getDisplayRenderNode());
    ASSERT_NE(particles, nullptr);
    duroz2d::Scheduler* scheduler = duroz2d::Director::getInstance()->getScheduler();
    armature->onEnter();
    for (int i = 0; i < 5; ++i) {
        scheduler->update(1.0f / 60.0f);
    }
    EXPECT_GT(particles->getParticleCount(), 0);
    draw(armature);
    expectColor(16, 32, 0xffffff);
    expectColor(46, 32, 0);
    armature->getAnimation()->play("slide");
    for (int i = 0; i < 12; ++i) {
        scheduler->update(1.0f / 60.0f);
    }
    draw(armature);
    expectColor(46, 32, 0xffffff);  // where the bone went
    expectColor(16, 32, 0xffffff);  // free particles stay where they were emitted
    armature->onExit();
}

TEST_F(ArmatureRenderTest, ABoneNodeDrawsItsDebugBar) {
    timeline::BoneNode* bone = timeline::BoneNode::create(40);
    bone->setPosition(8, 32);
    bone->setDebugDrawWidth(10);
    bone->setDebugDrawColor(duroz2d::Color4F(0, 1, 0, 1));
    draw(bone);
    expectColor(20, 32, 0);  // off until enabled
    bone->setDebugDrawEnabled(true);
    draw(bone);
    expectColor(20, 32, kGreen);
    expectColor(46, 35, kGreen);
    expectColor(52, 32, 0);  // past its length
    expectColor(20, 40, 0);  // past its width
}

}  // namespace
}  // namespace durozstudio
