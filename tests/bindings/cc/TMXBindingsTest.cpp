#include <gtest/gtest.h>

#include "engine/2d/TMXTiledMap.h"
#include "tests/bindings/cc/TMXBindingsFixture.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using TMXBindings = TMXBindingsFixture;

TEST_F(TMXBindings, MapInfoHasNoRefBaseWhileTheOtherRecordsDo) {
    expectValues({
        {"cc.TMXMapInfo:new().retain", "nil"},
        {"cc.TMXMapInfo:new().release", "nil"},
        {"tolua.iskindof(cc.TMXMapInfo:new(), 'cc.Ref')", "false"},
        {"tolua.iskindof(cc.TMXLayerInfo:new(), 'cc.Ref')", "true"},
        {"tolua.iskindof(cc.TMXTilesetInfo:new(), 'cc.Ref')", "true"},
        {"tolua.iskindof(cc.TMXObjectGroup:new(), 'cc.Ref')", "true"},
        {"(function() local g = cc.TMXObjectGroup:new():retain() local n = g:getReferenceCount() g:release() "
         "return n end)()",
         "2"},
    });
    EXPECT_EQ(raised("cc.Ref.retain(cc.TMXMapInfo:new())"),
              "error in function 'lua_duroz2dx_Ref_retain'.\n     argument #1 is 'cc.TMXMapInfo'; 'cc.Ref' expected.\n");
}

TEST_F(TMXBindings, MapInfoReadsTheFileAndHandsItsRecordsOut) {
    ASSERT_EQ(run("info = cc.TMXMapInfo:create(mapFile)"), "");
    expectValues({
        {"cc.TMXMapInfo:create('missing.tmx')", "nil"},
        {"cc.TMXMapInfo:createWithXML('<map', '')", "nil"},
        {"info:getMapSize().width .. 'x' .. info:getTileSize().height", "3x8"},
        {"info:getOrientation()", "0"},
        {"#info:getLayers() .. tolua.type(info:getLayers()[1])", "1cc.TMXLayerInfo"},
        {"tolua.type(info:getTilesets()[1]) .. tolua.type(info:getObjectGroups()[1])",
         "cc.TMXTilesetInfocc.TMXObjectGroup"},
        {"info:getProperties().title", "first"},
        {"info:getTileProperties()['2'].solid", "yes"},
        {"info:getTMXFileName() == mapFile", "true"},
        {"info:getLayerAttribs()", "10"},
        {"info:getTilesets()[1]:getRectForGID(4).x", "8"},
        {"info:getObjectGroups()[1]:getObject('door').y", "9"},
        {"info:getObjectGroups()[1]:getProperty('kind')", "spawn"},
        {"info:initWithXML('<map/>', '')", "false"},
    });
}

TEST_F(TMXBindings, TilePropertiesComeBackKeyedByStringsAndGoInByIntegers) {
    ASSERT_EQ(run("info = cc.TMXMapInfo:create(mapFile) props = info:getTileProperties()"), "");
    EXPECT_EQ(eval("type(next(props))"), "string");
    ASSERT_EQ(run("props['9'] = {mark = 'x'} info:setTileProperties(props)"), "");
    auto* info = global<TMXMapInfo>("info");
    ASSERT_EQ(info->getTileProperties().count(9), 1u);
    EXPECT_EQ(info->getTileProperties()[2].asValueMap().at("solid").asString(), "yes");
}

TEST_F(TMXBindings, RecordArraysSkipWhatIsNoObjectAndRefuseWhatIsNoTable) {
    ASSERT_EQ(run("info = cc.TMXMapInfo:new() l = cc.TMXLayerInfo:new()"), "");
    ASSERT_EQ(run("info:setLayers({l, 5, 'x', cc.TMXTilesetInfo:new(), l})"), "");
    EXPECT_EQ(eval("#info:getLayers()"), "2");
    ASSERT_EQ(run("info:setTilesets({cc.TMXTilesetInfo:new(), true}) info:setObjectGroups({})"), "");
    EXPECT_EQ(eval("#info:getTilesets() .. #info:getObjectGroups()"), "10");
    logs.clear();
    expectRaised({
        {"info:setLayers(5)", "invalid arguments in function 'lua_duroz2dx_TMXMapInfo_setLayers'"},
        {"info:setTilesets('x')", "invalid arguments in function 'lua_duroz2dx_TMXMapInfo_setTilesets'"},
        {"info:setObjectGroups(nil)", "invalid arguments in function 'lua_duroz2dx_TMXMapInfo_setObjectGroups'"},
        {"cc.TMXObjectGroup:new():getProperty('a', 'b')",
         "cc.TMXObjectGroup:getProperty has wrong number of arguments: 2, was expecting 1 \n"},
    });
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(TMXBindings, RectsForNegativeGIDsUseTheirUnsignedForm) {
    ASSERT_EQ(run("info = cc.TMXMapInfo:create(mapFile) set = info:getTilesets()[1]"), "");
    const Rect expected = global<TMXMapInfo>("info")->getTilesets().at(0)->getRectForGID(0xffffffffu);
    EXPECT_GT(expected.origin.y, 1e9f);
    EXPECT_EQ(eval("set:getRectForGID(-1).x == " + std::to_string(expected.origin.x)), "true");
    EXPECT_EQ(eval("set:getRectForGID(-1).y == " + std::to_string(expected.origin.y)), "true");
}

TEST_F(TMXBindings, MapsGiveTheirLayersTilesAndObjects) {
    ASSERT_EQ(run("map = cc.TMXTiledMap:create(mapFile) layer = map:getLayer('ground')"), "");
    expectValues({
        {"cc.TMXTiledMap:create('missing.tmx')", "nil"},
        {"map:getLayer('sky')", "nil"},
        {"tolua.type(layer)", "cc.TMXLayer"},
        {"map:getLayerNum()", "1"},
        {"map:getProperty('title')", "first"},
        {"map:getResourceFile() == mapFile", "true"},
        {"tolua.type(layer:getTileAt({x = 0, y = 0}))", "cc.Sprite"},
        {"layer:getTileAt({x = 1, y = 0})", "nil"},
        {"layer:getTileAt({x = 0, y = 0}) == layer:getTileAt({x = 0, y = 0})", "true"},
        {"layer:getPositionAt({x = 2, y = 0}).y", "8"},
        {"layer:getLayerName() .. layer:getLayerSize().width", "ground3"},
        {"tolua.type(layer:getTileSet())", "cc.TMXTilesetInfo"},
        {"#map:getObjectGroups()", "1"},
        {"#map:setObjectGroups({map:getObjectGroup('things'), 7, 'x'}):getObjectGroups()", "1"},
        {"map:getObjectGroup('none')", "nil"},
    });
}

TEST_F(TMXBindings, SetTileGIDTriesItsTwoFormsAndCountsTheRest) {
    ASSERT_EQ(run("layer = cc.TMXTiledMap:create(mapFile):getLayer('ground')"), "");
    auto* layer = global<TMXLayer>("layer");
    ASSERT_EQ(run("layer:setTileGID(2, {x = 1, y = 0})"), "");
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 2u);
    ASSERT_EQ(run("layer:setTileGID(3, {x = 1, y = 0}, 0x40000000)"), "");
    TMXTileFlags_ flags = static_cast<TMXTileFlags_>(0);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 3u);
    EXPECT_EQ(flags, kTMXTileVerticalFlag);
    // -1 arrives as 0xffffffff: every flag bit on the largest number.
    ASSERT_EQ(run("layer:setTileGID(-1, {x = 2, y = 1})"), "");
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 1), &flags), 0x0fffffffu);
    EXPECT_EQ(flags, kTMXFlipedAll);
    expectRaised({
        {"layer:setTileGID(2, {x = 0, y = 0}, 'up')",
         "cc.TMXLayer:setTileGID has wrong number of arguments: 3, was expecting 2 \n"},
        {"layer:setTileGID(2, {x = 0, y = 0}, 0, 1)",
         "cc.TMXLayer:setTileGID has wrong number of arguments: 4, was expecting 2 \n"},
        {"layer:setTileGID(2)", "cc.TMXLayer:setTileGID has wrong number of arguments: 1, was expecting 2 \n"},
    });
}

TEST_F(TMXBindings, TileMapAtlasTilesAreColourTablesAndSetTileTakesTheColourFirst) {
    dir.write("level.tga", tgaImage(2, 1, {0x010203, 0x000000}));
    ASSERT_EQ(run("a = cc.TileMapAtlas:create('" + dir.path() + "tiles.png', '" + dir.path() +
                  "level.tga', 8, 8)"),
              "");
    expectValues({
        {"tolua.type(a) .. tostring(tolua.iskindof(a, 'cc.AtlasNode'))", "cc.TileMapAtlastrue"},
        {"(function() local c = a:getTileAt({x = 0, y = 0}) return c.r .. ',' .. c.g .. ',' .. c.b end)()",
         "1,2,3"},
        {"a:getTileAt({x = 5, y = 0}).r", "0"},
        {"a:setTile({r = 3, g = 0, b = 0}, {x = 1, y = 0}):getTileAt({x = 1, y = 0}).r", "3"},
        {"cc.TileMapAtlas:create('none.png', 'none.tga', 8, 8)", "nil"},
        {"cc.TileMapAtlas:new():initWithTileFile('none.png', 'none.tga', 8, 8)", "false"},
    });
    expectRaised({
        {"a:setTile({x = 1, y = 0})", "cc.TileMapAtlas:setTile has wrong number of arguments: 1, was expecting 2 \n"},
        {"a:setTile(5, {x = 1, y = 0})", "invalid arguments in function 'lua_duroz2dx_TileMapAtlas_setTile'"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
