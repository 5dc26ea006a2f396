#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "tests/support/FrameView.h"
#include "tests/support/RenderTarget.h"

namespace duroz2d {
namespace {

class DirectorDrawTest : public ::testing::Test {
protected:
    ~DirectorDrawTest() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // A scene with a colour layer and a draw node over it.
    Scene* layeredScene() {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 32, 32));
        DrawNode* node = DrawNode::create();
        node->drawSolidRect(Vec2(8, 8), Vec2(16, 16), Color4F::RED);
        scene->addChild(node);
        return scene;
    }

    Director* director = Director::getInstance();
};

// Frames drawn into a 64 x 64 framebuffer under Xvfb.
class DirectorDrawGLTest : public DirectorDrawTest {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        target = &frame.target();
    }

    // The scenes and programs go while their context is current.
    void TearDown() override {
        director->end();
        director->mainLoop();
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }

    test::OffscreenFrame frame{64, 64};
    test::RenderTarget* target = nullptr;
};

TEST_F(DirectorDrawTest, AFrameDrawsTheRunningSceneThroughTheRenderer) {
    director->setProjection(Director::Projection::_2D);
    director->runWithScene(layeredScene());
    director->stepFrame(0.0f);
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 2);
    // Every frame counts afresh.
    director->stepFrame(0.0f);
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 2);
}

// The statistics name the last frame's draws and the frames of the last
// half second; they are not shown, nor made, until asked for.
TEST_F(DirectorDrawTest, DisplayedStatisticsShowTheLastFramesDrawsAndTheFrameRate) {
    director->setProjection(Director::Projection::_2D);
    director->runWithScene(layeredScene());
    director->stepFrame(0.6f);
    EXPECT_EQ(director->getStatsNode(), nullptr);
    director->setDisplayStats(true);
    director->stepFrame(0.6f);
    director->stepFrame(0.6f);
    auto* label = dynamic_cast<Label*>(director->getStatsNode());
    ASSERT_NE(label, nullptr);
    const std::string text = label->getString();
    long vertices = -1;
    long calls = -1;
    float fps = 0;
    float spf = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "GL verts: %ld\nGL calls: %ld\n%f / %f", &vertices, &calls, &fps, &spf), 4)
        << text;
    EXPECT_GE(calls, 2) << text;  // the layer and the draw node at least
    EXPECT_GT(vertices, 0) << text;
    EXPECT_NEAR(fps, 1.7f, 0.01f) << text;
    EXPECT_NEAR(spf, 0.6f, 0.001f) << text;
    // In the lower-left corner of what is visible.
    EXPECT_EQ(label->getPosition(), director->getVisibleOrigin());
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(DirectorDrawGLTest, TheSceneIsDrawnOverTheClearColour) {
    director->setClearColor(Color4F(0, 1, 0, 1));
    director->runWithScene(layeredScene());
    director->stepFrame(0.0f);
    const Color4B clear = target->pixel(48, 48);
    const Color4B layer = target->pixel(24, 24);
    const Color4B node = target->pixel(12, 12);
    EXPECT_EQ(clear.g, 255);
    EXPECT_EQ(layer.b, 255);
    EXPECT_EQ(node.r, 255);
    EXPECT_EQ(node.b, 0);
}

TEST_F(DirectorDrawGLTest, TheViewportMapsTheDesignAreaOntoTheFrame) {
    // A frame twice as wide as high: the square design area shows in its middle.
    auto* view = new test::FrameView(64, 32);
    view->setDesignResolutionSize(32, 32, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    view->release();
    director->setProjection(Director::Projection::_2D);
    Scene* scene = Scene::create();
    // The bottom-left quarter of the design area: pixels 16 to 32 across, 0 to 16 up.
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 16, 16));
    director->runWithScene(scene);
    director->stepFrame(0.0f);
    EXPECT_EQ(target->pixel(20, 8).r, 255);
    EXPECT_EQ(target->pixel(31, 15).r, 255);
    EXPECT_EQ(target->pixel(8, 8).r, 0);
    EXPECT_EQ(target->pixel(20, 20).r, 0);
}

}  // namespace
}  // namespace duroz2d
