#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Director.h"
#include "engine/host/GLViewImpl.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

struct PolicyCase {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Rect viewPort;           // in frame pixels
    Size visibleSize;        // in design points
    Vec2 visibleOrigin;
    Size designAfter;        // the fixed policies give one side anew
};

class GLViewPolicyTest : public ::testing::TestWithParam<PolicyCase> {
protected:
    ~GLViewPolicyTest() override { Director::destroyInstance(); }
};

TEST_P(GLViewPolicyTest, MapsTheDesignResolutionOntoTheFrame) {
    const PolicyCase& c = GetParam();
    GLViewImpl* view = GLViewImpl::createHeadless("policy", Size(c.frameW, c.frameH));
    view->setDesignResolutionSize(c.designW, c.designH, c.policy);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
    const Rect& vp = view->getViewPortRect();
    EXPECT_FLOAT_EQ(vp.origin.x, c.viewPort.origin.x);
    EXPECT_FLOAT_EQ(vp.origin.y, c.viewPort.origin.y);
    EXPECT_FLOAT_EQ(vp.size.width, c.viewPort.size.width);
    EXPECT_FLOAT_EQ(vp.size.height, c.viewPort.size.height);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleSize.width);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visibleSize.height);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().x, c.visibleOrigin.x);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, c.visibleOrigin.y);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, c.designAfter.width);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, c.designAfter.height);
}

// The policy, then the design on the frame: SHOW_ALL_480x480_on_960x640.
std::string policyCaseName(const ::testing::TestParamInfo<PolicyCase>& info) {
    static const char* const kPolicies[] = {"EXACT_FIT", "NO_BORDER", "SHOW_ALL", "FIXED_HEIGHT", "FIXED_WIDTH"};
    const PolicyCase& c = info.param;
    auto side = [](float value) { return std::to_string(static_cast<int>(value)); };
    return std::string(kPolicies[static_cast<int>(c.policy)]) + "_" + side(c.designW) + "x" + side(c.designH) +
           "_on_" + side(c.frameW) + "x" + side(c.frameH);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, GLViewPolicyTest,
    ::testing::Values(
        // Same shape: every policy scales evenly and fills the frame.
        PolicyCase{960, 640, 480, 320, ResolutionPolicy::SHOW_ALL, 2, 2, Rect(0, 0, 960, 640), Size(480, 320),
                   Vec2(0, 0), Size(480, 320)},
        // A square design on a wide frame.
        PolicyCase{960, 640, 480, 480, ResolutionPolicy::EXACT_FIT, 2, 640.0f / 480, Rect(0, 0, 960, 640),
                   Size(480, 480), Vec2(0, 0), Size(480, 480)},
        PolicyCase{960, 640, 480, 480, ResolutionPolicy::NO_BORDER, 2, 2, Rect(0, -160, 960, 960), Size(480, 320),
                   Vec2(0, 80), Size(480, 480)},
        PolicyCase{960, 640, 480, 480, ResolutionPolicy::SHOW_ALL, 640.0f / 480, 640.0f / 480,
                   Rect(160, 0, 640, 640), Size(480, 480), Vec2(0, 0), Size(480, 480)},
        PolicyCase{960, 640, 480, 480, ResolutionPolicy::FIXED_HEIGHT, 640.0f / 480, 640.0f / 480,
                   Rect(0, 0, 960, 640), Size(720, 480), Vec2(0, 0), Size(720, 480)},
        PolicyCase{960, 640, 480, 480, ResolutionPolicy::FIXED_WIDTH, 2, 2, Rect(0, 0, 960, 640), Size(480, 320),
                   Vec2(0, 0), Size(480, 320)},
        // A frame whose side the design does not divide: the fixed side rounds up.
        PolicyCase{1000, 601, 500, 300, ResolutionPolicy::FIXED_WIDTH, 2, 2, Rect(0, -0.5f, 1000, 602),
                   Size(500, 301), Vec2(0, 0), Size(500, 301)}),
    policyCaseName);

class GLViewTest : public ::testing::Test {
protected:
    ~GLViewTest() override { Director::destroyInstance(); }
};

TEST_F(GLViewTest, RefusesSizesAndPoliciesThatMapNothing) {
    test::LogCapture logs;
    GLViewImpl* view = GLViewImpl::createHeadless("bad", Size(960, 640));
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
    view->setDesignResolutionSize(0, 320, ResolutionPolicy::SHOW_ALL);
    view->setDesignResolutionSize(480, 320, static_cast<ResolutionPolicy>(42));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(480, 320));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(GLViewImpl::createHeadless("empty", Size(0, 0)), nullptr);
}

TEST_F(GLViewTest, WithoutADesignSizeTheFrameIsTheDesign) {
    GLViewImpl* view = GLViewImpl::createHeadless("plain", Size(800, 600));
    Director::getInstance()->setOpenGLView(view);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 600));
    EXPECT_EQ(view->getVisibleSize(), Size(800, 600));
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(800, 600));
    view->setFrameSize(1024, 768);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1024, 768));
    EXPECT_FLOAT_EQ(view->getViewPortRect().size.width, 1024.0f);
}

TEST_F(GLViewTest, ANewFrameMapsTheDesignAgain) {
    GLViewImpl* view = GLViewImpl::createHeadless("resize", Size(960, 640));
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
    view->setFrameSize(480, 320);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
}

TEST_F(GLViewTest, ScissorIsKeptInPixelsAndReadInPoints) {
    GLViewImpl* view = GLViewImpl::createHeadless("scissor", Size(960, 640));
    view->setDesignResolutionSize(480, 480, ResolutionPolicy::SHOW_ALL);
    EXPECT_FALSE(view->isScissorEnabled());
    view->setScissorInPoints(10, 20, 30, 40);
    EXPECT_TRUE(view->isScissorEnabled());
    Rect rect = view->getScissorRect();
    EXPECT_FLOAT_EQ(rect.origin.x, 10);
    EXPECT_FLOAT_EQ(rect.origin.y, 20);
    EXPECT_FLOAT_EQ(rect.size.width, 30);
    EXPECT_FLOAT_EQ(rect.size.height, 40);
}

TEST_F(GLViewTest, AHeadlessViewHasNoWindowAndEnds) {
    GLViewImpl* view = GLViewImpl::createWithRect("plain", Rect(0, 0, 320, 200), 2.0f);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHeadless());
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 2.0f);
    EXPECT_EQ(view->getFrameSize(), Size(320, 200));
    EXPECT_FALSE(view->windowShouldClose());
    view->end();
    EXPECT_TRUE(view->windowShouldClose());
}

}  // namespace
}  // namespace duroz2d
