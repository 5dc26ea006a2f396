#include <gtest/gtest.h>

#include "engine/2d/Animation.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Director.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

class SpriteFrameBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("t = cc.Texture2D:new(); r = {x = 1, y = 2, width = 3, height = 4}"), "");
        ASSERT_EQ(run("f = cc.SpriteFrame:createWithTexture(t, r); g = cc.SpriteFrame:createWithTexture(t, r)"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        Director::destroyInstance();
    }
};

TEST_F(SpriteFrameBindings, FramesCarryTheirGeometry) {
    expectValues({
        {"tolua.type(f)", "cc.SpriteFrame"},
        {"f:getTexture() == t", "true"},
        {"f:getRect().x .. ' ' .. f:getRect().height", "1 4"},
        {"f:getOriginalSize().width", "3"},
        {"f:isRotated()", "false"},
        {"f:setRotated(true):isRotated()", "true"},
        {"f:setOffset({x = 5, y = 6}):getOffsetInPixels().y", "6"},
        {"f:setOriginalSizeInPixels({width = 7, height = 8}):getOriginalSize().height", "8"},
        {"f:hasAnchorPoint()", "false"},
        {"f:setAnchorPoint({x = 0.5, y = 1}):hasAnchorPoint()", "true"},
        {"f:getAnchorPoint().y", "1"},
        {"f:hasCenterRect()", "false"},
        {"f:setCenterRectInPixels({x = 1, y = 1, width = 1, height = 1}):hasCenterRect()", "true"},
        {"f:setRectInPixels({x = 9, y = 0, width = 1, height = 1}):getRect().x", "9"},
    });
}

TEST_F(SpriteFrameBindings, TheFiveArgumentFormsAreTriedFirst) {
    expectValues({
        {"cc.SpriteFrame:create('a.png', r, true, {x = 1, y = 1}, {width = 9, height = 9}):isRotated()", "true"},
        {"cc.SpriteFrame:create('a.png', r):getOriginalSize().width", "3"},
        {"cc.SpriteFrame:createWithTexture(t, r, true, {x = 0, y = 0}, {width = 1, height = 1}):isRotated()", "true"},
        {"f:initWithTexture(t, r)", "true"},
        {"f:initWithTextureFilename('b.png', r, false, {x = 0, y = 0}, {width = 1, height = 1})", "true"},
    });
    expectRaised({
        {"cc.SpriteFrame:create('a.png', r, true)", "cc.SpriteFrame:create has wrong number of arguments: 3, was expecting 2"},
        {"f:initWithTexture(t)", "cc.SpriteFrame:initWithTexture has wrong number of arguments: 1, was expecting 2 \n"},
        {"cc.SpriteFrame:new(1)", "cc.SpriteFrame:SpriteFrame has wrong number of arguments: 1, was expecting 0 \n"},
    });
    logs.clear();
    EXPECT_EQ(raised("cc.SpriteFrame:createWithTexture(t, 5)"),
              "cc.SpriteFrame:createWithTexture has wrong number of arguments: 2, was expecting 2");
    EXPECT_TRUE(logs.contains("argument #3 is 'number'; 'table' expected.")) << logs.lines().size();
}

TEST_F(SpriteFrameBindings, NilTexturesAndMissingObjectsComeBackAsNil) {
    expectValues({
        {"cc.SpriteFrame:new():getTexture()", "nil"},
        {"cc.AnimationFrame:new():getSpriteFrame()", "nil"},
        {"f:setTexture(nil):getTexture()", "nil"},
    });
    EXPECT_TRUE(logs.contains("Warning: cc.SpriteFrame:setTexture argument 2 is invalid native object(nullptr)"));
}

TEST_F(SpriteFrameBindings, ClonesAreNewObjectsOfTheirOwnType) {
    expectValues({
        {"tolua.type(f:clone())", "cc.SpriteFrame"},
        {"f:clone() ~= f", "true"},
        {"f:clone():getTexture() == t", "true"},
        {"tolua.type(cc.AnimationFrame:create(f, 2, {}):clone())", "cc.AnimationFrame"},
        {"tolua.type(cc.Animation:create():clone())", "cc.Animation"},
    });
}

TEST_F(SpriteFrameBindings, AnimationFramesKeepUnitsAndUserInfo) {
    ASSERT_EQ(run("af = cc.AnimationFrame:create(f, 2, {sound = 'step'})"), "");
    expectValues({
        {"af:getDelayUnits()", "2"},
        {"af:getSpriteFrame() == f", "true"},
        {"af:getUserInfo().sound", "step"},
        {"af:getUserInfo() ~= af:getUserInfo()", "true"},
        {"(function() af:getUserInfo().sound = 'x'; return af:getUserInfo().sound end)()", "step"},
        {"af:setUserInfo({}):getUserInfo().sound", "nil"},
        {"next(af:getUserInfo())", "nil"},
        {"af:setDelayUnits(0.5):getDelayUnits()", "0.5"},
        {"af:initWithSpriteFrame(g, 3, {a = 1})", "true"},
        {"af:getSpriteFrame() == g", "true"},
    });
    expectRaised({
        {"cc.AnimationFrame:create(f, 2)", "cc.AnimationFrame:create has wrong number of arguments: 2, was expecting 3\n "},
        {"af:initWithSpriteFrame(f, 'x', {})", "invalid arguments in function 'lua_duroz2dx_AnimationFrame_initWithSpriteFrame'"},
    });
}

TEST_F(SpriteFrameBindings, AnimationCreateTakesFramesWithADelayOrNothing) {
    ASSERT_EQ(run("frames = {cc.AnimationFrame:create(f, 1, {}), cc.AnimationFrame:create(g, 3, {})}"), "");
    expectValues({
        {"#cc.Animation:create():getFrames()", "0"},
        {"cc.Animation:create(frames, 0.5):getLoops()", "1"},
        {"cc.Animation:create(frames, 0.5):getDuration()", "2"},
        {"cc.Animation:create(frames, 0.5, 4):getLoops()", "4"},
        {"cc.Animation:create(frames, 0.5):getTotalDelayUnits()", "4"},
    });
    expectRaised({
        {"cc.Animation:create(frames)", "cc.Animation:create has wrong number of arguments: 1, was expecting 0"},
        {"cc.Animation:create(frames, 'slow')", "cc.Animation:create has wrong number of arguments: 2, was expecting 0"},
    });
}

TEST_F(SpriteFrameBindings, SpriteFrameListsDefaultTheirDelayAndLoops) {
    ASSERT_EQ(run("a = cc.Animation:new()"), "");
    expectValues({
        {"a:initWithSpriteFrames({f, g})", "true"},
        {"a:getDelayPerUnit() .. ' ' .. a:getLoops() .. ' ' .. #a:getFrames()", "0 1 2"},
        {"a:initWithSpriteFrames({f}, 0.25, 3) and a:getDuration() .. ' ' .. a:getLoops()", "0.25 3"},
        {"#cc.Animation:createWithSpriteFrames({f, 1, 'x', g}):getFrames()", "2"},
        {"#cc.Animation:createWithSpriteFrames({}):getFrames()", "0"},
        {"cc.Animation:createWithSpriteFrames({f}, 2):getLoops()", "1"},
        {"tolua.type(cc.Animation:createWithSpriteFrames({f}):getFrames()[1])", "cc.AnimationFrame"},
    });
    expectRaised({
        {"a:initWithSpriteFrames({f}, 'slow')", "invalid arguments in function 'lua_duroz2dx_Animation_initWithSpriteFrames'"},
        {"a:initWithSpriteFrames({f}, 1, 1, 1)", "cc.Animation:initWithSpriteFrames has wrong number of arguments: 4, was expecting 1 \n"},
        {"cc.Animation:createWithSpriteFrames({f}, 'slow')", "invalid arguments in function 'lua_duroz2dx_Animation_createWithSpriteFrames'"},
        {"cc.Animation:createWithSpriteFrames()", "cc.Animation:createWithSpriteFrames has wrong number of arguments: 0, was expecting 1\n "},
    });
}

TEST_F(SpriteFrameBindings, AnimationsCountUnitsAsFramesChange) {
    ASSERT_EQ(run("a = cc.Animation:create()"), "");
    expectValues({
        {"a:addSpriteFrame(f):getTotalDelayUnits()", "1"},
        {"a:addSpriteFrameWithTexture(t, r):getTotalDelayUnits()", "2"},
        {"a:setDelayPerUnit(0.5):getDuration()", "1"},
        {"a:setFrames({cc.AnimationFrame:create(f, 5, {})}):getTotalDelayUnits()", "5"},
        {"a:setLoops(2):getLoops()", "2"},
        {"a:setRestoreOriginalFrame(true):getRestoreOriginalFrame()", "true"},
        {"a:initWithAnimationFrames({cc.AnimationFrame:create(f, 2, {})}, 0.25, 3)", "true"},
        {"a:getDuration() .. ' ' .. a:getLoops()", "0.5 3"},
        {"a:init() and #a:getFrames()", "0"},
    });
    EXPECT_EQ(raised("a:initWithAnimationFrames({}, 'x', -1)"),
              "invalid arguments in function 'lua_duroz2dx_Animation_initWithAnimationFrames'");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
