// Transitions caught half way, on an off-screen GL context: the time scale
// at 0 holds them still while a frame is drawn and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/RenderTarget.h"

namespace duroz2d {
namespace test {
namespace {

constexpr int kWidth = 960;  // the director's window without a view
constexpr int kHeight = 640;

// The outgoing scene is blue, the incoming one red, each a layer of its
// colour; the incoming one is made in the frame that hands it over.
const char* kOutScene =
    "out = cc.Scene:create(); out:addChild(cc.LayerColor:create({r = 0, g = 0, b = 255, a = 255}))"
    "; cc.Director:getInstance():runWithScene(out)";
const char* kInScene =
    "incoming = cc.Scene:create(); incoming:addChild(cc.LayerColor:create({r = 255, g = 0, b = 0, a = 255}))";

bool near(const Color4B& got, int r, int g, int b) {
    return std::abs(got.r - r) <= 3 && std::abs(got.g - g) <= 3 && std::abs(got.b - b) <= 3;
}

std::string text(const Color4B& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class TransitionDrawing : public CcBindingsFixture {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run(kOutScene), "");
        director()->stepFrame(0);
    }

    void TearDown() override {
        if (frame.unavailable()) {
            return;
        }
        CcBindingsFixture::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    Director* director() { return Director::getInstance(); }

    // Starts the transition made by the Lua expression, runs half of its
    // one second, then stops time and draws one more frame.
    void freezeHalfWay(const std::string& transition) {
        ASSERT_EQ(run(std::string(kInScene) + "; cc.Director:getInstance():replaceScene(" + transition + ")"), "");
        director()->stepFrame(0);
        director()->stepFrame(0.5f);
        director()->getScheduler()->setTimeScale(0);
        director()->stepFrame(0.25f);
    }

    Color4B at(int x, int y) { return frame.target().pixel(x, y); }

    OffscreenFrame frame{kWidth, kHeight};
};

TEST_F(TransitionDrawing, SlideInLeftHalfWayMeetsAtTheIncomingScenesRightEdge) {
    freezeHalfWay("cc.TransitionSlideInL:create(1, incoming)");
    const float inX = std::stof(eval("incoming:getPositionX()"));
    // Eased out: past half of the way at half of the time.
    ASSERT_GT(inX, -kWidth / 2.0f);
    ASSERT_LT(inX, 0.0f);
    EXPECT_EQ(eval("out:getPositionX() - incoming:getPositionX()"), std::to_string(kWidth));
    const int edge = static_cast<int>(inX + kWidth);
    for (int y : {10, kHeight / 2, kHeight - 10}) {
        EXPECT_TRUE(near(at(edge - 3, y), 255, 0, 0)) << "left of the edge at y " << y << ": " << text(at(edge - 3, y));
        EXPECT_TRUE(near(at(edge + 3, y), 0, 0, 255)) << "right of the edge at y " << y << ": " << text(at(edge + 3, y));
    }
    EXPECT_TRUE(near(at(2, kHeight / 2), 255, 0, 0));
    EXPECT_TRUE(near(at(kWidth - 2, kHeight / 2), 0, 0, 255));
}

TEST_F(TransitionDrawing, CrossFadeHalfWayBlendsBothScenes) {
    freezeHalfWay("cc.TransitionCrossFade:create(1, incoming)");
    for (int x : {5, kWidth / 2, kWidth - 5}) {
        for (int y : {5, kHeight / 2, kHeight - 5}) {
            EXPECT_TRUE(near(at(x, y), 128, 0, 127)) << x << "," << y << ": " << text(at(x, y));
        }
    }
    // Time runs again: the fade ends on the incoming scene alone.
    director()->getScheduler()->setTimeScale(1);
    for (int i = 0; i < 4; ++i) {
        director()->stepFrame(0.5f);
    }
    EXPECT_EQ(eval("cc.Director:getInstance():getRunningScene() == incoming"), "true");
    EXPECT_TRUE(near(at(kWidth / 2, kHeight / 2), 255, 0, 0)) << text(at(kWidth / 2, kHeight / 2));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
