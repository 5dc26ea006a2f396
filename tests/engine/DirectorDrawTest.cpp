#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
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

// Frames drawn into a framebuffer of the size under Xvfb.
class DirectorFrameTest : public DirectorDrawTest {
protected:
    DirectorFrameTest(int width, int height) : frame(width, height) {}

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

    test::OffscreenFrame frame;
    test::RenderTarget* target = nullptr;
};

class DirectorDrawGLTest : public DirectorFrameTest {
protected:
    DirectorDrawGLTest() : DirectorFrameTest(64, 64) {}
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

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTile = 16;

// A tileset of 2 x 2 tiles with a black pixel of spacing between them,
// each tile a colour with a white rim: a tile drawn a pixel out shows its
// rim or the gap where it should not.
Texture2D* spacedTileset() {
    const int side = 2 * kTile + 1;
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            p[3] = 255;
            if (x == kTile || y == kTile) {
                continue;  // the spacing
            }
            const int tx = x % (kTile + 1);
            const int ty = y % (kTile + 1);
            const bool rim = tx == 0 || ty == 0 || tx == kTile - 1 || ty == kTile - 1;
            const unsigned char* c = colours[(y > kTile ? 2 : 0) + (x > kTile ? 1 : 0)];
            for (int i = 0; i < 3; ++i) {
                p[i] = rim ? 255 : c[i];
            }
        }
    }
    Image image;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), side, side, 8, true));
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithImage(&image));
    texture->autorelease();
    return texture;
}

// A 1280 x 720 window: the 2D road drawn under either projection.
class ProjectionRenderTest : public DirectorFrameTest {
protected:
    ProjectionRenderTest() : DirectorFrameTest(kWidth, kHeight) {}

    void SetUp() override {
        DirectorFrameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        auto* view = new test::FrameView(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        view->release();
    }

    // Lines through pixel centres along and near every edge, and tile-sized
    // quads (plain and cut from the spaced tileset) in the corners and the
    // edges' middles. The lines run on past the window: an end on a pixel's
    // edge lights that pixel or not by a rounding of the last bit, which no
    // two matrices share.
    Scene* edgeScene() {
        Scene* scene = Scene::create();
        DrawNode* lines = DrawNode::create();
        for (float x : {0.5f, 2.5f, 300.5f, 979.5f, 1277.5f, 1279.5f}) {
            lines->drawLine(Vec2(x, -2), Vec2(x, kHeight + 2), Color4F::WHITE);
        }
        for (float y : {0.5f, 2.5f, 200.5f, 519.5f, 717.5f, 719.5f}) {
            lines->drawLine(Vec2(-2, y), Vec2(kWidth + 2, y), Color4F(1, 0, 1, 1));
        }
        scene->addChild(lines);
        Texture2D* tiles = spacedTileset();
        const float right = kWidth - kTile;
        const float top = kHeight - kTile;
        const Vec2 places[] = {{4, 4},     {right - 4, 4},   {4, top - 4},   {right - 4, top - 4},
                               {4, 352},   {right - 4, 352}, {632, 4},       {632, top - 4},
                               {0, 0},     {right, top},     {20, 20},       {right - 20, top - 20}};
        int n = 0;
        for (const Vec2& at : places) {
            const Rect rect((n % 2) * (kTile + 1), (n / 2 % 2) * (kTile + 1), kTile, kTile);
            Sprite* tile = Sprite::createWithTexture(tiles, rect);
            tile->setAnchorPoint(Vec2::ZERO);
            tile->setPosition(at);
            scene->addChild(tile);
            LayerColor* square = LayerColor::create(Color4B(0, 200, 255, 255), kTile, kTile);
            square->setPosition(at + Vec2(n % 2 ? -kTile - 8 : kTile + 8, 0));
            scene->addChild(square);
            ++n;
        }
        return scene;
    }

    std::vector<unsigned char> drawUnder(Director::Projection projection) {
        director->setProjection(projection);
        director->stepFrame(0.0f);
        std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        GL::readPixels(0, 0, kWidth, kHeight, rgba.data());
        return rgba;
    }

};

TEST_F(ProjectionRenderTest, TheDefaultProjectionDrawsThePlaneOfTheSceneAsThe2DProjection) {
    director->runWithScene(edgeScene());
    const std::vector<unsigned char> flat = drawUnder(Director::Projection::_2D);
    const std::vector<unsigned char> deep = drawUnder(Director::Projection::DEFAULT);
    // Something of the scene reached the edges: the last column's line.
    const size_t lastColumn = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth - 1) * 4;
    EXPECT_EQ(flat[lastColumn], 255);
    size_t differing = 0;
    size_t first = flat.size();
    for (size_t i = 0; i < flat.size(); i += 4) {
        if (flat[i] != deep[i] || flat[i + 1] != deep[i + 1] || flat[i + 2] != deep[i + 2]) {
            first = std::min(first, i / 4);
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0u) << "first at (" << first % kWidth << ", " << first / kWidth << ")";
}

}  // namespace
}  // namespace duroz2d
