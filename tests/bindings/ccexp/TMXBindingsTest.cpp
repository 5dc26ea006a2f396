#include <gtest/gtest.h>

#include "engine/2d/experimental/TMXTiledMap.h"
#include "bindings/ModuleRegistrars.h"
#include "tests/bindings/cc/TMXBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

class ExperimentalTMXBindings : public TMXBindingsFixture {
protected:
    void SetUp() override {
        TMXBindingsFixture::SetUp();
        ASSERT_EQ(run("map = ccexp.TMXTiledMap:create(mapFile) layer = map:getLayer('ground')"), "");
    }
};

TEST_F(ExperimentalTMXBindings, TheModuleHoldsBothClassesAndMapsHaveNoNew) {
    expectValues({
        {"type(ccexp.TMXTiledMap) .. type(ccexp.TMXLayer)", "tabletable"},
        // None of its own: a lookup may still find a base class's.
        {"rawget(ccexp.TMXTiledMap, 'new')", "nil"},
        {"tolua.type(ccexp.TMXLayer:new())", "ccexp.TMXLayer"},
        {"ccexp.TMXTiledMap:create('missing.tmx')", "nil"},
        {"tolua.type(map)", "ccexp.TMXTiledMap"},
        {"tolua.iskindof(map, 'cc.Node')", "true"},
        {"tolua.type(layer)", "ccexp.TMXLayer"},
        {"map:getLayer('sky')", "nil"},
        {"map:getPropertiesForGID(2).solid", "yes"},
        {"map:getPropertiesForGID(1)", "nil"},
        {"tolua.type(layer:getTileAt({x = 0, y = 0}))", "cc.Sprite"},
        {"layer:getTileAt({x = 1, y = 0})", "nil"},
        {"map:getObjectGroup('things'):getGroupName()", "things"},
    });
}

TEST_F(ExperimentalTMXBindings, GetTileGIDAtGivesTheGIDAndTheFlagsWhenAskedFor) {
    expectValues({
        {"select('#', layer:getTileGIDAt({x = 1, y = 1}))", "2"},
        {"table.concat({layer:getTileGIDAt({x = 1, y = 1})}, ' ')", "4 0"},
        // The flags come back as a signed 32-bit number.
        {"table.concat({layer:getTileGIDAt({x = 1, y = 1}, 0)}, ' ')", "4 -2147483648"},
        {"table.concat({layer:getTileGIDAt({x = 0, y = 0}, 99)}, ' ')", "1 0"},
        {"select('#', layer:getTileGIDAt(5))", "0"},
        {"select('#', layer:getTileGIDAt({x = 0, y = 0}, 'x'))", "0"},
    });
    expectRaised({
        {"layer:getTileGIDAt({}, 1, 2)", "ccexp.TMXLayer:getTileGIDAt has wrong number of arguments: 3, was expecting 1 \n"},
        {"layer.getTileGIDAt(5)", "error in function 'lua_duroz2dx_experimental_TMXLayer_getTileGIDAt'.\n"
                                  "     argument #1 is 'number'; 'ccexp.TMXLayer' expected.\n"},
        {"layer:setTileGID(2)", "ccexp.TMXLayer:setTileGID has wrong number of arguments: 1, was expecting 2 \n"},
        {"layer:setTileGID(2, {x = 0, y = 0}, {})",
         "ccexp.TMXLayer:setTileGID has wrong number of arguments: 3, was expecting 2 \n"},
    });
}

TEST_F(ExperimentalTMXBindings, SetTileGIDTakesSignedGIDsWithOrWithoutFlags) {
    auto* layer = global<experimental::TMXLayer>("layer");
    ASSERT_EQ(run("layer:setTileGID(2, {x = 1, y = 0}, 0x20000000)"), "");
    TMXTileFlags_ flags = static_cast<TMXTileFlags_>(0);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 2);
    EXPECT_EQ(flags, kTMXTileDiagonalFlag);
    ASSERT_EQ(run("layer:setTileGID(-2147483647, {x = 2, y = 1})"), "");
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 1), &flags), 1);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    // The hexagonal 120-degree bit is a flag too, in the GID or beside it.
    ASSERT_EQ(run("layer:setTileGID(0x10000003, {x = 0, y = 1})"), "");
    EXPECT_EQ(eval("table.concat({layer:getTileGIDAt({x = 0, y = 1}, 0)}, ' ')"), "3 268435456");
    ASSERT_EQ(run("layer:setTileGID(4, {x = 0, y = 1}, 0x30000000)"), "");
    EXPECT_EQ(eval("table.concat({layer:getTileGIDAt({x = 0, y = 1}, 0)}, ' ')"), "4 805306368");
    ASSERT_EQ(run("layer:removeTileAt({x = 0, y = 0})"), "");
    EXPECT_EQ(eval("layer:getTileGIDAt({x = 0, y = 0})"), "0");
}

TEST_F(ExperimentalTMXBindings, TheHandWrittenRegistrarLeavesAMissingClassAlone) {
    ASSERT_EQ(run("ccexp.TMXLayer = nil"), "");
    EXPECT_EQ(lua_duroz2dx_experimental_registerManual(nullptr), 0);
    EXPECT_EQ(lua_duroz2dx_experimental_registerManual(L), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
