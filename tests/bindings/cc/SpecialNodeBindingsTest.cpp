// The Lua faces of the special nodes: argument forms, the standard
// messages, and the refusals of hostile sizes and names.
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/ProtectedNode.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

class SpecialNodeBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        FileUtils::getInstance()->setWritablePath(dir.path());
        writeSolidPng(dir, "map.png", 32, 16, 255, 0, 0, 255);
        ASSERT_EQ(run("dir = '" + dir.path() + "'; map = dir .. 'map.png'"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        Director::destroyInstance();
    }

    TempDir dir;
};

TEST_F(SpecialNodeBindings, RenderTextureFormsAndMessages) {
    ASSERT_EQ(run("rt = cc.RenderTexture:create(8, 4)"), "");
    expectValues({
        {"tolua.type(rt)", "cc.RenderTexture"},
        {"rt:getContentSize().width .. 'x' .. rt:getContentSize().height", "8x4"},
        {"rt:endToLua() == rt", "true"},
        {"rt['end']", "nil"},
        {"rt:getClearColor() ~= rt:getClearColor()", "true"},
        {"tolua.type(rt:getSprite())", "cc.Sprite"},
        {"rt:beginWithClear(1, 0, 0, 1) == rt", "true"},
        {"rt:endToLua() == rt", "true"},
        // Without a GL context the image is transparent, of the size.
        {"(function() local i = rt:newImage(); return i:getWidth() .. 'x' .. i:getHeight() end)()", "8x4"},
        {"rt:newImage(false):getHeight()", "4"},
        // Sizes and names the engine refuses.
        {"cc.RenderTexture:create(0, 4)", "nil"},
        {"cc.RenderTexture:create(-1, 4)", "nil"},
        {"cc.RenderTexture:create(16385, 4)", "nil"},
        {"cc.RenderTexture:create(16384, 16384)", "nil"},
        {"cc.RenderTexture:create(2, 2, 2)  ~= nil", "true"},
        {"rt:saveToFile('plain.png')", "true"},
        {"rt:saveToFile('plain-rgb.png', false)", "true"},
        {"rt:saveToFile('fmt', 1)", "true"},
        {"rt:saveToFile('photo.jpeg')", "true"},
        {"rt:saveToFile('../out.png')", "false"},
        {"rt:saveToFile('a/../../out.png')", "false"},
        {"rt:saveToFile(dir .. 'abs.png')", "false"},
        {"rt:saveToFile('picture.bmp')", "false"},
        {"rt:saveToFile('tiff.png', 2)", "false"},
    });
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dir.path() + "plain.png"));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dir.path() + "fmt.png"));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dir.path() + "photo.jpeg"));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(dir.path() + "abs.png") &&
                 logs.count("abs.png") == 0);
    EXPECT_TRUE(logs.contains("RenderTexture::saveToFile: \"../out.png\" is refused"));
    EXPECT_TRUE(logs.contains("RenderTexture: a render texture of 0 x 4 is refused"));
    expectRaised({
        {"rt:saveToFile()", "cc.RenderTexture:saveToFile has wrong number of arguments: 0, was expecting 1 \n"},
        {"rt:saveToFile('a.png', 1, true, function() end)",
         "cc.RenderTexture:saveToFile has wrong number of arguments: 4, was expecting 1 \n"},
        {"rt:newImage(true, 1)", "cc.RenderTexture:newImage has wrong number of arguments: 2, was expecting 0 \n"},
        {"rt:beginWithClear(1, 2, 3, 4, 5, 6, 7)",
         "cc.RenderTexture:beginWithClear has wrong number of arguments: 7, was expecting 6 \n"},
        {"cc.RenderTexture:create(1)", "cc.RenderTexture:create has wrong number of arguments: 1, was expecting 2"},
        {"rt:setClearColor(1)", "invalid arguments in function 'lua_duroz2dx_RenderTexture_setClearColor'"},
    });
}

TEST_F(SpecialNodeBindings, AtlasNodesAndLabelAtlases) {
    expectValues({
        {"tolua.type(cc.LabelAtlas:_create())", "cc.LabelAtlas"},
        // No "create" of its own: the one found is a base's.
        {"rawget(getmetatable(cc.LabelAtlas), 'create')", "nil"},
        {"cc.LabelAtlas:_create('0123', map, 8, 8, 48):getString()", "0123"},
        {"cc.LabelAtlas:_create('01', map, 8, 8, 48):getContentSize().width", "16"},
        {"(function() local l = cc.LabelAtlas:_create('0', map, 8, 8, 48); return l:setString('abc') == l end)()",
         "true"},
        // Characters outside the eight cells draw no quad.
        {"cc.LabelAtlas:_create('0z7', map, 8, 8, 48):getQuadsToDraw()", "2"},
        {"tolua.type(cc.AtlasNode:create(map, 8, 8, 5))", "cc.AtlasNode"},
        {"cc.AtlasNode:create(map, 8, 8, 5):getQuadsToDraw()", "5"},
        {"(function() local a = cc.AtlasNode:create(map, 8, 8, 5); a:setQuadsToDraw(99); return a:getQuadsToDraw() end)()",
         "5"},
        {"(function() local a = cc.AtlasNode:create(map, 8, 8, 5); a:setQuadsToDraw(-3); return a:getQuadsToDraw() end)()",
         "0"},
        {"cc.AtlasNode:create(map, 8, 8, 5):getTextureAtlas()", "nil"},
        {"tolua.type(cc.AtlasNode:create(map, 8, 8, 5):getTexture())", "cc.Texture2D"},
        // Hostile tile sizes and quantities.
        {"cc.AtlasNode:create(map, 0, 8, 5)", "nil"},
        {"cc.AtlasNode:create(map, 8, -1, 5)", "nil"},
        {"cc.AtlasNode:create(map, 33, 8, 5)", "nil"},
        {"cc.AtlasNode:create(map, 8, 8, -1)", "nil"},
        {"cc.AtlasNode:create(map, 8, 8, 1048577)", "nil"},
        {"cc.LabelAtlas:_create('0', map, 0, 8, 48)", "nil"},
        {"cc.LabelAtlas:_create('0', dir .. 'missing.png', 8, 8, 48)", "nil"},
    });
    EXPECT_TRUE(logs.contains("AtlasNode: a tile of 0 x 8 does not fit the texture of 32 x 16"));
    EXPECT_TRUE(logs.contains("AtlasNode: a quantity of 1048577 is refused"));
    expectRaised({
        {"cc.LabelAtlas:_create('a')", "cc.LabelAtlas:create has wrong number of arguments: 1, was expecting 2"},
        {"cc.LabelAtlas:_create():initWithString('a', 'b', 1)",
         "cc.LabelAtlas:initWithString has wrong number of arguments: 3, was expecting 5 \n"},
        {"cc.AtlasNode:create(map, 8, 8)", "cc.AtlasNode:create has wrong number of arguments: 3, was expecting 4\n "},
        {"cc.AtlasNode:new():initWithTileFile(map, 'x', 8, 1)",
         "invalid arguments in function 'lua_duroz2dx_AtlasNode_initWithTileFile'"},
    });
}

TEST_F(SpecialNodeBindings, LabelAtlasConfigurationFiles) {
    const auto config = [&](const std::string& name, int version) {
        ValueMap dict;
        dict["version"] = Value(version);
        dict["textureFilename"] = Value("map.png");
        dict["itemWidth"] = Value(8);
        dict["itemHeight"] = Value(16);
        dict["firstChar"] = Value(65);
        writePlist(dir, name, dict);
    };
    config("good.plist", 1);
    config("later.plist", 2);
    expectValues({
        {"cc.LabelAtlas:_create('ABZ', dir .. 'good.plist'):getQuadsToDraw()", "2"},
        {"cc.LabelAtlas:_create('AB', dir .. 'good.plist'):getContentSize().height", "16"},
        {"cc.LabelAtlas:_create('AB', dir .. 'later.plist')", "nil"},
        {"cc.LabelAtlas:_create('AB', dir .. 'none.plist')", "nil"},
    });
    EXPECT_TRUE(logs.contains("only version 1 is read"));
}

TEST_F(SpecialNodeBindings, ProtectedGridAndParallaxNodes) {
    ASSERT_EQ(run("p = cc.ProtectedNode:create(); a = cc.Node:create(); b = cc.Node:create(); c = cc.Node:create()"),
              "");
    expectValues({
        {"p:addProtectedChild(a, 5) == p", "true"},
        {"a:getLocalZOrder()", "5"},
        {"(function() p:addProtectedChild(b); return b:getParent() == p end)()", "true"},
        {"(function() p:addProtectedChild(c, 2, 7); return p:getProtectedChildByTag(7) == c end)()", "true"},
        {"p:getProtectedChildByTag(99)", "nil"},
        {"#p:getChildren()", "0"},
        {"(function() p:removeProtectedChild(c); return c:getParent() end)()", "nil"},
        {"(function() p:removeProtectedChild(b, false); return b:getParent() end)()", "nil"},
        {"(function() p:addProtectedChild(nil); return 'ignored' end)()", "ignored"},
        {"(function() p:reorderProtectedChild(nil, 1); return 'ignored' end)()", "ignored"},
        {"tolua.type(cc.NodeGrid:create({x = 1, y = 2, width = 3}))", "cc.NodeGrid"},
        {"cc.NodeGrid:create({x = 1, y = 2, width = 3}):getGridRect().height", "0"},
        {"cc.NodeGrid:create():getGrid()", "nil"},
        {"(function() local px = cc.ParallaxNode:create(); local n = cc.Node:create(); px:setPosition(100, 10)"
         "; px:addChild(n, 1, {x = 0.5}, {x = 3, y = 4}); return n:getPositionX() .. ',' .. n:getPositionY() end)()",
         "-47,-6"},
    });
    EXPECT_TRUE(logs.contains("ProtectedNode::addProtectedChild: child must be non-null"));
    EXPECT_TRUE(logs.contains("ProtectedNode::reorderProtectedChild: child must be non-null"));
    expectRaised({
        {"p:addProtectedChild(a, 1, 2, 3)",
         "cc.ProtectedNode:addProtectedChild has wrong number of arguments: 4, was expecting 3 \n"},
        {"p:addProtectedChild(a, {})",
         "cc.ProtectedNode:addProtectedChild has wrong number of arguments: 2, was expecting 3 \n"},
        {"p:removeProtectedChild(3)", "invalid arguments in function 'lua_duroz2dx_ProtectedNode_removeProtectedChild'"},
        {"cc.ProtectedNode:create(1)", "cc.ProtectedNode:create has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.NodeGrid:create(1)", "cc.NodeGrid:create has wrong number of arguments: 1, was expecting 0"},
        {"cc.ParallaxNode:create():addChild(a)",
         "cc.ParallaxNode:addChild has wrong number of arguments: 1, was expecting 4 \n"},
        {"cc.ParallaxNode:create():removeAllChildrenWithCleanup()",
         "cc.ParallaxNode:removeAllChildrenWithCleanup has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

// Both lists enter and exit with the node and take its cascaded colour;
// disableCascadeColor gives both white.
TEST_F(SpecialNodeBindings, ProtectedChildrenFollowTheirNode) {
    ASSERT_EQ(run("p = cc.ProtectedNode:create(); a = cc.Node:create(); b = cc.Node:create()"
                  "; p:addChild(a); p:addProtectedChild(b); p:setCascadeColorEnabled(true)"
                  "; p:setColor({r = 100, g = 200, b = 50})"),
              "");
    expectValues({
        {"b:getDisplayedColor().r .. ',' .. a:getDisplayedColor().g", "100,200"},
        {"(function() p:disableCascadeColor(); return b:getDisplayedColor().r .. ',' .. a:getDisplayedColor().g end)()",
         "255,255"},
    });
}

TEST_F(SpecialNodeBindings, ClippingNodesFormsAndMessages) {
    ASSERT_EQ(run("clip = cc.ClippingNode:create(); sprite = cc.Sprite:new()"), "");
    expectValues({
        {"tolua.type(clip)", "cc.ClippingNode"},
        {"clip:getStencil()", "nil"},
        {"clip:getAlphaThreshold()", "1"},
        {"clip:isInverted()", "false"},
        {"clip:hasContent()", "false"},
        {"(function() clip:addChild(cc.Node:create()); return clip:hasContent() end)()", "true"},
        {"tolua.type(cc.ClippingNode:create(sprite):getStencil())", "cc.Sprite"},
        {"(function() clip:setStencil(nil); return clip:getStencil() end)()", "nil"},
        {"rawget(getmetatable(cc.ClippingNode), 'new')", "nil"},
        {"tolua.type(cc.ClippingRectangleNode:create())", "cc.ClippingRectangleNode"},
        {"cc.ClippingRectangleNode:create():isClippingEnabled()", "true"},
        {"cc.ClippingRectangleNode:create({x = 1, y = 2}):getClippingRegion().width", "0"},
        {"(function() local r = cc.ClippingRectangleNode:create({x = 1, y = 2, width = 3, height = 4})"
         "; local g = r:getClippingRegion(); g.x = 9; return r:getClippingRegion().x end)()",
         "1"},
    });
    EXPECT_TRUE(logs.contains("Warning: cc.ClippingNode:setStencil argument 2 is invalid native object(nullptr)"));
    expectRaised({
        {"cc.ClippingNode:create(1)", "cc.ClippingNode:create has wrong number of arguments: 1, was expecting 0"},
        {"cc.ClippingNode:create(sprite, sprite)",
         "cc.ClippingNode:create has wrong number of arguments: 2, was expecting 0"},
        {"clip:init()", "cc.ClippingNode:init has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.ClippingRectangleNode:create(1)",
         "cc.ClippingRectangleNode:create has wrong number of arguments: 1, was expecting 1"},
    });
}

TEST_F(SpecialNodeBindings, ProgressTimerFormsAndMessages) {
    ASSERT_EQ(run("timer = cc.ProgressTimer:create(cc.Sprite:new())"), "");
    expectValues({
        {"tolua.type(timer)", "cc.ProgressTimer"},
        {"timer:getType()", "0"},
        {"tolua.type(timer:getSprite())", "cc.Sprite"},
        {"cc.ProgressTimer:new():getSprite()", "nil"},
        {"(function() timer:setMidpoint({x = 0.25}); return timer:getMidpoint().y end)()", "0"},
        {"timer:getMidpoint() ~= timer:getMidpoint()", "true"},
        {"timer:getBarChangeRate() ~= timer:getBarChangeRate()", "true"},
        {"(function() timer:setPercentage('50'); return timer:getPercentage() end)()", "50"},
        {"(function() timer:setPercentage(150); return timer:getPercentage() end)()", "100"},
        {"(function() timer:setPercentage(-5); return timer:getPercentage() end)()", "0"},
        {"(function() timer:setType(7); return timer:getType() end)()", "7"},
    });
    expectRaised({
        {"cc.ProgressTimer:create()", "cc.ProgressTimer:create has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.ProgressTimer:create(1)", "invalid arguments in function 'lua_duroz2dx_ProgressTimer_create'"},
        {"timer:setPercentage({})", "invalid arguments in function 'lua_duroz2dx_ProgressTimer_setPercentage'"},
        {"timer:initWithSprite()",
         "cc.ProgressTimer:initWithSprite has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

TEST_F(SpecialNodeBindings, MotionStreakFormsAndMessages) {
    ASSERT_EQ(run("white = {r = 255, g = 255, b = 255}; tex = cc.Director:getInstance():getTextureCache():addImage(map)"),
              "");
    expectValues({
        {"tolua.type(cc.MotionStreak:create(1, 2, 3, white, tex))", "cc.MotionStreak"},
        {"tolua.type(cc.MotionStreak:create(1, 2, 3, white, map))", "cc.MotionStreak"},
        {"cc.MotionStreak:create(1, 2, 3, white, tex):getTexture() == tex", "true"},
        {"cc.MotionStreak:create(1, 2, 3, white, nil):getTexture()", "nil"},
        {"tolua.type(cc.MotionStreak3D:create(1, 2, 3, white, tex))", "cc.MotionStreak3D"},
        {"cc.MotionStreak3D:create(1, 2, 3, white, tex):getSweepAxis().z", "1"},
        {"(function() local s = cc.MotionStreak3D:create(1, 2, 3, white, tex); return s:getSweepAxis() ~= s:getSweepAxis() end)()",
         "true"},
        {"cc.MotionStreak:create(1, 2, 3, white, tex):getStroke()", "3"},
        {"(function() local s = cc.MotionStreak:create(1, 2, 3, white, tex); local a = s:isStartingPositionInitialized()"
         "; s:setPosition(5, 6); return tostring(a) .. ' ' .. tostring(s:isStartingPositionInitialized()) end)()",
         "false true"},
        // Hostile fades: none, or one needing more than 65536 points.
        {"cc.MotionStreak:create(0, 2, 3, white, tex)", "nil"},
        {"cc.MotionStreak:create(1200, 2, 3, white, tex)", "nil"},
        {"cc.MotionStreak3D:create(-1, 2, 3, white, tex)", "nil"},
    });
    EXPECT_TRUE(logs.contains("MotionStreak: a fade of 1200 is refused"));
    expectRaised({
        {"cc.MotionStreak:create(1, 2, 3, white)",
         "cc.MotionStreak:create has wrong number of arguments: 4, was expecting 5"},
        {"cc.MotionStreak:create(1, 2, 3, 4, tex)",
         "cc.MotionStreak:create has wrong number of arguments: 5, was expecting 5"},
        {"cc.MotionStreak:new():initWithFade(1, 2, 3)",
         "cc.MotionStreak:initWithFade has wrong number of arguments: 3, was expecting 5 \n"},
        {"cc.MotionStreak3D:create(1, 2, 3, white, tex):setBlendFunc(1, 2)",
         "cc.MotionStreak3D:setBlendFunc has wrong number of arguments: 2, was expecting 1 \n"},
    });
}

TEST_F(SpecialNodeBindings, ProtectedChildrenEnterAndExitWithTheirNode) {
    ProtectedNode* node = ProtectedNode::create();
    Node* part = Node::create();
    node->addProtectedChild(part);
    node->onEnter();
    EXPECT_TRUE(part->isRunning());
    Node* late = Node::create();
    node->addProtectedChild(late);
    EXPECT_TRUE(late->isRunning());
    node->onExit();
    EXPECT_FALSE(part->isRunning());
    // A protected child that leaves its parent leaves the protected list.
    part->removeFromParent();
    EXPECT_EQ(node->getProtectedChildByTag(part->getTag()), late);
    EXPECT_EQ(part->getParent(), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
