// Scenes drawn camera by camera, set up from Lua, into a 64 x 64 frame
// buffer under Xvfb and read back at chosen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/Director.h"
#include "tests/bindings/cc/FrameBindingsFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace test {
namespace {

class CameraRender : public FrameBindingsFixture {
protected:
    void SetUp() override {
        FrameBindingsFixture::SetUp();
        if (!target) {
            return;
        }
        const std::vector<unsigned char> red = encodeSolidRgbaPng(8, 8, 255, 0, 0, 255);
        ASSERT_EQ(run("redImage = '" + dir.write("red.png", std::string(red.begin(), red.end())) + "'"), "");
        // A red sprite 20 x 20 at (5, 5) for the default camera; a green
        // layer 10 x 10 at (40, 40) for the cameras of flag 2 only.
        ASSERT_EQ(run(R"(
scene = cc.Scene:create()
sprite = cc.Sprite:create(redImage)
sprite:setAnchorPoint({x = 0, y = 0})
sprite:setScale(2.5)
sprite:setPosition(5, 5)
scene:addChild(sprite)
green = cc.LayerColor:create({r = 0, g = 255, b = 0, a = 255}, 10, 10)
green:setPosition(40, 40)
green:setCameraMask(2)
scene:addChild(green)
cc.Director:getInstance():runWithScene(scene)
)"),
                  "");
    }

    void expectPixel(int x, int y, const Color4B& want, const std::string& what) {
        const Color4B got = target->pixel(x, y);
        EXPECT_EQ(got.r, want.r) << what << " at " << x << "," << y;
        EXPECT_EQ(got.g, want.g) << what << " at " << x << "," << y;
        EXPECT_EQ(got.b, want.b) << what << " at " << x << "," << y;
    }

    TempDir dir;
};

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

TEST_F(CameraRender, TheDefaultCameraDrawsAsBeforeAndLeavesOtherFlagsOut) {
    director->stepFrame(0.0f);
    expectPixel(15, 15, kRed, "the sprite");
    expectPixel(26, 26, kBlack, "beyond the sprite");
    expectPixel(45, 45, kBlack, "the flag-2 layer, which no camera of flag 2 draws");
    EXPECT_EQ(eval("scene:getDefaultCamera():isViewProjectionUpdated() ~= nil"), "true");
}

// A perspective camera of flag 2, nearer the scene than the window's own
// view and on top: the layer shows at the pixel its projectGL gives, grown
// by the nearness; the default camera draws neither the layer nor into it.
TEST_F(CameraRender, ASecondCameraShowsItsNodesWhereItProjectsThem) {
    ASSERT_EQ(run(R"(
cam = cc.Camera:createPerspective(60, 1, 1, 1000)
cam:setCameraFlag(2)
cam:setDepth(1)
cam:setPosition3D({x = 32, y = 32, z = 40})
cam:lookAt({x = 32, y = 32, z = 0})
scene:addChild(cam)
middle = cam:projectGL({x = 45, y = 45, z = 0})
corner = cam:projectGL({x = 40, y = 40, z = 0})
)"),
              "");
    director->stepFrame(0.0f);
    const int x = static_cast<int>(std::lround(std::stod(eval("middle.x"))));
    const int y = static_cast<int>(std::lround(std::stod(eval("middle.y"))));
    const double cornerX = std::stod(eval("corner.x"));
    EXPECT_GT(x, 46);  // further out than the flat layer's middle
    EXPECT_GT(cornerX, 42.5);
    expectPixel(x, y, kGreen, "the layer through the second camera");
    expectPixel(42, 42, kBlack, "where the default camera would have drawn the layer");
    expectPixel(15, 15, kRed, "the default camera's sprite");
    EXPECT_EQ(eval("#scene:getChildren()"), "4");  // the default camera is a child as well
}

TEST_F(CameraRender, AColourBrushClearsAndADepthBrushLeavesTheFrame) {
    ASSERT_EQ(run(R"(
cam = cc.Camera:createOrthographic(64, 64, -1024, 1024)
cam:setCameraFlag(2)
cam:setDepth(1)
scene:addChild(cam)
cam:setBackgroundBrush(cc.CameraBackgroundBrush:createColorBrush({r = 0, g = 0, b = 1, a = 1}, 1))
)"),
              "");
    director->stepFrame(0.0f);
    expectPixel(15, 15, kBlue, "the colour brush over the default camera's sprite");
    expectPixel(45, 45, kGreen, "the layer drawn after the brush");
    ASSERT_EQ(run("cam:setBackgroundBrush(cc.CameraBackgroundBrush:createDepthBrush(1))"), "");
    director->stepFrame(0.0f);
    expectPixel(15, 15, kRed, "the sprite a depth brush leaves");
    expectPixel(45, 45, kGreen, "the layer");
    expectPixel(2, 60, kBlack, "the frame's own clear colour");
    // The default camera's own colour brush clears before anything is drawn.
    ASSERT_EQ(run("scene:getDefaultCamera():setBackgroundBrush(cc.CameraBackgroundBrush:createColorBrush("
                  "{r = 0, g = 0, b = 1, a = 1}, 1))"),
              "");
    director->stepFrame(0.0f);
    expectPixel(2, 60, kBlue, "the default camera's colour brush");
    expectPixel(15, 15, kRed, "the sprite over it");
}

// Two cameras over the same place: the one of the higher depth draws later.
TEST_F(CameraRender, TheHigherDepthDrawsOnTop) {
    ASSERT_EQ(run(R"(
cam = cc.Camera:createOrthographic(64, 64, -1024, 1024)
cam:setCameraFlag(2)
scene:addChild(cam)
over = cc.LayerColor:create({r = 0, g = 0, b = 255, a = 255}, 30, 30)
over:setPosition(2, 2)
over:setCameraMask(2)
scene:addChild(over)
)"),
              "");
    const struct {
        int depth;
        Color4B color;
        const char* what;
    } cases[] = {
        {1, kBlue, "the flag-2 camera above"},
        {-1, kRed, "the flag-2 camera below"},
        {2, kBlue, "the flag-2 camera above again"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("cam:setDepth(" + std::to_string(c.depth) + ")"), "");
        director->stepFrame(0.0f);
        expectPixel(15, 15, c.color, c.what);
    }
}

// A sky box of six coloured faces behind a perspective camera: looking down
// -z shows the -z face, turned to +x the +x face; the sky covers what the
// cameras before drew.
TEST_F(CameraRender, ASkyBoxBrushShowsTheFaceTheCameraLooksAt) {
    const unsigned char colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                         {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    std::string faces;
    for (int i = 0; i < 6; ++i) {
        const std::vector<unsigned char> png =
            encodeSolidRgbaPng(4, 4, colours[i][0], colours[i][1], colours[i][2], 255);
        faces += std::string(i ? ", " : "") + "'" +
                 dir.write("face" + std::to_string(i) + ".png", std::string(png.begin(), png.end())) + "'";
    }
    ASSERT_EQ(run("sky = cc.CameraBackgroundBrush:createSkyboxBrush(" + faces + ")"), "");
    ASSERT_EQ(run(R"(
cam = cc.Camera:createPerspective(60, 1, 1, 100)
cam:setCameraFlag(4)
cam:setDepth(1)
cam:setBackgroundBrush(sky)
scene:addChild(cam)
)"),
              "");
    EXPECT_EQ(eval("cam:isBrushValid()"), "true");
    director->stepFrame(0.0f);
    expectPixel(32, 32, Color4B(0, 255, 255, 255), "the -z face");
    expectPixel(15, 15, Color4B(0, 255, 255, 255), "the sky over the default camera's sprite");
    ASSERT_EQ(run("cam:lookAt({x = 1, y = 0, z = 0})"), "");
    director->stepFrame(0.0f);
    expectPixel(32, 32, kRed, "the +x face");
    // Inactive, the brush is not valid and draws nothing.
    ASSERT_EQ(run("sky:setActived(false)"), "");
    director->stepFrame(0.0f);
    expectPixel(15, 15, kRed, "the sprite again");
    expectPixel(32, 32, kBlack, "the frame's clear colour");
}

// With a GL context a shader is compiled at once: one that does not compile
// gives false or nil, and its log says why.
TEST_F(CameraRender, AShaderThatDoesNotCompileGivesFalseOrNilAndItsLog) {
    ASSERT_EQ(run("bad = cc.GLProgram:new()"), "");
    expectValues({
        {"bad:initWithByteArrays('void main() { nonsense }', 'void main() { gl_FragColor = vec4(1.0); }')", "false"},
        {"#bad:getVertexShaderLog() > 0", "true"},
        {"cc.GLProgram:createWithByteArrays('void main() { gl_Position = vec4(0.0); }', 'void main() { oops }')",
         "nil"},
        {"cc.GLProgram:createWithByteArrays('void main() { gl_Position = vec4(0.0); }', "
         "'void main() { gl_FragColor = vec4(1.0); }', '') ~= nil",
         "true"},
        {"cc.GLProgramState:getOrCreateWithShaders('none.vsh', 'none.fsh', '')", "nil"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
