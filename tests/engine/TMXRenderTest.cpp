#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/TMXTiledMap.h"
#include "engine/2d/TileMapAtlas.h"
#include "engine/2d/experimental/TMXTiledMap.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/RenderTarget.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace {

using test::TmxData;

constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kBlue = 0x0000ff;
constexpr uint32_t kWhite = 0xffffff;

// Maps drawn into a 64 x 64 framebuffer under Xvfb, read back at chosen pixels.
class TMXRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        target = &frame.target();
        target->clear(Color4F(0, 0, 0, 1));
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(dir.path());
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::getInstance()->getTextureCache()->removeAllTextures();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        Director::destroyInstance();
    }

    // A map of 16 x 16 tiles from a 32 x 32 image of red, green, blue and white tiles.
    std::string squareMap(const std::string& attributes, int width, int height, const std::vector<uint32_t>& gids) {
        dir.write("squares.png", test::cellsPng(32, 32, {kRed, kGreen, kBlue, kWhite}, 16));
        return test::tmxMap(attributes + " width=\"" + std::to_string(width) + "\" height=\"" +
                                std::to_string(height) + "\" tilewidth=\"16\" tileheight=\"16\"",
                            test::tmxTileset(1, "squares.png", 16, 16, 32, 32) +
                                test::tmxLayer("ground", width, height, gids, TmxData::Base64));
    }

    void draw(Node* node) {
        node->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
    }

    void expectColor(int x, int y, uint32_t rgb) {
        const Color4B p = target->pixel(x, y);
        EXPECT_NEAR(p.r, (rgb >> 16) & 0xff, 2) << x << "," << y;
        EXPECT_NEAR(p.g, (rgb >> 8) & 0xff, 2) << x << "," << y;
        EXPECT_NEAR(p.b, rgb & 0xff, 2) << x << "," << y;
    }

    test::OffscreenFrame frame{64, 64};
    test::RenderTarget* target = nullptr;
    test::TempDir dir;
    Renderer renderer;
    std::vector<std::string> searchPaths;
};

TEST_F(TMXRenderTest, TheTopLeftCellShowsItsTileAtTheTopLeft) {
    std::vector<uint32_t> gids(16, 2);
    gids[0] = 1;
    gids[15] = 3;
    TMXTiledMap* map = TMXTiledMap::createWithXML(squareMap("orientation=\"orthogonal\"", 4, 4, gids), dir.path());
    ASSERT_NE(map, nullptr);
    draw(map);
    expectColor(8, 56, kRed);     // row 0 is the top row
    expectColor(24, 56, kGreen);
    expectColor(56, 8, kBlue);    // the last cell, bottom right
    expectColor(8, 8, kGreen);
}

TEST_F(TMXRenderTest, AHalfOpaqueLayerShowsHalfItsColourOverBlack) {
    std::string text = squareMap("orientation=\"orthogonal\"", 4, 4, std::vector<uint32_t>(16, 1));
    text.replace(text.find("<layer name=\"ground\""), 21, "<layer name=\"ground\" opacity=\"0.5\"");
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, dir.path());
    ASSERT_NE(map, nullptr);
    draw(map);
    expectColor(32, 32, 0x800000);
}

TEST_F(TMXRenderTest, AFlippedTileIsMirrored) {
    // Tile 1 is red on its left half and blue on its right; tile 2 green.
    dir.write("halves.png", test::cellsPng(32, 16, {kRed, kBlue, kGreen, kGreen, kRed, kBlue, kGreen, kGreen}, 8));
    const std::string text = test::tmxMap(
        "orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"",
        test::tmxTileset(1, "halves.png", 16, 16, 32, 16) +
            test::tmxLayer("ground", 2, 1, {1, 1 | kTMXTileHorizontalFlag}, TmxData::Zlib));
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, dir.path());
    ASSERT_NE(map, nullptr);
    draw(map);
    expectColor(4, 8, kRed);
    expectColor(12, 8, kBlue);
    expectColor(20, 8, kBlue);  // mirrored: blue comes first
    expectColor(28, 8, kRed);
}

TEST_F(TMXRenderTest, IsometricCellsFormADiamond) {
    // Tiles of 32 x 16: tile 1 red, 2 green, 3 blue, 4 white.
    dir.write("iso.png", test::cellsPng(64, 32, {kRed, kRed, kGreen, kGreen, kBlue, kBlue, kWhite, kWhite}, 16));
    const std::string text = test::tmxMap(
        "orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"16\"",
        test::tmxTileset(1, "iso.png", 32, 16, 64, 32) + test::tmxLayer("ground", 2, 2, {1, 2, 4, 3}, TmxData::Csv));
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, dir.path());
    ASSERT_NE(map, nullptr);
    draw(map);
    expectColor(32, 28, kRed);    // (0, 0) at the top
    expectColor(56, 12, kGreen);  // (1, 0) to the right
    expectColor(6, 12, kWhite);   // (0, 1) to the left
    expectColor(32, 4, kBlue);    // (1, 1) at the bottom
    expectColor(4, 28, 0);        // the diamond's corner stays empty
}

TEST_F(TMXRenderTest, TheExperimentalLayerDrawsWhatTheViewReachesAfterScrolling) {
    // 8 x 8 cells of 16: the left half red, the right half blue.
    std::vector<uint32_t> gids(64);
    for (size_t i = 0; i < gids.size(); ++i) {
        gids[i] = i % 8 < 4 ? 1 : 3;
    }
    auto* map = experimental::TMXTiledMap::createWithXML(squareMap("orientation=\"orthogonal\"", 8, 8, gids),
                                                         dir.path());
    ASSERT_NE(map, nullptr);
    draw(map);
    expectColor(8, 8, kRed);
    expectColor(56, 56, kRed);
    map->setPosition(-64, -64);
    target->clear(Color4F(0, 0, 0, 1));
    draw(map);
    expectColor(8, 8, kBlue);
    expectColor(56, 56, kBlue);
    map->setPosition(-40, 0);
    target->clear(Color4F(0, 0, 0, 1));
    draw(map);
    expectColor(8, 8, kRed);
    expectColor(40, 8, kBlue);
}

TEST_F(TMXRenderTest, ATileMapAtlasShowsTheTilesItsMapImageNames) {
    // Tiles of 16: 0 red, 1 green, 2 blue, 3 white; the map: top row 1, 2, bottom row 3, empty.
    dir.write("squares.png", test::cellsPng(32, 32, {kRed, kGreen, kBlue, kWhite}, 16));
    dir.write("level.tga", test::tgaImage(2, 2, {0x010000, 0x020000, 0x030000, 0x000000}));
    TileMapAtlas* atlas = TileMapAtlas::create(dir.path() + "squares.png", dir.path() + "level.tga", 16, 16);
    ASSERT_NE(atlas, nullptr);
    atlas->setScale(2);
    atlas->setAnchorPoint(Vec2::ZERO);
    draw(atlas);
    expectColor(16, 48, kGreen);
    expectColor(48, 48, kBlue);
    expectColor(16, 16, kWhite);
    expectColor(48, 16, 0);
}

}  // namespace
}  // namespace duroz2d
