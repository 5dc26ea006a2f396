// The transitions' and the progress and tween actions' Lua functions: the
// forms their creators take, the errors of the generated shape, and what
// the actions do to their targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionTween.h"
#include "engine/2d/Node.h"
#include "engine/2d/Transition.h"
#include "engine/2d/TransitionGrid.h"
#include "engine/2d/Director.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// A node with a tween delegate that keeps what it is handed.
class TweenedNode : public Node, public ActionTweenDelegate {
public:
    void updateTweenAction(float value, const std::string& key) override {
        values.push_back(key + "=" + std::to_string(static_cast<int>(value)));
    }
    std::vector<std::string> values;
};

class TransitionBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("s = cc.Scene:create(); act = cc.MoveBy:create(1, {x = 10, y = 0})"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        Director::destroyInstance();
    }
};

TEST_F(TransitionBindings, CreatorsTakeTheirFormsInOrder) {
    ASSERT_EQ(run("plain = cc.TransitionFade:create(1, s); red = cc.TransitionFade:create(1, s, {r = 255, g = 0, b = 0})"
                  "; flip = cc.TransitionFlipX:create(0.5, s, 0); flip2 = cc.TransitionFlipX:create(0.5, s)"
                  "; page = cc.TransitionFade:new(); inited = page:initWithDuration(2, s, {r = 0, g = 9, b = 0})"),
              "");
    EXPECT_EQ(global<TransitionFade>("plain")->getFadeColor(), Color3B::BLACK);
    EXPECT_EQ(global<TransitionFade>("red")->getFadeColor(), Color3B(255, 0, 0));
    EXPECT_EQ(global<TransitionFade>("page")->getFadeColor(), Color3B(0, 9, 0));
    ASSERT_EQ(run("turn = cc.TransitionPageTurn:create(1, s, nil); back = cc.TransitionPageTurn:create(1, s, true)"
                  "; newTurn = cc.TransitionPageTurn:new(); newTurnInit = newTurn:initWithDuration(1, s, true)"),
              "");
    EXPECT_FALSE(global<TransitionPageTurn>("turn")->isBackwards());
    EXPECT_TRUE(global<TransitionPageTurn>("back")->isBackwards());
    EXPECT_TRUE(global<TransitionPageTurn>("newTurn")->isBackwards());
    EXPECT_EQ(eval("newTurnInit"), "true");
    EXPECT_EQ(global<TransitionFlipX>("flip")->getOrientation(), TransitionScene::Orientation::LEFT_OVER);
    EXPECT_EQ(global<TransitionFlipX>("flip2")->getOrientation(), TransitionScene::Orientation::RIGHT_OVER);
    expectValues({
        {"tolua.type(plain)", "cc.TransitionFade"},
        {"inited", "true"},
        {"red:getDuration()", "1"},
        {"red:getInScene() == s", "true"},
        {"cc.TransitionFlipY:create(0.5, s, 1):getDuration()", "0.5"},
        {"tolua.type(cc.TransitionSceneOriented:create(1, s, 5))", "cc.TransitionSceneOriented"},
        {"tolua.type(cc.TransitionProgressInOut:create(1, s))", "cc.TransitionProgressInOut"},
        {"cc.TransitionScene:new():getInScene()", "nil"},
        {"plain:finish() == plain", "true"},
        {"plain:hideOutShowIn() == plain", "true"},
        {"s:isVisible()", "true"},
        {"cc.TransitionMoveInL:create(-1, s):getDuration()", "0"},
        {"cc.TransitionMoveInL:create(0 / 0, s):getDuration()", "0"},
    });
}

TEST_F(TransitionBindings, WrongFormsRaiseTheShapesErrors) {
    expectRaised({
        {"cc.TransitionFade:create(1, 5)", "cc.TransitionFade:create has wrong number of arguments: 2, was expecting 3"},
        {"cc.TransitionFlipX:create(1)", "cc.TransitionFlipX:create has wrong number of arguments: 1, was expecting 3"},
        {"cc.TransitionFade:new():initWithDuration(1)",
         "cc.TransitionFade:initWithDuration has wrong number of arguments: 1, was expecting 3 \n"},
        {"cc.TransitionSceneOriented:create(0.5, s)",
         "cc.TransitionSceneOriented:create has wrong number of arguments: 2, was expecting 3\n "},
        {"cc.TransitionPageTurn:create(1, s)",
         "cc.TransitionPageTurn:create has wrong number of arguments: 2, was expecting 3\n "},
        {"cc.TransitionPageTurn:new(1)",
         "cc.TransitionPageTurn:TransitionPageTurn has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.TransitionPageTurn:create(1, s, 1)", "invalid arguments in function 'lua_duroz2dx_TransitionPageTurn_create'"},
        {"cc.TransitionRotoZoom:new(1)",
         "cc.TransitionRotoZoom:TransitionRotoZoom has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.TransitionCrossFade:create(1, {})", "invalid arguments in function 'lua_duroz2dx_TransitionCrossFade_create'"},
        {"cc.TransitionScene.getDuration(s)", "error in function 'lua_duroz2dx_TransitionScene_getDuration'.\n"
                                              "     argument #1 is 'cc.Scene'; 'cc.TransitionScene' expected.\n"},
    });
}

TEST_F(TransitionBindings, VirtualCallsRunTheRunTimeClassesOverride) {
    expectValues({
        {"tolua.type(cc.TransitionMoveInR:create(1, s):action())", "cc.MoveTo"},
        {"tolua.type(cc.TransitionSlideInR:create(1, s):action())", "cc.MoveBy"},
        {"cc.TransitionSlideInR:create(1, s):action():getDuration()", "1"},
        {"tolua.type(cc.TransitionMoveInL:create(1, s):easeActionWithAction(act))", "cc.EaseOut"},
        {"tolua.type(cc.TransitionSlideInT:create(1, s):easeActionWithAction(act))", "cc.EaseOut"},
        {"tolua.type(cc.TransitionShrinkGrow:create(1, s):easeActionWithAction(act))", "cc.EaseOut"},
        {"cc.TransitionMoveInB:create(1, s):easeActionWithAction(nil)", "nil"},
        {"tolua.type(cc.TransitionSplitRows:create(1, s):action())", "cc.SplitRows"},
        {"tolua.type(cc.TransitionSplitCols:create(1, s):action())", "cc.SplitCols"},
        {"tolua.type(cc.TransitionSplitRows:create(1, s):easeActionWithAction(act))", "cc.EaseInOut"},
        {"cc.TransitionTurnOffTiles:create(1, s):easeActionWithAction(act) == act", "true"},
        {"cc.TransitionFadeBL:create(1, s):easeActionWithAction(act) == act", "true"},
        {"tolua.type(cc.TransitionFadeTR:create(1, s):actionWithSize({width = 4, height = 3}))", "cc.FadeOutTRTiles"},
        {"tolua.type(cc.TransitionFadeUp:create(1, s):actionWithSize({width = 4, height = 3}))", "cc.FadeOutUpTiles"},
        {"tolua.type(cc.TransitionFadeDown:create(1, s):actionWithSize({width = 4, height = 3}))", "cc.FadeOutDownTiles"},
        {"tolua.type(cc.TransitionPageTurn:create(1, s, false):actionWithSize({width = 4, height = 3}))", "cc.PageTurn3D"},
        // Run backwards: an action of a class with no Lua type of its own.
        {"tolua.type(cc.TransitionPageTurn:create(1, s, true):actionWithSize({width = 4, height = 3}))",
         "cc.ActionInterval"},
        {"cc.TransitionEaseScene.new", "nil"},
        {"cc.TransitionEaseScene.create", "nil"},
    });
    // The interface has no Lua subclass, so no transition passes its check.
    EXPECT_EQ(raised("cc.TransitionEaseScene.easeActionWithAction(cc.TransitionMoveInL:create(1, s), act)")
                  .rfind("error in function 'lua_duroz2dx_TransitionEaseScene_easeActionWithAction'.", 0),
              0u);
}

TEST_F(TransitionBindings, ScenesThatCannotComeInMakeNoTransition) {
    logs.clear();
    EXPECT_EQ(eval("cc.TransitionFade:create(1, nil)"), "nil");
    EXPECT_TRUE(logs.contains("invalid native object"));
    EXPECT_TRUE(logs.contains("the incoming scene should not be null"));
    ASSERT_EQ(run("cc.Director:getInstance():runWithScene(s)"), "");
    Director::getInstance()->stepFrame(0);
    // Finishing a transition that never ran leaves the running scene be.
    EXPECT_EQ(eval("cc.TransitionSlideInR:create(1, cc.Scene:create()):finish():getInScene():isVisible()"), "true");
    EXPECT_EQ(eval("s:isVisible() and cc.Director:getInstance():getRunningScene() == s"), "true");
    EXPECT_EQ(eval("cc.TransitionJumpZoom:create(1, s)"), "nil");
    EXPECT_TRUE(logs.contains("the incoming scene is the running scene"));
    EXPECT_EQ(eval("cc.TransitionScene:new():initWithDuration(1, s)"), "false");
    ASSERT_EQ(run("cc.Director:getInstance():replaceScene(cc.TransitionFade:new())"), "");
    EXPECT_TRUE(logs.contains("Director::replaceScene: the transition has no incoming scene"));
}

TEST_F(TransitionBindings, ProgressActionsMoveAProgressTimersPercentage) {
    ASSERT_EQ(run("timer = cc.ProgressTimer:create(cc.Sprite:create()); timer:setPercentage(10)"
                  "; to = cc.ProgressTo:create(1, 90); to:startWithTarget(timer); to:update(0.25)"
                  "; ft = cc.ProgressFromTo:new(); okInit = ft:initWithDuration(2, 20, 80)"),
              "");
    expectValues({
        {"timer:getPercentage()", "30"},
        {"okInit", "true"},
        {"tolua.type(ft)", "cc.ProgressFromTo"},
        {"ft:getDuration()", "2"},
        {"(function() ft:startWithTarget(timer); ft:update(0.5); return timer:getPercentage() end)()", "50"},
        {"cc.ProgressTo:new():initWithDuration(1, 5)", "true"},
    });
    logs.clear();
    ASSERT_EQ(run("n = cc.Node:create(); p = cc.ProgressTo:create(1, 50); p:startWithTarget(n); p:update(1)"), "");
    EXPECT_TRUE(logs.contains("ProgressTo: the target is no ProgressTimer; nothing changes"));
    expectRaised({
        {"cc.ProgressTo:create(1)", "cc.ProgressTo:create has wrong number of arguments: 1, was expecting 2\n "},
        {"cc.ProgressFromTo:create(1, 'x', 3)", "invalid arguments in function 'lua_duroz2dx_ProgressFromTo_create'"},
    });
}

TEST_F(TransitionBindings, TweenHandsTheDelegateItsValues) {
    auto* node = new TweenedNode();
    node->autorelease();
    setGlobal("tweened", node, "cc.Node");
    ASSERT_EQ(run("tw = cc.ActionTween:create(2, 'width', 100, 200); tw:startWithTarget(tweened)"
                  "; tw:update(0); tw:update(0.5); tw:update(1)"),
              "");
    EXPECT_EQ(node->values, (std::vector<std::string>{"width=100", "width=150", "width=200"}));
    expectValues({
        {"tolua.type(cc.ActionTween:create(1, 5, 0, 1))", "cc.ActionTween"},
        {"tolua.type(cc.ActionTween:create(1, nil, 0, 1))", "cc.ActionTween"},
        {"cc.ActionTween.new", "nil"},
    });
    logs.clear();
    ASSERT_EQ(run("tw2 = cc.ActionTween:create(1, 'k', 0, 1); tw2:startWithTarget(cc.Node:create()); tw2:update(1)"), "");
    EXPECT_TRUE(logs.contains("ActionTween: the target has no tween delegate; nothing changes"));
    expectRaised({
        {"cc.ActionTween:create(1, {}, 0, 1)", "invalid arguments in function 'lua_duroz2dx_ActionTween_create'"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
