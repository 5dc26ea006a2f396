#include <gtest/gtest.h>

#include "tests/bindings/ccs/StudioBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using TimelineBindings = StudioBindingsFixture;

TEST_F(TimelineBindings, FramesReachLuaAsTheirOwnKind) {
    ASSERT_EQ(run("event = ccs.EventFrame:create() event:setEvent('hit') copy = event:clone()"), "");
    expectValues({
        {"tolua.type(event)", "ccs.EventFrame"},
        {"tolua.type(copy)", "ccs.EventFrame"},
        {"copy:getEvent()", "hit"},
        {"tolua.type(ccs.RotationSkewFrame:new():clone())", "ccs.RotationSkewFrame"},
        // Through the bases: the skew functions, then those of ccs.Frame.
        {"ccs.RotationSkewFrame:create():setSkewX(3):getSkewX()", "3"},
        {"ccs.RotationSkewFrame:create():setFrameIndex(4):getFrameIndex()", "4"},
        {"rawget(ccs.Frame, 'new')", "nil"},
        {"rawget(ccs.Frame, 'create')", "nil"},
    });
}

TEST_F(TimelineBindings, FrameValuesKeepTheReadersLimits) {
    expectValues({
        {"ccs.AlphaFrame:create():setAlpha(256):getAlpha()", "0"},
        {"ccs.AlphaFrame:create():setAlpha(300):getAlpha()", "44"},
        {"ccs.AlphaFrame:create():setAlpha(-1):getAlpha()", "255"},
        {"ccs.PositionFrame:create():setPosition({x = 5}):getPosition().y", "0"},
        {"ccs.PositionFrame:create():setPosition({x = 5}):getX()", "5"},
        {"#ccs.ScaleFrame:create():setEasingParams({}):getEasingParams()", "0"},
        {"table.concat(ccs.ScaleFrame:create():setEasingParams({1, 2.5}):getEasingParams(), ',')", "1,2.5"},
        {"ccs.ColorFrame:create():setColor({r = 300, g = 2}):getColor().r", "44"},
        {"ccs.BlendFuncFrame:create():setBlendFunc({src = 1, dst = 0}):getBlendFunc().dst", "0"},
        {"ccs.ScaleFrame:create():setScale(2):getScaleY()", "2"},
        {"ccs.Frame.getTweenType(ccs.ScaleFrame:create():setTweenType(-1))", "-1"},
        {"ccs.EventFrame:create():isEnterWhenPassed()", "true"},
        {"ccs.VisibleFrame:create():isEnterWhenPassed()", "false"},
        {"ccs.InnerActionFrame:create():setInnerActionType(2):getInnerActionType()", "2"},
    });
    expectRaised({
        {"ccs.ScaleFrame:create():getNode(1)", "ccs.Frame:getNode has wrong number of arguments: 1, was expecting 0 \n"},
        {"ccs.VisibleFrame.create()", "error in function 'lua_duroz2dx_studio_VisibleFrame_create'.\n"
                                      "     argument #1 is '[no object]'; 'ccs.VisibleFrame' expected.\n"},
        {"ccs.VisibleFrame:create(1)", "ccs.VisibleFrame:create has wrong number of arguments: 1, was expecting 0\n "},
        {"ccs.VisibleFrame:new(1)", "ccs.VisibleFrame:VisibleFrame has wrong number of arguments: 1, was expecting 0 \n"},
        {"ccs.RotationFrame:create():setRotation('x')",
         "invalid arguments in function 'lua_duroz2dx_studio_RotationFrame_setRotation'"},
    });
}

TEST_F(TimelineBindings, ApplySetsTheNodesPropertyTowardTheNextFrame) {
    ASSERT_EQ(run("node = cc.Node:create()\n"
                  "a = ccs.PositionFrame:create():setPosition({x = 10, y = 0})\n"
                  "a:setNode(node):apply(0)"),
              "");
    expectValues({{"node:getPositionX()", "10"}});
    // Entered with a next frame through a track: halfway is halfway.
    ASSERT_EQ(run("b = ccs.PositionFrame:create():setPosition({x = 30, y = 20}):setFrameIndex(10)\n"
                  "t = ccs.Timeline:create():setNode(node):addFrame(a):addFrame(b)\n"
                  "t:gotoFrame(5)"),
              "");
    expectValues({{"node:getPositionX() .. ',' .. node:getPositionY()", "20,10"}});
    ASSERT_EQ(run("t:gotoFrame(12)"), "");
    expectValues({{"node:getPositionX()", "30"}});
}

TEST_F(TimelineBindings, TimelinesHoldTheirFramesAndTags) {
    ASSERT_EQ(run("t = ccs.Timeline:new() f = ccs.AlphaFrame:create() g = ccs.ZOrderFrame:create()"), "");
    expectValues({
        {"#t:getFrames()", "0"},
        {"#t:addFrame(f):insertFrame(g, 0):getFrames()", "2"},
        {"tolua.type(t:getFrames()[1])", "ccs.ZOrderFrame"},
        {"rawequal(f:getTimeline(), t)", "true"},
        {"#t:removeFrame(g):getFrames()", "1"},
        {"t:setActionTag(9):clone():getActionTag()", "9"},
        {"tolua.type(t:clone():getFrames()[1])", "ccs.AlphaFrame"},
        {"t:setNode(nil):getNode()", "nil"},
        {"ccs.ActionTimelineData:create(4):getActionTag()", "4"},
        {"ccs.ActionTimelineData:new():init(3)", "true"},
    });
    expectRaised({
        {"t:setNode(1)", "invalid arguments in function 'lua_duroz2dx_studio_Timeline_setNode'"},
        {"t:insertFrame(f, 'x')", "invalid arguments in function 'lua_duroz2dx_studio_Timeline_insertFrame'"},
        {"ccs.ActionTimelineData:create('x')",
         "invalid arguments in function 'lua_duroz2dx_studio_ActionTimelineData_create'"},
        {"ccs.ActionTimelineData:create(1, 2)",
         "ccs.ActionTimelineData:create has wrong number of arguments: 2, was expecting 1\n "},
        {"ccs.Timeline.new()", "ccs.Timeline:Timeline has wrong number of arguments: -1, was expecting 0 \n"},
    });
}

TEST_F(TimelineBindings, TheCacheIsReachedOnlyThroughGetInstance) {
    ASSERT_EQ(run("cache = ccs.ActionTimelineCache:getInstance()"), "");
    expectValues({
        {"tolua.type(cache)", "ccs.ActionTimelineCache"},
        {"rawequal(cache, ccs.ActionTimelineCache:getInstance())", "true"},
        {"cache.retain", "nil"},
        {"rawequal(cache:purge():init():removeAction('x'), cache)", "true"},
        {"cache:createActionFromJson('missing.json')", "nil"},
        {"cache:createActionWithFlatBuffersFile('a.csb')", "nil"},
    });
    expectRaised({
        {"ccs.ActionTimelineCache:createActionFromJson('x')",
         "error in function 'lua_duroz2dx_studio_ActionTimelineCache_createActionFromJson'.\n"
         "     argument #1 is 'class ccs.ActionTimelineCache'; 'ccs.ActionTimelineCache' expected.\n"},
        {"cache:createActionFromContent('x')",
         "ccs.ActionTimelineCache:createActionFromContent has wrong number of arguments: 1, was expecting 2 \n"},
        {"ccs.ActionTimelineCache:createAction()",
         "ccs.ActionTimelineCache:createAction has wrong number of arguments: 0, was expecting 1\n "},
        {"ccs.ActionTimelineCache:getInstance(1)",
         "ccs.ActionTimelineCache:getInstance has wrong number of arguments: 1, was expecting 0\n "},
        {"ccs.ActionTimelineCache.getInstance()",
         "error in function 'lua_duroz2dx_studio_ActionTimelineCache_getInstance'.\n"
         "     argument #1 is '[no object]'; 'ccs.ActionTimelineCache' expected.\n"},
    });
    // Its end leaves no proxy pointing at the freed cache.
    ASSERT_EQ(run("ccs.ActionTimelineCache:destroyInstance()"), "");
    expectRaised({{"cache:purge()", "invalid 'cobj' in function 'lua_duroz2dx_studio_ActionTimelineCache_purge'"}});
    expectValues({{"tolua.type(ccs.ActionTimelineCache:getInstance():purge())", "ccs.ActionTimelineCache"}});
}

TEST_F(TimelineBindings, ActionTimelineFormsAndCallbackStubs) {
    ASSERT_EQ(run("tl = ccs.ActionTimeline:create():setDuration(60) called = false\n"
                  "f = function() called = true end"),
              "");
    expectValues({
        {"tl:gotoFrameAndPlay(0):isPlaying()", "true"},
        {"tl:gotoFrameAndPlay(0, true):getEndFrame()", "60"},
        {"tl:gotoFrameAndPlay(5, 40, true):getEndFrame()", "40"},
        {"tl:gotoFrameAndPlay(0, 60, 30, true):getCurrentFrame()", "30"},
        {"tl:gotoFrameAndPause(12):isPlaying()", "false"},
        {"rawequal(tl:setLastFrameCallFunc(f), tl)", "true"},
        {"rawequal(tl:setAnimationEndCallFunc('walk', 5), tl)", "true"},
        {"#tl:getTimelines()", "0"},
        {"tl.isAnimationInfoExists", "nil"},
        {"tl:addAnimationInfo({name = 'walk', startIndex = 2.9}):IsAnimationInfoExists('walk')", "true"},
        {"tl:getAnimationInfo('walk').startIndex", "2"},
        {"tl:getAnimationInfo('walk').endIndex", "0"},
        {"rawequal(tl:getAnimationInfo('walk'), tl:getAnimationInfo('walk'))", "false"},
        {"tolua.iskindof(tl, 'cc.Action')", "true"},
        {"type(tl.getTag) .. type(tl.retain)", "functionfunction"},
        {"called", "false"},
    });
    expectRaised({
        {"tl:gotoFrameAndPlay('a', true)",
         "ccs.ActionTimeline:gotoFrameAndPlay has wrong number of arguments: 2, was expecting 4 \n"},
        {"tl:gotoFrameAndPlay()", "ccs.ActionTimeline:gotoFrameAndPlay has wrong number of arguments: 0, was expecting 4 \n"},
        {"tl:setLastFrameCallFunc()",
         "ccs.ActionTimeline:setLastFrameCallFunc has wrong number of arguments: 0, was expecting 1 \n"},
        {"tl:setAnimationEndCallFunc({}, f)",
         "invalid arguments in function 'lua_duroz2dx_studio_ActionTimeline_setAnimationEndCallFunc'"},
        {"tl:addFrameEndCallFunc(1, 'k')",
         "ccs.ActionTimeline:addFrameEndCallFunc has wrong number of arguments: 2, was expecting 3 \n"},
        {"tl:addAnimationInfo(1)", "invalid arguments in function 'lua_duroz2dx_studio_ActionTimeline_addAnimationInfo'"},
        {"ccs.ActionTimelineNode:create(cc.Node:create())",
         "ccs.ActionTimelineNode:create has wrong number of arguments: 1, was expecting 2\n "},
    });
}

TEST_F(TimelineBindings, CallbackStubsTakeAnyValueAndSayWhenAFunctionIsLeftUncalled) {
    ASSERT_EQ(run("tl = ccs.ActionTimeline:create():setDuration(5) reader = ccs.SceneReader:getInstance()\n"
                  "called = false f = function() called = true end"),
              "");
    const struct {
        const char* call;
        const char* result;  // what the call gives back
        bool logged;         // a line says the function is not called
    } cases[] = {
        {"tl:setLastFrameCallFunc(f) == tl", "true", true},
        {"tl:setLastFrameCallFunc(5) == tl", "true", false},
        {"tl:addFrameEndCallFunc(1, 'k', f) == tl", "true", true},
        {"tl:setAnimationEndCallFunc('none', f) == tl", "true", true},
        {"reader:setTarget(f) == reader", "true", true},
        {"reader:setTarget({}) == reader", "true", false},
        {"tolua.type(cc.CSLoader:createNodeWithVisibleSize('missing.json', f))", "nil", true},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(eval(c.call), c.result) << c.call;
        EXPECT_EQ(logs.contains("a Lua function cannot be passed here; it is not called"), c.logged) << c.call;
    }
    ASSERT_EQ(run("tl:gotoFrameAndPlay(0, false) for i = 1, 10 do tl:step(1 / 60) end"), "");
    expectValues({{"called", "false"}, {"tl:getCurrentFrame()", "5"}});
}

TEST_F(TimelineBindings, ATimelineNodeRunsItsTimelineOnItsRoot) {
    ASSERT_EQ(run("root = cc.Node:create() tl = ccs.ActionTimeline:create()\n"
                  "n = ccs.ActionTimelineNode:create(root, tl)"),
              "");
    expectValues({
        {"tolua.type(n)", "ccs.ActionTimelineNode"},
        {"rawequal(n:getRoot(), root)", "true"},
        {"rawequal(root:getParent(), n)", "true"},
        {"rawequal(n:getActionTimeline(), tl)", "true"},
        {"rawequal(tl:getTarget(), root)", "true"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
