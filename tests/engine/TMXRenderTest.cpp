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

TEST_F(TMXRenderTest, TheTransparentColourOfATilesetImageIsKeyedOut) {
    // Tiles of 16 from 4 x 4 cells of 4: tile 1 magenta round a red middle, tile 2 green.
    constexpr uint32_t kMagenta = 0xff00ff;
    const uint32_t M = kMagenta;
    const uint32_t G = kGreen;
    dir.write("keyed.png", test::cellsPng(32, 16, {M, M, M, M, G, G, G, G, M, kRed, kRed, M, G, G, G, G,
                                                   M, kRed, kRed, M, G, G, G, G, M, M, M, M, G, G, G, G}, 4));
    const std::string text = test::tmxMap(
        "orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\"",
        test::tmxTileset(1, "keyed.png\" trans=\"ff00ff", 16, 16, 32, 16) +
            test::tmxLayer("below", 2, 2, {2, 2, 2, 2}, TmxData::Csv) +
            test::tmxLayer("above", 2, 2, {1, 1, 1, 0}, TmxData::Csv));
    const auto expectKeyed = [&](Node* map) {
        ASSERT_NE(map, nullptr);
        target->clear(Color4F(0, 0, 0, 1));
        draw(map);
        expectColor(8, 24, kRed);    // the middle of the top-left tile
        expectColor(1, 30, kGreen);  // its magenta rim shows the layer below
        expectColor(17, 17, kGreen);
        expectColor(24, 8, kGreen);  // the empty cell
    };
    expectKeyed(TMXTiledMap::createWithXML(text, dir.path()));
    expectKeyed(experimental::TMXTiledMap::createWithXML(text, dir.path()));
}

TEST_F(TMXRenderTest, AnAnimatedTileShowsTheFirstFrameOfItsAnimation) {
    const std::string animation =
        "<tile id=\"0\"><animation><frame tileid=\"2\" duration=\"100\"/><frame tileid=\"1\" duration=\"100\"/>"
        "</animation></tile>";
    dir.write("squares.png", test::cellsPng(32, 32, {kRed, kGreen, kBlue, kWhite}, 16));
    const std::string text = test::tmxMap(
        "orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"",
        test::tmxTileset(1, "squares.png", 16, 16, 32, 32, "", animation) +
            test::tmxLayer("ground", 2, 1, {1, 2}, TmxData::Csv));
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, dir.path());
    ASSERT_NE(map, nullptr);
    draw(map);
    expectColor(8, 8, kBlue);  // tile 1 shows frame tile 3
    expectColor(24, 8, kGreen);
    // Its sprite shows the same, and its GID stays its own.
    TMXLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer->getTileAt(Vec2(0, 0)), nullptr);
    target->clear(Color4F(0, 0, 0, 1));
    draw(map);
    expectColor(8, 8, kBlue);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 1u);
}

// One hexagonal cell of a 32 x 32 tile in four quadrants (red, green over
// blue, white), with each of the 16 settings of the four flag bits: the
// colours at six points 10 pixels from the tile's middle, 15 degrees past
// each sixth of a turn clockwise from the right, as the map editor's own
// renderer draws them (mirrored first, then turned clockwise).
TEST_F(TMXRenderTest, HexagonalTilesAreMirroredThenTurnedBySixthsOfATurn) {
    dir.write("quads.png", test::cellsPng(32, 32, {kRed, kGreen, kBlue, kWhite}, 16));
    const uint32_t H = kTMXTileHorizontalFlag;
    const uint32_t V = kTMXTileVerticalFlag;
    const uint32_t D = kTMXTileDiagonalFlag;
    const uint32_t X = kTMXTileHexagonal120Flag;
    const struct {
        uint32_t flags;
        const char* colours;
    } cases[] = {
        {0, "WWBRRG"},         {X, "RGWWBR"},         {D, "GWWBRR"},         {D | X, "RRGWWB"},
        {V, "GGRBBW"},         {V | X, "BWGGRB"},     {V | D, "WGGRBB"},     {V | D | X, "BBWGGR"},
        {H, "BBWGGR"},         {H | X, "GRBBWG"},     {H | D, "RBBWGG"},     {H | D | X, "GGRBBW"},
        {H | V, "RRGWWB"},     {H | V | X, "WBRRGW"}, {H | V | D, "BRRGWW"}, {H | V | D | X, "WWBRRG"},
    };
    const int points[6][2] = {{25, 13}, {18, 6}, {8, 8}, {6, 18}, {13, 25}, {23, 23}};
    const auto expectColours = [&](Node* map, const char* colours, const std::string& where) {
        target->clear(Color4F(0, 0, 0, 1));
        draw(map);
        for (int i = 0; i < 6; ++i) {
            const char c = colours[i];
            const uint32_t rgb = c == 'R' ? kRed : c == 'G' ? kGreen : c == 'B' ? kBlue : kWhite;
            SCOPED_TRACE(where + " point " + std::to_string(i));
            expectColor(points[i][0], points[i][1], rgb);
        }
    };
    for (const auto& c : cases) {
        const std::string text = test::tmxMap(
            "orientation=\"hexagonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\" "
            "hexsidelength=\"16\" staggeraxis=\"y\" staggerindex=\"odd\"",
            test::tmxTileset(1, "quads.png", 32, 32, 32, 32) +
                test::tmxLayer("ground", 1, 1, {1 | c.flags}, TmxData::Base64));
        const std::string where = "flags " + std::to_string(c.flags >> 28);
        TMXTiledMap* map = TMXTiledMap::createWithXML(text, dir.path());
        ASSERT_NE(map, nullptr) << where;
        expectColours(map, c.colours, where);
        TMXTileFlags_ flags = static_cast<TMXTileFlags_>(0);
        TMXLayer* layer = map->getLayer("ground");
        EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0), &flags), 1u) << where;
        EXPECT_EQ(static_cast<uint32_t>(flags), c.flags) << where;
        // The tile's sprite stands for it on the same pixels.
        ASSERT_NE(layer->getTileAt(Vec2(0, 0)), nullptr) << where;
        expectColours(map, c.colours, where + " as a sprite");
        expectColours(experimental::TMXTiledMap::createWithXML(text, dir.path()), c.colours, where + " ccexp");
    }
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
