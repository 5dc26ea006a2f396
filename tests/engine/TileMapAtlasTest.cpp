#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/TileMapAtlas.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace {

// A tile image of four 8 x 8 tiles (red, green, blue, white) and a 3 x 2
// map image whose red values pick them: top row 1, 0, 3; bottom row 2, 1, 0.
class TileMapAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        tiles = dir.write("tiles.png", test::cellsPng(16, 16, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
        tga = dir.write("level.tga", test::tgaImage(3, 2, {0x01000a, 0x000000, 0x03ff00, 0x020000, 0x010000, 0x000000}));
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::getInstance()->getTextureCache()->removeAllTextures();
        Director::destroyInstance();
    }

    test::TempDir dir;
    test::LogCapture logs;
    std::string tiles;
    std::string tga;
};

TEST_F(TileMapAtlasTest, CellsCountFromTheBottomLeftAndReadAsColours) {
    TileMapAtlas* atlas = TileMapAtlas::create(tiles, tga, 8, 8);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(24, 16));
    EXPECT_EQ(atlas->getTextureAtlas()->getTotalQuads(), 4);
    EXPECT_EQ(atlas->getQuadsToDraw(), 4);
    const struct {
        Vec2 at;
        Color3B colour;
    } cases[] = {
        {Vec2(0, 0), Color3B(2, 0, 0)},
        {Vec2(1, 0), Color3B(1, 0, 0)},
        {Vec2(0, 1), Color3B(1, 0, 10)},
        {Vec2(2, 1), Color3B(3, 255, 0)},
        {Vec2(1, 1), Color3B(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(atlas->getTileAt(c.at), c.colour) << c.at.x << "," << c.at.y;
    }
    // The bottom-left cell's quad shows tile 2 (blue: the bottom-left of the tile image).
    const V3F_C4B_T2F_Quad& first = atlas->getTextureAtlas()->getQuads()[0];
    EXPECT_EQ(first.bl.vertices, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(first.bl.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(first.bl.texCoords.v, 1.0f);
}

TEST_F(TileMapAtlasTest, SetTileWritesTheCellAndItsQuadAndOffTheMapNothing) {
    TileMapAtlas* atlas = TileMapAtlas::create(tiles, tga, 8, 8);
    ASSERT_NE(atlas, nullptr);
    atlas->setTile(Color3B(3, 0, 0), Vec2(1, 1));
    EXPECT_EQ(atlas->getTileAt(Vec2(1, 1)), Color3B(3, 0, 0));
    EXPECT_EQ(atlas->getQuadsToDraw(), 5);
    atlas->setTile(Color3B(0, 0, 0), Vec2(0, 0));
    EXPECT_EQ(atlas->getQuadsToDraw(), 4);
    atlas->setTile(Color3B(2, 0, 0), Vec2(0, 0));
    EXPECT_EQ(atlas->getQuadsToDraw(), 5);
    logs.clear();
    atlas->setTile(Color3B(1, 0, 0), Vec2(3, 0));
    EXPECT_TRUE(logs.contains("setTile at (3, 0) is off the 3 x 2 map"));
    EXPECT_EQ(atlas->getQuadsToDraw(), 5);
    EXPECT_EQ(atlas->getTileAt(Vec2(-1, 0)), Color3B(0, 0, 0));
    EXPECT_TRUE(logs.contains("getTileAt at (-1, 0) is off the 3 x 2 map"));
    atlas->releaseMap();
    EXPECT_EQ(atlas->getTileAt(Vec2(0, 0)), Color3B(0, 0, 0));
    EXPECT_TRUE(logs.contains("getTileAt after releaseMap finds no map"));
    EXPECT_EQ(atlas->getQuadsToDraw(), 5);
}

TEST_F(TileMapAtlasTest, AnyImageTheEngineReadsIsAMapAndMissingOnesGiveNothing) {
    test::PngSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.colorType = 2;  // RGB
    spec.samples = {1, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> png = test::encodePng(spec);
    const std::string map = dir.write("level.png", std::string(png.begin(), png.end()));
    TileMapAtlas* atlas = TileMapAtlas::create(tiles, map, 8, 8);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getQuadsToDraw(), 1);
    EXPECT_EQ(atlas->getTileAt(Vec2(0, 0)), Color3B(1, 0, 0));
    EXPECT_EQ(TileMapAtlas::create(tiles, dir.path() + "none.tga", 8, 8), nullptr);
    EXPECT_TRUE(logs.contains("the map image"));
    EXPECT_EQ(TileMapAtlas::create(dir.path() + "none.png", tga, 8, 8), nullptr);
    EXPECT_TRUE(logs.contains("gives no texture"));
}

}  // namespace
}  // namespace duroz2d
