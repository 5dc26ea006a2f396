// Transitions caught half way, on an off-screen GL context: the time scale
// at 0 holds them still while a frame is drawn and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/Director.h"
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

    // Starts the transition made by the Lua expression, runs `seconds` of
    // it, then stops time and draws one more frame.
    void freezeAt(const std::string& transition, float seconds) {
        ASSERT_EQ(run(std::string(kInScene) + "; cc.Director:getInstance():replaceScene(" + transition + ")"), "");
        director()->stepFrame(0);
        director()->stepFrame(seconds);
        director()->getScheduler()->setTimeScale(0);
        director()->stepFrame(0.25f);
    }
    void freezeHalfWay(const std::string& transition) { freezeAt(transition, 0.5f); }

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

// Where each transition stands at a chosen moment of its one second: red
// is the incoming scene, blue the outgoing one, black the clear colour.
struct Moment {
    const char* transition;
    float seconds;
    struct Pixel {
        int x, y, r, g, b;
    };
    std::vector<Pixel> pixels;
};

TEST_F(TransitionDrawing, EachTransitionShowsItsScenesWhereTheyStand) {
    const std::vector<Moment> moments = {
        // Eased out: 1 - 0.5^0.5 of the way left at half of the time.
        {"cc.TransitionMoveInL:create(1, incoming)", 0.5f, {{660, 320, 255, 0, 0}, {700, 320, 0, 0, 255}}},
        {"cc.TransitionMoveInB:create(1, incoming)", 0.5f, {{480, 440, 255, 0, 0}, {480, 480, 0, 0, 255}}},
        // The black layer half in over the outgoing scene, then half out over the incoming one.
        {"cc.TransitionFade:create(1, incoming)", 0.25f, {{480, 320, 0, 0, 127}}},
        {"cc.TransitionFade:create(1, incoming)", 0.75f, {{480, 320, 127, 0, 0}}},
        {"cc.TransitionFade:create(1, incoming, {r = 0, g = 255, b = 0})", 0.25f, {{480, 320, 0, 127, 127}}},
        // The plain bases: the incoming scene over the outgoing one; the
        // plain progress shows the outgoing scene until its cut.
        {"cc.TransitionScene:create(1, incoming)", 0.5f, {{480, 320, 255, 0, 0}}},
        {"cc.TransitionProgress:create(1, incoming)", 0.5f, {{480, 320, 0, 0, 255}}},
        // Half of the outgoing picture left: its right half, its bottom half.
        {"cc.TransitionProgressHorizontal:create(1, incoming)", 0.5f, {{240, 320, 255, 0, 0}, {720, 320, 0, 0, 255}}},
        {"cc.TransitionProgressVertical:create(1, incoming)", 0.5f, {{480, 480, 255, 0, 0}, {480, 160, 0, 0, 255}}},
        // A centre half the size: the incoming picture grown, the outgoing one shrunk.
        {"cc.TransitionProgressInOut:create(1, incoming)", 0.5f, {{480, 320, 255, 0, 0}, {20, 20, 0, 0, 255}}},
        {"cc.TransitionProgressOutIn:create(1, incoming)", 0.5f, {{480, 320, 0, 0, 255}, {20, 20, 255, 0, 0}}},
        // Half swept: one side of the outgoing picture left.
        {"cc.TransitionProgressRadialCCW:create(1, incoming)", 0.5f, {{240, 320, 255, 0, 0}, {720, 320, 0, 0, 255}}},
        {"cc.TransitionProgressRadialCW:create(1, incoming)", 0.5f, {{240, 320, 0, 0, 255}, {720, 320, 255, 0, 0}}},
        // Turned or shrunk away from the edges: the outgoing scene in the
        // middle, the clear colour at the sides.
        {"cc.TransitionFlipX:create(1, incoming)", 0.25f, {{480, 320, 0, 0, 255}, {5, 320, 0, 0, 0}}},
        {"cc.TransitionFlipY:create(1, incoming)", 0.25f, {{480, 320, 0, 0, 255}, {480, 5, 0, 0, 0}}},
        {"cc.TransitionRotoZoom:create(1, incoming)", 0.25f, {{480, 320, 0, 0, 255}, {5, 5, 0, 0, 0}}},
        {"cc.TransitionShrinkGrow:create(1, incoming)", 0.5f, {{5, 5, 0, 0, 0}}},
        // The tiles fade: the bottom rows first (Up), the top rows first
        // (Down); the bottom left corner first (TR). Tiles half way are gone
        // at one end and whole at the other.
        {"cc.TransitionFadeUp:create(1, incoming)", 0.5f, {{480, 20, 255, 0, 0}, {480, 620, 0, 0, 255}}},
        {"cc.TransitionFadeDown:create(1, incoming)", 0.5f, {{480, 20, 0, 0, 255}, {480, 620, 255, 0, 0}}},
        {"cc.TransitionFadeTR:create(1, incoming)", 0.5f, {{20, 20, 255, 0, 0}, {940, 620, 0, 0, 255}}},
        {"cc.TransitionFadeBL:create(1, incoming)", 0.5f, {{20, 20, 0, 0, 255}, {940, 620, 255, 0, 0}}},
        // Just before the cut every tile but the last is off (the seeded order
        // leaves the one at the bottom left).
        {"cc.TransitionTurnOffTiles:create(1, incoming)", 0.999f, {{480, 320, 255, 0, 0}, {940, 620, 255, 0, 0}}},
        {"cc.TransitionTurnOffTiles:create(1, incoming)", 0.001f, {{480, 320, 0, 0, 255}, {20, 20, 0, 0, 255}}},
        {"cc.TransitionJumpZoom:create(1, incoming)", 0.125f, {{480, 320, 0, 0, 255}, {5, 5, 0, 0, 0}}},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::string(moment.transition) + " at " + std::to_string(moment.seconds));
        director()->getScheduler()->setTimeScale(1);
        ASSERT_EQ(run("out = cc.Scene:create(); out:addChild(cc.LayerColor:create({r = 0, g = 0, b = 255, a = 255}))"
                      "; cc.Director:getInstance():replaceScene(out)"),
                  "");
        director()->stepFrame(0);
        freezeAt(moment.transition, moment.seconds);
        for (const Moment::Pixel& p : moment.pixels) {
            EXPECT_TRUE(near(at(p.x, p.y), p.r, p.g, p.b)) << "at " << p.x << "," << p.y << ": " << text(at(p.x, p.y));
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
