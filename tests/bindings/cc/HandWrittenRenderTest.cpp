#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Director.h"
#include "engine/platform/Image.h"
#include "tests/bindings/cc/FrameBindingsFixture.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

// Shapes and blend forms set from Lua, drawn into a 64 x 64 framebuffer
// under Xvfb and read back at chosen pixels.
class HandWrittenRender : public FrameBindingsFixture {};

// A red triangle bottom left; a blue square with a green border top right; a
// white point of size 6; a yellow layer blended (0, 1), which draws nothing,
// beside a magenta one blended {src = 1, dst = 0}.
const char* const kScene = R"(
local scene = cc.Scene:create()
local dn = cc.DrawNode:create()
dn:drawSolidPoly({{x = 0, y = 0}, {x = 30, y = 0}, {x = 0, y = 30}}, 3, {r = 1, g = 0, b = 0, a = 1})
dn:drawPolygon({{x = 40, y = 40}, {x = 60, y = 40}, {x = 60, y = 60}, {x = 40, y = 60}}, 4,
               {r = 0, g = 0, b = 1, a = 1}, 2, {r = 0, g = 1, b = 0, a = 1})
dn:drawPoints({{x = 50, y = 10}}, 1, 6, {r = 1, g = 1, b = 1, a = 1})
scene:addChild(dn)
local hidden = cc.LayerColor:create({r = 255, g = 255, b = 0, a = 255}, 10, 10)
hidden:setPosition(2, 48)
hidden:setBlendFunc(0, 1)
scene:addChild(hidden)
local shown = cc.LayerColor:create({r = 255, g = 0, b = 255, a = 255}, 10, 10)
shown:setPosition(20, 48)
shown:setBlendFunc({src = 1, dst = 0})
scene:addChild(shown)
cc.Director:getInstance():runWithScene(scene)
)";

struct Expected {
    int x, y;
    Color4B color;
};

const Expected kPixels[] = {
    {5, 5, Color4B(255, 0, 0, 255)},     // inside the triangle
    {25, 25, Color4B(0, 0, 0, 255)},     // beyond its long edge
    {50, 50, Color4B(0, 0, 255, 255)},   // the square's fill
    {50, 40, Color4B(0, 255, 0, 255)},   // its border
    {50, 10, Color4B(255, 255, 255, 255)},  // the point
    {50, 20, Color4B(0, 0, 0, 255)},     // past the point's size
    {6, 52, Color4B(0, 0, 0, 255)},      // the layer blended (0, 1)
    {24, 52, Color4B(255, 0, 255, 255)},  // the layer blended {1, 0}
};

void expectColor(const Color4B& got, const Color4B& want, const std::string& where) {
    EXPECT_EQ(got.r, want.r) << where;
    EXPECT_EQ(got.g, want.g) << where;
    EXPECT_EQ(got.b, want.b) << where;
}

TEST_F(HandWrittenRender, ShapesAndBlendFormsShowAtTheirPixels) {
    ASSERT_EQ(run(kScene), "");
    director->stepFrame(0.0f);
    for (const Expected& e : kPixels) {
        expectColor(target->pixel(e.x, e.y), e.color, std::to_string(e.x) + "," + std::to_string(e.y));
    }
}

// The PNG holds the same pixels, its top row first.
TEST_F(HandWrittenRender, TheScreenshotShowsTheSamePixelsTopRowFirst) {
    TempDir dir;
    const std::string file = dir.path() + "shot.png";
    ASSERT_EQ(run(kScene), "");
    ASSERT_EQ(run("calls = 0; cc.utils:captureScreen(function(ok, path) calls = calls + 1; shot = {ok, path} end, '" +
                  file + "')"),
              "");
    EXPECT_EQ(eval("calls"), "0");
    director->stepFrame(0.0f);
    director->stepFrame(0.0f);
    EXPECT_EQ(eval("calls"), "1");
    EXPECT_EQ(eval("shot[1]"), "true");
    EXPECT_EQ(eval("shot[2]"), file);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(file));
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 64);
    const int channels = image->hasAlpha() ? 4 : 3;
    for (const Expected& e : kPixels) {
        const unsigned char* p = image->getData() + ((63 - e.y) * 64 + e.x) * channels;
        expectColor(Color4B(p[0], p[1], p[2], 255), e.color, "png " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    image->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
