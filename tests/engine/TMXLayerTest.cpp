#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/TMXTileGrid.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/2d/experimental/TMXTiledMap.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace {

using test::TmxData;

// Maps of 8 x 8 tiles from a 16 x 16 image of four tiles, in a folder that
// is a resource root; no GL context.
class TMXLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(dir.path());
        dir.write("tiles.png", test::cellsPng(16, 16, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::getInstance()->getTextureCache()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        Director::destroyInstance();
    }

    std::string map(const std::string& attributes, const std::vector<uint32_t>& gids, int width = 3,
                    int height = 2) {
        return test::tmxMap(attributes + " width=\"" + std::to_string(width) + "\" height=\"" +
                                std::to_string(height) + "\"",
                            test::tmxTileset(1, "tiles.png", 8, 8, 16, 16) +
                                test::tmxLayer("ground", width, height, gids, TmxData::Csv));
    }
    TMXLayer* ccLayer(const std::vector<uint32_t>& gids) {
        ccMap = TMXTiledMap::createWithXML(map(kOrtho, gids), dir.path());
        return ccMap ? ccMap->getLayer("ground") : nullptr;
    }

    static constexpr const char* kOrtho = "orientation=\"orthogonal\" tilewidth=\"8\" tileheight=\"8\"";
    test::TempDir dir;
    test::LogCapture logs;
    std::vector<std::string> searchPaths;
    TMXTiledMap* ccMap = nullptr;
};

TEST_F(TMXLayerTest, CellsStandWhereTheMapEditorPutsThemInEachOrientation) {
    // Layers of 3 x 2 cells of 8 x 4.
    const std::string size = " tilewidth=\"8\" tileheight=\"4\"";
    const struct {
        std::string attributes;
        Vec2 cell;
        Vec2 position;
    } cases[] = {
        {"orientation=\"orthogonal\"", Vec2(1, 0), Vec2(8, 4)},
        {"orientation=\"orthogonal\"", Vec2(2, 1), Vec2(16, 0)},
        {"orientation=\"isometric\"", Vec2(1, 0), Vec2(12, 2)},
        {"orientation=\"isometric\"", Vec2(0, 1), Vec2(4, 2)},
        {"orientation=\"isometric\"", Vec2(2, 1), Vec2(12, -2)},
        {"orientation=\"staggered\" staggeraxis=\"y\" staggerindex=\"odd\"", Vec2(1, 1), Vec2(12, 0)},
        {"orientation=\"staggered\" staggeraxis=\"y\" staggerindex=\"odd\"", Vec2(1, 0), Vec2(8, 2)},
        {"orientation=\"staggered\" staggeraxis=\"y\" staggerindex=\"even\"", Vec2(1, 0), Vec2(12, 2)},
        {"orientation=\"hexagonal\" staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"2\"", Vec2(1, 0),
         Vec2(5, 6)},
        {"orientation=\"hexagonal\" staggeraxis=\"x\" staggerindex=\"even\" hexsidelength=\"2\"", Vec2(2, 1),
         Vec2(10, 0)},
        {"orientation=\"hexagonal\" staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"2\"", Vec2(1, 1),
         Vec2(12, 0)},
        {"orientation=\"hexagonal\" staggeraxis=\"y\" staggerindex=\"odd\" hexsidelength=\"2\"", Vec2(0, 0),
         Vec2(0, 3)},
    };
    for (const auto& c : cases) {
        const std::string text = map(c.attributes + size, {1, 1, 1, 1, 1, 1});
        TMXTiledMap* batchMap = TMXTiledMap::createWithXML(text, dir.path());
        experimental::TMXTiledMap* viewMap = experimental::TMXTiledMap::createWithXML(text, dir.path());
        ASSERT_NE(batchMap, nullptr) << c.attributes;
        ASSERT_NE(viewMap, nullptr) << c.attributes;
        EXPECT_EQ(batchMap->getLayer("ground")->getPositionAt(c.cell), c.position) << c.attributes << " " << c.cell.x;
        EXPECT_EQ(viewMap->getLayer("ground")->getPositionAt(c.cell), c.position) << c.attributes << " " << c.cell.x;
    }
}

TEST(TMXTileGrid, TheCellsInViewAreThoseWhoseTilesReachIntoIt) {
    // Each orientation's own walk against a test of every cell's tile rectangle.
    for (int orientation : {TMXOrientationOrtho, TMXOrientationIso, TMXOrientationStaggered}) {
        TMXTileGrid grid;
        grid.width = 7;
        grid.height = 5;
        grid.mapTileSize = Size(16, 8);
        grid.orientation = orientation;
        grid.tiles.assign(35, 1);
        const Size tile(16, 16);
        for (const Rect& view : {Rect(0, 0, 20, 20), Rect(30, 10, 17, 9), Rect(-50, -50, 40, 40),
                                 Rect(60, 25, 100, 100), Rect(5, 5, 1, 1)}) {
            std::vector<size_t> walked;
            grid.forEachCellIn(view, tile, [&](size_t i) { walked.push_back(i); });
            std::vector<size_t> reaching;
            for (size_t i = 0; i < grid.tiles.size(); ++i) {
                const Vec2 at = grid.positionAt(grid.coordinateOf(i));
                if (at.x <= view.getMaxX() && at.x + tile.width >= view.getMinX() && at.y <= view.getMaxY() &&
                    at.y + tile.height >= view.getMinY()) {
                    reaching.push_back(i);
                }
            }
            // The walk may take a few more cells, never fewer.
            for (size_t i : reaching) {
                EXPECT_NE(std::find(walked.begin(), walked.end(), i), walked.end())
                    << orientation << " cell " << i << " view " << view.origin.x << "," << view.origin.y;
            }
            EXPECT_LE(walked.size(), reaching.size() + 12) << orientation;
            EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end())) << orientation;
        }
    }
}

// Along x the cells of a row stand at two heights; the lower ones overlap
// the higher, so each row's higher cells are walked first.
TEST(TMXTileGrid, StaggeredAlongXARowsHigherCellsAreWalkedFirst) {
    for (int orientation : {TMXOrientationHex, TMXOrientationStaggered}) {
        for (int index : {TMXStaggerIndex_Odd, TMXStaggerIndex_Even}) {
            TMXTileGrid grid;
            grid.width = 5;
            grid.height = 3;
            grid.mapTileSize = Size(32, 32);
            grid.orientation = orientation;
            grid.hexSideLength = 16;
            grid.staggerAxis = TMXStaggerAxis_X;
            grid.staggerIndex = index;
            grid.tiles.assign(15, 1);
            std::vector<size_t> walked;
            grid.forEachCellIn(Rect(-1000, -1000, 3000, 3000), Size(32, 32), [&](size_t i) { walked.push_back(i); });
            ASSERT_EQ(walked.size(), 15u);
            for (size_t k = 0; k < walked.size(); ++k) {
                EXPECT_EQ(walked[k] / 5, k / 5) << "rows in turn";
                if (k % 5 != 0) {
                    const float before = grid.positionAt(grid.coordinateOf(walked[k - 1])).y;
                    EXPECT_GE(before, grid.positionAt(grid.coordinateOf(walked[k])).y) << orientation << index << k;
                }
            }
        }
    }
}

TEST_F(TMXLayerTest, EachTileIsOneQuadOfTheAtlasAndChangesMoveThem) {
    TMXLayer* layer = ccLayer({1, 0, 2, 3, 4, 0});
    ASSERT_NE(layer, nullptr);
    TextureAtlas* atlas = layer->getTextureAtlas();
    EXPECT_EQ(atlas->getTotalQuads(), 4);
    // Cell (2, 0), top right: x from 16, y from 8; its tile the second of the image.
    const V3F_C4B_T2F_Quad& topRight = atlas->getQuads()[1];
    EXPECT_EQ(topRight.bl.vertices, Vec3(16, 8, 0));
    EXPECT_EQ(topRight.tr.vertices, Vec3(24, 16, 0));
    EXPECT_FLOAT_EQ(topRight.tl.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(topRight.tl.texCoords.v, 0.0f);

    layer->setTileGID(2, Vec2(1, 0));
    EXPECT_EQ(atlas->getTotalQuads(), 5);
    EXPECT_EQ(atlas->getQuads()[1].bl.vertices, Vec3(8, 8, 0));
    layer->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(atlas->getTotalQuads(), 4);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(atlas->getQuads()[0].bl.vertices, Vec3(8, 8, 0));

    // A GID past the tileset's four tiles draws nothing.
    layer->setTileGID(9, Vec2(2, 1));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 1)), 9u);
    EXPECT_EQ(atlas->getTotalQuads(), 4);

    TMXTileFlags_ flags = static_cast<TMXTileFlags_>(0);
    layer->setTileGID(3, Vec2(2, 1), kTMXTileVerticalFlag);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 1), &flags), 3u);
    EXPECT_EQ(flags, kTMXTileVerticalFlag);
    EXPECT_EQ(atlas->getTotalQuads(), 5);

    logs.clear();
    layer->setTileGID(1, Vec2(3, 0));
    EXPECT_TRUE(logs.contains("(3, 0) is no cell of layer \"ground\""));

    // A wider layer keeps its GIDs and takes tiles in its new cells.
    layer->setLayerSize(Size(4, 2));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 0)), 2u);
    layer->setTileGID(1, Vec2(3, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 0)), 1u);
    EXPECT_EQ(atlas->getTotalQuads(), 6);
}

TEST_F(TMXLayerTest, SetTilesFillsTheCellsWithTheGIDsGivenAndEmptiesTheRest) {
    TMXLayer* layer = ccLayer({1, 1, 1, 1, 1, 1});
    ASSERT_NE(layer, nullptr);
    const uint32_t three[] = {2, 0, 3};
    layer->setTiles(three, 3);
    EXPECT_TRUE(logs.contains("3 GIDs for the 6 cells of layer \"ground\""));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 2u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 0)), 3u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 0u);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 2);
    const uint32_t all[] = {4, 4, 4, 4, 4, 4};
    layer->setTiles(all);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 6);
}

TEST_F(TMXLayerTest, FlipBitsMirrorAndTurnTheTexture) {
    TMXLayer* layer = ccLayer({1 | kTMXTileHorizontalFlag, 1 | kTMXTileVerticalFlag, 1 | kTMXTileDiagonalFlag,
                               1, 0, 0});
    ASSERT_NE(layer, nullptr);
    const V3F_C4B_T2F_Quad* quads = layer->getTextureAtlas()->getQuads();
    // Tile 1 spans u and v 0 to 0.5.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 0.5f);  // mirrored left to right
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 0.0f);  // upside down
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(quads[2].tr.texCoords.u, 0.0f);  // across the diagonal: top right shows bottom left
    EXPECT_FLOAT_EQ(quads[2].tr.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(quads[3].tr.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(quads[3].tr.texCoords.v, 0.0f);
}

TEST_F(TMXLayerTest, TileSpritesAreMadeOnceAndStandForTheirTiles) {
    TMXLayer* layer = ccLayer({1, 0, 2, 3, 4 | kTMXTileHorizontalFlag, 0});
    ASSERT_NE(layer, nullptr);
    Sprite* sprite = layer->getTileAt(Vec2(1, 1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 1)), sprite);
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getPosition(), Vec2(8, 0));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getTextureRect(), Rect(8, 8, 8, 8));
    EXPECT_EQ(layer->getTileAt(Vec2(1, 0)), nullptr);
    logs.clear();
    EXPECT_EQ(layer->getTileAt(Vec2(-1, 0)), nullptr);
    EXPECT_TRUE(logs.contains("is no cell of layer"));
    // A new GID turns the sprite; an emptied cell lets it go.
    layer->setTileGID(1, Vec2(1, 1));
    EXPECT_FALSE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 8));
    layer->removeTileAt(Vec2(1, 1));
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 1)), nullptr);
}

TEST_F(TMXLayerTest, MapsHoldTheirLayersInFileOrderAndFailWithoutTheirImages) {
    const std::string twoLayers = test::tmxMap(
        std::string(kOrtho) + " width=\"1\" height=\"1\"",
        "<properties><property name=\"name\" value=\"demo\"/></properties>" +
            test::tmxTileset(1, "tiles.png", 8, 8, 16, 16,
                             "", "<tile id=\"2\"><properties><property name=\"kind\" value=\"water\"/></properties>"
                                 "</tile>") +
            test::tmxLayer("below", 1, 1, {1}, TmxData::Xml) + test::tmxLayer("above", 1, 1, {2}, TmxData::Xml) +
            "<objectgroup name=\"spawns\"/>");
    TMXTiledMap* map = TMXTiledMap::createWithXML(twoLayers, dir.path());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayerNum(), 2);
    EXPECT_EQ(map->getChildren().at(0), map->getLayer("below"));
    EXPECT_EQ(map->getChildren().at(1), map->getLayer("above"));
    EXPECT_EQ(map->getLayer("missing"), nullptr);
    EXPECT_EQ(map->getProperty("name").asString(), "demo");
    EXPECT_EQ(map->getPropertiesForGID(3).asValueMap().at("kind").asString(), "water");
    EXPECT_EQ(map->getPropertiesForGID(1).getType(), Value::Type::NONE);
    EXPECT_NE(map->getObjectGroup("spawns"), nullptr);
    EXPECT_EQ(map->getContentSize(), Size(8, 8));

    std::string noImage = twoLayers;
    noImage.replace(noImage.find("tiles.png"), 9, "gone.png");
    logs.clear();
    EXPECT_EQ(TMXTiledMap::createWithXML(noImage, dir.path()), nullptr);
    EXPECT_EQ(experimental::TMXTiledMap::createWithXML(noImage, dir.path()), nullptr);
    EXPECT_TRUE(logs.contains("the tileset image"));
    EXPECT_TRUE(logs.contains("layer \"below\" cannot be drawn; the map is not made"));

    // A tileset of one image per tile.
    const std::string collection = test::tmxMap(
        std::string(kOrtho) + " width=\"1\" height=\"1\"",
        "<tileset firstgid=\"1\" name=\"props\" tilewidth=\"8\" tileheight=\"8\"><tile id=\"0\"><image "
        "source=\"tiles.png\" width=\"16\" height=\"16\"/></tile></tileset>" +
            test::tmxLayer("below", 1, 1, {1}, TmxData::Xml));
    logs.clear();
    EXPECT_EQ(TMXTiledMap::createWithXML(collection, dir.path()), nullptr);
    EXPECT_TRUE(logs.contains("TMXLayer: tileset \"props\" of layer \"below\" has no image of all its tiles; "
                              "tilesets of one image per tile are not read"));
}

TEST_F(TMXLayerTest, ABatchLayerKeepsNoMoreQuadsThanItsBudgetWhileTheViewLayerTakesThem) {
    const int side = 1700;  // 2.89 million tiles: more quads than 256 MiB hold
    ASSERT_GT(static_cast<ptrdiff_t>(side) * side, TMXLayer::kMaxQuads);
    const std::string text = test::tmxMap(
        std::string(kOrtho) + " width=\"1700\" height=\"1700\"",
        test::tmxTileset(1, "tiles.png", 8, 8, 16, 16) +
            test::tmxLayer("wide", side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 1),
                           TmxData::Zlib));
    EXPECT_EQ(TMXTiledMap::createWithXML(text, dir.path()), nullptr);
    EXPECT_TRUE(logs.contains("layer \"wide\" has 2890000 tiles, more than a batch holds"));
    experimental::TMXTiledMap* viewMap = experimental::TMXTiledMap::createWithXML(text, dir.path());
    ASSERT_NE(viewMap, nullptr);
    EXPECT_EQ(viewMap->getLayer("wide")->getTileGIDAt(Vec2(1699, 1699)), 1);
}

TEST_F(TMXLayerTest, TheExperimentalLayerGivesFlagsApartAndRebuildsOnlyWhenTheViewLeavesACell) {
    const std::string text = map(kOrtho, std::vector<uint32_t>(64 * 64, 2 | kTMXTileDiagonalFlag), 64, 64);
    experimental::TMXTiledMap* expMap = experimental::TMXTiledMap::createWithXML(text, dir.path());
    ASSERT_NE(expMap, nullptr);
    experimental::TMXLayer* layer = expMap->getLayer("ground");
    TMXTileFlags_ flags = static_cast<TMXTileFlags_>(0);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 3), &flags), 2);
    EXPECT_EQ(flags, kTMXTileDiagonalFlag);

    // A 64 x 64 pixel view over a 512 x 512 layer.
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1, 1, &projection);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    Renderer renderer;
    const auto drawAt = [&](float x) {
        Mat4 moved;
        Mat4::createTranslation(-x, 0, 0, &moved);
        layer->draw(&renderer, moved, 0);
        renderer.clean();
    };
    drawAt(0);
    EXPECT_EQ(layer->getQuadBuilds(), 1);
    drawAt(2);
    drawAt(6);
    EXPECT_EQ(layer->getQuadBuilds(), 1);
    drawAt(8);
    EXPECT_EQ(layer->getQuadBuilds(), 2);
    layer->setTileGID(1, Vec2(0, 0));
    drawAt(8);
    EXPECT_EQ(layer->getQuadBuilds(), 3);
}

}  // namespace
}  // namespace duroz2d
