// The special nodes drawn by a script into a framebuffer on an off-screen
// GL context (scripts/special_nodes.lua), and the images a render texture
// gives back: newImage and the files it saved, the right way up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/math/Mat4.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/OffscreenGLContext.h"

namespace duroz2d {
namespace test {
namespace {

const std::string kData = std::string(DUROZ_TEST_DATA_DIR);

int renderFrame(lua_State*) {
    Director::getInstance()->getRenderer()->render();
    return 0;
}

// 16 x 16: red and green cells on top, blue and white below, 8 x 8 each.
std::string writeCharMap(const TempDir& dir) {
    PngSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.colorType = 6;  // RGBA
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int cell = (y / 8) * 2 + x / 8;
            const unsigned char rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            spec.samples.insert(spec.samples.end(), {rgb[cell][0], rgb[cell][1], rgb[cell][2], 255});
        }
    }
    std::vector<unsigned char> png = encodePng(spec);
    return dir.write("charmap.png", std::string(png.begin(), png.end()));
}

// The RGBA bytes of the pixel at (x, y) counted from the top left.
std::vector<int> at(const Image& image, int x, int y) {
    const int bytes = image.hasAlpha() ? 4 : 3;
    const unsigned char* p = image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * size_t(bytes);
    return {p[0], p[1], p[2], bytes == 4 ? p[3] : 255};
}

class SpecialNodeDrawingTest : public CcBindingsFixture {
protected:
    void SetUp() override {
        if (!context.available()) {
            GTEST_SKIP() << "no GL context on this display";
        }
        CcBindingsFixture::SetUp();
        FileUtils::getInstance()->setWritablePath(dir.path());
        ASSERT_EQ(run("package.path = '" + kData + "/gl/scripts/?.lua;' .. package.path"), "");
        ASSERT_EQ(run("charmap = '" + writeCharMap(dir) + "'"), "");
        lua_register(L, "render", renderFrame);
        Mat4 projection;
        Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1024, 1024, &projection);
        Director* director = Director::getInstance();
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
        director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    }

    void TearDown() override {
        if (!context.available()) {
            return;
        }
        CcBindingsFixture::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    OffscreenGLContext context;
    TempDir dir;
};

TEST_F(SpecialNodeDrawingTest, EachNodeKindDrawsWhereItBelongs) {
    ASSERT_EQ(eval("dofile('" + kData + "/cc/scripts/special_nodes.lua')"), "ok");

    // The render texture held red in its bottom-left quarter, blue elsewhere:
    // images list the top row first.
    Image* image = global<Image>("img");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 16);
    EXPECT_EQ(at(*image, 2, 14), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(*image, 2, 2), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(*image, 12, 14), (std::vector<int>{0, 0, 255, 255}));

    for (const char* name : {"special-rgba.png", "special-rgb.png"}) {
        SCOPED_TRACE(name);
        Image saved;
        ASSERT_TRUE(saved.initWithImageFile(dir.path() + name));
        EXPECT_EQ(saved.hasAlpha(), std::string(name) == "special-rgba.png");
        EXPECT_EQ(at(saved, 2, 14), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(at(saved, 12, 2), (std::vector<int>{0, 0, 255, 255}));
    }
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(dir.path() + "../special.png"));
}

// Node grids drawn through flat grids, and the grid effects frozen at
// chosen times (scripts/grid_effects.lua).
TEST_F(SpecialNodeDrawingTest, NodeGridsDrawThroughTheirGrids) {
    ASSERT_EQ(eval("dofile('" + kData + "/cc/scripts/grid_effects.lua')"), "ok");
}

// Every function of a render texture from Lua, read back from what it drew
// (scripts/render_texture.lua); newImage flips its rows unless told not to.
TEST_F(SpecialNodeDrawingTest, ARenderTexturesFunctionsShowInWhatItDraws) {
    ASSERT_EQ(eval("dofile('" + kData + "/cc/scripts/render_texture.lua')"), "ok");
    Image* flipped = global<Image>("flipped");
    Image* unflipped = global<Image>("unflipped");
    ASSERT_NE(flipped, nullptr);
    ASSERT_NE(unflipped, nullptr);
    // Red in the bottom-left 2 x 2 corner, blue elsewhere.
    EXPECT_EQ(at(*flipped, 0, 3), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(*flipped, 0, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(*unflipped, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(*unflipped, 0, 3), (std::vector<int>{0, 0, 255, 255}));
}

// Motion streaks' functions from Lua, read back from the strip they draw
// (scripts/motion_streaks.lua).
TEST_F(SpecialNodeDrawingTest, MotionStreaksDrawTheStripTheirHeadLeaves) {
    EXPECT_EQ(eval("dofile('" + kData + "/cc/scripts/motion_streaks.lua')"), "ok");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
