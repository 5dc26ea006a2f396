#include <gtest/gtest.h>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/Director.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

class SpriteBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("t = cc.Texture2D:new(); r = {x = 0, y = 0, width = 4, height = 2}"), "");
        ASSERT_EQ(run("s = cc.Sprite:createWithTexture(t, r); f = cc.SpriteFrame:createWithTexture(t, r)"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        Director::destroyInstance();
    }
};

TEST_F(SpriteBindings, ObjectListsComeBeforeStringLists) {
    expectValues({
        {"s:setSpriteFrame(f):getSpriteFrame() == f", "true"},
        {"s:setTexture(t):getTexture() == t", "true"},
        {"s:getBatchNode()", "nil"},
        {"s:isTextureRectRotated()", "false"},
        {"cc.Sprite:createWithTexture(t, r, true):isTextureRectRotated()", "true"},
        {"cc.Sprite:createWithTexture(t, r, nil):isTextureRectRotated()", "false"},
        {"cc.Sprite:new():getTexture()", "nil"},
        {"s:setBlendFunc({src = 1, dst = 771}):getBlendFunc().dst", "771"},
    });
    logs.clear();
    // A string list reads a string: no frame of that name, the sprite keeps its own.
    EXPECT_EQ(eval("s:setSpriteFrame('missing'):getSpriteFrame() == f"), "true");
    EXPECT_TRUE(logs.contains("no sprite frame named \"missing\""));
}

TEST_F(SpriteBindings, ConversionFailuresOfOverloadsAreWrongCounts) {
    expectRaised({
        {"s:setSpriteFrame(t)", "cc.Sprite:setSpriteFrame has wrong number of arguments: 1, was expecting 1 \n"},
        {"s:setTextureRect(r, true)", "cc.Sprite:setTextureRect has wrong number of arguments: 2, was expecting 1 \n"},
        {"s:setTextureRect(r, 5, {width = 1, height = 1})",
         "cc.Sprite:setTextureRect has wrong number of arguments: 3, was expecting 1 \n"},
        {"s:initWithTexture(t, r, true, 1)",
         "cc.Sprite:initWithTexture has wrong number of arguments: 4, was expecting 3 \n"},
        {"cc.Sprite:createWithTexture(t, r, 5)",
         "cc.Sprite:createWithTexture has wrong number of arguments: 3, was expecting 1"},
        {"cc.Sprite:createWithSpriteFrame()",
         "cc.Sprite:createWithSpriteFrame has wrong number of arguments: 0, was expecting 1\n "},
        {"s:setBlendFunc(3)", "invalid arguments in function 'lua_duroz2dx_Sprite_setBlendFunc'"},
        {"s:setTextureAtlas(t)", "invalid arguments in function 'lua_duroz2dx_Sprite_setTextureAtlas'"},
        {"cc.Sprite.new()", "cc.Sprite:Sprite has wrong number of arguments: -1, was expecting 0 \n"},
    });
    EXPECT_TRUE(logs.contains("setTextureRect"));
}

TEST_F(SpriteBindings, InitWithTextureReachesEachEngineForm) {
    expectValues({
        {"cc.Sprite:new():initWithTexture(t)", "true"},
        {"cc.Sprite:new():initWithTexture(nil)", "false"},
        {"(function() local n = cc.Sprite:new() n:initWithTexture(t, r, true) return n:isTextureRectRotated() end)()",
         "true"},
        {"s:setTextureAtlas(nil):getTextureAtlas()", "nil"},
    });
}

TEST_F(SpriteBindings, SpritesJoinABatchOfTheirTexture) {
    ASSERT_EQ(run("b = cc.SpriteBatchNode:createWithTexture(t) b:addChild(s) o = cc.Sprite:createWithTexture(t, r)"),
              "");
    ASSERT_EQ(run("b:addChild(o) b:addChild(cc.Node:create()) b:addChild(cc.Sprite:new())"), "");
    auto* batch = global<SpriteBatchNode>("b");
    EXPECT_EQ(batch->getChildrenCount(), 2);
    EXPECT_TRUE(logs.contains("only sprites can be its children"));
    EXPECT_TRUE(logs.contains("a sprite of another texture cannot join it"));
    expectValues({
        {"s:getBatchNode() == b", "true"},
        {"s:getAtlasIndex() .. ' ' .. o:getAtlasIndex()", "0 1"},
        {"b:getTexture() == t", "true"},
        // No registrar enters "cc.TextureAtlas": an existing atlas reaches scripts as nil.
        {"b:getTextureAtlas()", "nil"},
        {"b:atlasIndexForChild(cc.Sprite:new(), 0)", "2"},
        {"b:removeSpriteFromAtlas(s) == b", "true"},
        {"s:getBatchNode()", "nil"},
        {"o:getAtlasIndex()", "0"},
        {"b:addSpriteWithoutQuad(cc.Sprite:createWithTexture(t), 0, 5) == b", "true"},
        {"b:addSpriteWithoutQuad(nil, 0, 5)", "nil"},
    });
}

TEST_F(SpriteBindings, BatchCapacitiesDefaultTo29) {
    ASSERT_EQ(run("b = cc.SpriteBatchNode:createWithTexture(t) c = cc.SpriteBatchNode:createWithTexture(t, 100)"), "");
    EXPECT_EQ(global<SpriteBatchNode>("b")->getTextureAtlas()->getCapacity(), 29);
    EXPECT_EQ(global<SpriteBatchNode>("c")->getTextureAtlas()->getCapacity(), 100);
    expectRaised({
        {"cc.SpriteBatchNode:create('a.png', 'many')",
         "invalid arguments in function 'lua_duroz2dx_SpriteBatchNode_create'"},
        {"cc.SpriteBatchNode:create()",
         "cc.SpriteBatchNode:create has wrong number of arguments: 0, was expecting 1\n "},
        {"b:removeChildAtIndex(3)",
         "cc.SpriteBatchNode:removeChildAtIndex has wrong number of arguments: 1, was expecting 2 \n"},
        {"b:appendChild(cc.Node:create())", "invalid arguments in function 'lua_duroz2dx_SpriteBatchNode_appendChild'"},
        {"b:setTextureAtlas(t)", "invalid arguments in function 'lua_duroz2dx_SpriteBatchNode_setTextureAtlas'"},
    });
}

TEST_F(SpriteBindings, LayerCreatorsPickTheirFormByCount) {
    expectValues({
        {"cc.LayerColor:create({r = 1, g = 2, b = 3, a = 4}):getOpacity()", "4"},
        {"cc.LayerColor:create({r = 1, g = 2, b = 3, a = 4}, 10, 20):getContentSize().height", "20"},
        {"tolua.type(cc.LayerColor:create())", "cc.LayerColor"},
        {"tolua.type(cc.LayerGradient:create())", "cc.LayerGradient"},
        {"cc.LayerGradient:create({r = 9, g = 0, b = 0, a = 255}, {r = 0, g = 0, b = 7, a = 255}, {x = 1, y = 0})"
         ":getVector().x",
         "1"},
        {"cc.LayerGradient:new():setStartOpacity(300):getStartOpacity()", "44"},
        {"cc.LayerGradient:new():setEndOpacity(255.9):getEndOpacity()", "255"},
        {"cc.Layer:new():getChildrenCount()", "0"},
    });
    expectRaised({
        {"cc.LayerColor:create({}, {})", "cc.LayerColor:create has wrong number of arguments: 2, was expecting 1"},
        {"cc.LayerGradient:new():initWithColor({}, {}, 5)",
         "cc.LayerGradient:initWithColor has wrong number of arguments: 3, was expecting 2 \n"},
        {"cc.LayerGradient:create(1)", "cc.LayerGradient:create has wrong number of arguments: 1, was expecting 3"},
        {"cc.LayerColor:new(1)", "cc.LayerColor:LayerColor has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.Layer:create(1)", "cc.Layer:create has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.LayerMultiplex:new():initWithArray(3)",
         "invalid arguments in function 'lua_duroz2dx_LayerMultiplex_initWithArray'"},
    });
}

TEST_F(SpriteBindings, MultiplexShowsOneLayerAndNeverAReleasedOne) {
    ASSERT_EQ(run("a = cc.Layer:create() z = cc.Layer:create() m = cc.LayerMultiplex:new()"), "");
    ASSERT_EQ(run("m:initWithArray({a}) m:addLayer(z) m:addLayer(nil)"), "");
    auto* multiplex = global<LayerMultiplex>("m");
    EXPECT_EQ(multiplex->getLayers().size(), 2);
    EXPECT_EQ(eval("m:switchTo(1):getChildren()[1] == z"), "true");
    EXPECT_EQ(eval("m:switchToAndReleaseMe(0):getChildren()[1] == a"), "true");
    EXPECT_EQ(eval("m:switchTo(1):getChildren()[1] == a"), "true");
    EXPECT_EQ(eval("cc.LayerMultiplex:new():initWithArray({})"), "true");
    // Entries of a layers table that are no layers are left out.
    ASSERT_EQ(run("n = cc.LayerMultiplex:new() n:initWithArray({cc.Node:create(), 'two', z})"), "");
    ASSERT_EQ(global<LayerMultiplex>("n")->getLayers().size(), 1);
    EXPECT_EQ(global<LayerMultiplex>("n")->getLayers().at(0), global<Layer>("z"));
}

TEST_F(SpriteBindings, DrawNodesTakeTheirDefaultWidthAndShapes) {
    ASSERT_EQ(run("d = cc.DrawNode:create() w = cc.DrawNode:new(5) c = {r = 1, g = 0, b = 0, a = 1}"), "");
    expectValues({
        {"d:getLineWidth()", "2"},
        {"cc.DrawNode:new():getLineWidth()", "2"},
        {"w:getLineWidth()", "5"},
        {"d:drawRect({x = 0, y = 0}, {x = 1, y = 1}, c) == d", "true"},
        {"d:drawSolidCircle({x = 0}, 3, 0, 8, 2, 1, c) == d", "true"},
        {"d:setBlendFunc({src = 1}):getBlendFunc().dst", "0"},
    });
    auto* node = global<DrawNode>("d");
    EXPECT_EQ(node->getLineVertexCount(), 8U);
    EXPECT_EQ(node->getTriangleVertexCount(), 18U);
    expectRaised({
        {"d:drawRect(1, 2, 3, 4)", "cc.DrawNode:drawRect has wrong number of arguments: 4, was expecting 3 \n"},
        {"d:drawRect({}, {}, {}, {}, 5)", "cc.DrawNode:drawRect has wrong number of arguments: 5, was expecting 3 \n"},
        {"d:drawCircle({}, 1, 0, 8, true, 1, c)",
         "cc.DrawNode:drawCircle has wrong number of arguments: 7, was expecting 8 \n"},
        {"d:drawSolidCircle({}, 1, 0, 8, 1, c)",
         "cc.DrawNode:drawSolidCircle has wrong number of arguments: 6, was expecting 7 \n"},
        {"cc.DrawNode:create(1, 2)", "cc.DrawNode:create has wrong number of arguments: 2, was expecting 0\n "},
        {"cc.DrawNode:create('wide')", "invalid arguments in function 'lua_duroz2dx_DrawNode_create'"},
        {"cc.DrawNode:new('wide')", "invalid arguments in function 'lua_duroz2dx_DrawNode_constructor'"},
        {"d:onDraw({1, 2}, 0)", "invalid arguments in function 'lua_duroz2dx_DrawNode_onDraw'"},
        {"d:onDrawGLLine(7, 0)", "invalid arguments in function 'lua_duroz2dx_DrawNode_onDrawGLLine'"},
    });
    EXPECT_EQ(eval("d:onDrawGLPoint({1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}, 0) == d"), "true");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
