#include <gtest/gtest.h>

#include <string>

#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/Node.h"
#include "tests/script/LuaEngineFixture.h"

namespace duroz2d {
namespace test {
namespace {

// The action classes of module "cc" as scripts meet them: what the calls
// pass to the engine, what they give back and how misuse is reported.
class ActionBindingsTest : public LuaEngineFixture {
protected:
    void SetUp() override {
        LuaEngineFixture::SetUp();
        node = Node::create();
        node->retain();
        pushAs(node, "cc.Node");
        lua_setglobal(L, "node");
        ASSERT_EQ(run("function steps(action, ...)\n"
                      "  action:startWithTarget(node)\n"
                      "  for _, dt in ipairs({...}) do action:step(dt) end\n"
                      "  return action\n"
                      "end\n"
                      "function runs(action)\n"
                      "  steps(action, 0)\n"
                      "  if not action:isDone() then action:step(10) end\n"
                      "end\n"
                      "move = cc.MoveBy:create(1, {x = 100, y = 0})"),
                  "");
    }
    void TearDown() override {
        node->release();
        LuaEngineFixture::TearDown();
    }

    // The error a chunk raises; a failure when it raises none.
    std::string errorOf(const std::string& code) {
        std::string error = run(code);
        EXPECT_NE(error, "") << code << " raised nothing";
        return error;
    }

    Node* node = nullptr;
};

#define EXPECT_RAISES(code, text) EXPECT_NE(errorOf(code).find(text), std::string::npos) << (code)

TEST_F(ActionBindingsTest, MethodsWithoutResultGiveTheObjectBackSoCallsChain) {
    EXPECT_EQ(eval("move:setTag(5) == move"), "true");
    EXPECT_EQ(eval("move:getTag()"), "5");
    EXPECT_EQ(eval("cc.EaseIn:create(move, 1):setRate(2):getRate()"), "2");
}

TEST_F(ActionBindingsTest, TheObjectMustComeFirst) {
    EXPECT_RAISES("move.getTag()", "error in function 'lua_duroz2dx_Action_getTag'.");
    EXPECT_RAISES("move.setTag(5)", "error in function 'lua_duroz2dx_Action_setTag'.");
    EXPECT_RAISES("cc.Action.getTag(nil)", "invalid 'cobj' in function 'lua_duroz2dx_Action_getTag'");
    EXPECT_RAISES("move:getTag(1)", "cc.Action:getTag has wrong number of arguments: 1, was expecting 0 \n");
    EXPECT_RAISES("cc.MoveBy.create(1, {x = 1})", "error in function 'lua_duroz2dx_MoveBy_create'.");
}

TEST_F(ActionBindingsTest, NewMakesAnUninitialisedActionOfItsOwnClass) {
    EXPECT_RAISES("cc.Speed.new()", "cc.Speed:Speed has wrong number of arguments: -1, was expecting 0 \n");
    EXPECT_EQ(eval("tolua.type(cc.Speed:new())"), "cc.Speed");
    EXPECT_EQ(eval("cc.Speed:new():isDone()"), "true");
    EXPECT_EQ(eval("cc.Action.new"), "nil");
    EXPECT_EQ(eval("cc.FiniteTimeAction.new"), "nil");
    EXPECT_EQ(eval("cc.ActionInterval.new"), "nil");
    EXPECT_EQ(eval("cc.ScaleBy:new():initWithDuration(1, 2)"), "true");
    EXPECT_EQ(eval("cc.CardinalSplineTo.create"), "nil");
}

TEST_F(ActionBindingsTest, ResultsTakeTheLuaTypeOfTheirRunTimeClass) {
    EXPECT_EQ(eval("tolua.type(move:clone())"), "cc.MoveBy");
    EXPECT_EQ(eval("tolua.type(move:reverse())"), "cc.MoveBy");
    ASSERT_EQ(run("seq = cc.Sequence:new()\n"
                  "assert(seq:initWithTwoActions(move, cc.DelayTime:create(1)))\n"
                  "speed = cc.Speed:create(seq, 2)"),
              "");
    EXPECT_EQ(eval("tolua.type(speed:getInnerAction())"), "cc.Sequence");
    EXPECT_EQ(eval("tolua.type(cc.EaseSineIn:create(move):getInnerAction())"), "cc.MoveBy");
    EXPECT_EQ(eval("cc.MoveTo:create(1, {x = 1, y = 1}):reverse()"), "nil");
}

TEST_F(ActionBindingsTest, FollowTakesAnOptionalBoundary) {
    EXPECT_EQ(eval("cc.Follow:create(node):isBoundarySet()"), "false");
    EXPECT_EQ(eval("cc.Follow:create(node, {x = 0, y = 0, width = 960, height = 640}):isBoundarySet()"), "true");
    EXPECT_RAISES("cc.Follow:create(node, {x = 0, y = 0, width = 960, height = 640}, 1)",
                  "cc.Follow:create has wrong number of arguments: 3, was expecting 1\n ");
    EXPECT_EQ(eval("cc.Follow:new():initWithTargetAndOffset(node, 10, 20)"), "true");
    EXPECT_EQ(eval("cc.Follow:new():initWithTargetAndOffset(node, 10, 20, {width = 5, height = 5})"), "true");
    EXPECT_RAISES("cc.Follow:new():initWithTargetAndOffset(node, 10)",
                  "cc.Follow:initWithTargetAndOffset has wrong number of arguments: 2, was expecting 3 \n");
}

TEST_F(ActionBindingsTest, SequenceInitTakesAListOfActionsAndSkipsTheRest) {
    EXPECT_EQ(eval("cc.Sequence:new():init({move, 'x', cc.FadeTo:create(2, 0)})"), "true");
    EXPECT_EQ(eval("(function() local s = cc.Sequence:new(); s:init({move, 'x', cc.FadeTo:create(2, 0)});"
                   " return s:getDuration() end)()"),
              "3");
    EXPECT_RAISES("cc.Sequence:new():init(move)", "invalid arguments in function 'lua_duroz2dx_Sequence_init'");
    EXPECT_RAISES("cc.Spawn:new():init(move)", "invalid arguments in function 'lua_duroz2dx_Spawn_init'");
    EXPECT_EQ(eval("cc.Sequence:new():init({})"), "false");
    // A node in the list is no action: it is left out, never taken for one.
    EXPECT_EQ(eval("(function() local s = cc.Sequence:new(); s:init({node, move, node}); return s:getDuration() end)()"),
              "1");
}

TEST_F(ActionBindingsTest, RepeatCountsWholeTimes) {
    EXPECT_EQ(eval("cc.Repeat:create(move, 3.7):getDuration()"), "3");
}

TEST_F(ActionBindingsTest, TheCallbackOfActionFloatHasNoLuaForm) {
    EXPECT_RAISES("cc.ActionFloat:create(1, 0, 100, function(value) end)",
                  "invalid arguments in function 'lua_duroz2dx_ActionFloat_create'");
    EXPECT_RAISES("cc.ActionFloat:create(1, 0, 100)",
                  "cc.ActionFloat:create has wrong number of arguments: 3, was expecting 4\n ");
    EXPECT_RAISES("cc.ActionFloat:new():initWithDuration(1, 0, 100, print)",
                  "invalid arguments in function 'lua_duroz2dx_ActionFloat_initWithDuration'");
}

TEST_F(ActionBindingsTest, EveryFailedReadIsLoggedBeforeTheOneError) {
    logs.clear();
    EXPECT_RAISES("cc.SkewTo:create(1, 'a', 'b')", "invalid arguments in function 'lua_duroz2dx_SkewTo_create'");
    EXPECT_EQ(logs.lines().size(), 2u);
    logs.clear();
    EXPECT_RAISES("cc.RemoveSelf:create(1)", "invalid arguments in function 'lua_duroz2dx_RemoveSelf_create'");
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(ActionBindingsTest, ALaterSignatureLeavesTheEarlierFailedReadInTheLog) {
    logs.clear();
    ASSERT_EQ(run("runs(cc.RotateBy:create(1, {x = 0, y = 0, z = 90}))"), "");
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_FLOAT_EQ(node->getRotation3D().z, 90.0f);
}

TEST_F(ActionBindingsTest, NilForAnObjectReachesTheEngineAsNullWithAWarning) {
    logs.clear();
    EXPECT_EQ(eval("cc.TargetedAction:create(nil, move)"), "nil");
    EXPECT_TRUE(logs.contains("invalid native object"));
}

TEST_F(ActionBindingsTest, AnInstantIsNoIntervalAction) {
    EXPECT_RAISES("cc.Speed:create(cc.Show:create(), 2)", "invalid arguments in function 'lua_duroz2dx_Speed_create'");
}

TEST_F(ActionBindingsTest, AMissingInnerActionGivesNil) {
    EXPECT_EQ(eval("cc.Speed:create(nil, 2)"), "nil");
    EXPECT_EQ(eval("cc.EaseSineIn:create(nil)"), "nil");
    EXPECT_EQ(eval("cc.EaseElasticOut:create(nil, 0.5)"), "nil");
    EXPECT_EQ(eval("cc.Repeat:create(nil, 2)"), "nil");
    EXPECT_EQ(eval("cc.RepeatForever:create(nil)"), "nil");
    EXPECT_EQ(eval("cc.Sequence:new():initWithTwoActions(move, nil)"), "false");
    EXPECT_EQ(eval("cc.CardinalSplineTo:new():initWithDuration(1, nil, 0.5)"), "false");
    EXPECT_EQ(eval("cc.CardinalSplineTo:new():getPoints()"), "nil");
}

TEST_F(ActionBindingsTest, NoPointArrayReachesAScript) {
    PointArray* points = PointArray::create(2);
    points->addControlPoint(Vec2(0.0f, 0.0f));
    points->addControlPoint(Vec2(10.0f, 0.0f));
    pushAs(CatmullRomTo::create(1.0f, points), "cc.CatmullRomTo");
    lua_setglobal(L, "spline");
    EXPECT_EQ(eval("select('#', spline:getPoints())"), "1");
    EXPECT_EQ(eval("spline:getPoints()"), "nil");
    EXPECT_EQ(eval("spline:initWithDuration(2, nil)"), "false");
    ASSERT_EQ(run("runs(spline)"), "");
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
}

TEST_F(ActionBindingsTest, MovesTryTheVectorOfThreeFirst) {
    ASSERT_EQ(run("runs(cc.MoveBy:create(1, {x = 100, y = 0}))"), "");
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
    EXPECT_RAISES("cc.MoveBy:create(1, 100)", "cc.MoveBy:create has wrong number of arguments: 2, was expecting 2");
    EXPECT_EQ(eval("tolua.type(cc.MoveTo:create(1, {x = 1, y = 2, z = 3}))"), "cc.MoveTo");
}

TEST_F(ActionBindingsTest, RotationsTakeTheirSignaturesInOrder) {
    ASSERT_EQ(run("runs(cc.RotateTo:create(1, 90))"), "");
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_RAISES("cc.RotateTo:new():initWithDuration(1, 90)",
                  "cc.RotateTo:initWithDuration has wrong number of arguments: 2, was expecting 3 \n");
}

TEST_F(ActionBindingsTest, ScalesAndTintsTakeTheirSignaturesInOrder) {
    ASSERT_EQ(run("runs(cc.ScaleTo:create(1, 2))"), "");
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_RAISES("cc.ScaleTo:create(1)", "cc.ScaleTo:create has wrong number of arguments: 1, was expecting 4");
    ASSERT_EQ(run("runs(cc.TintTo:create(1, {r = 255, g = 0, b = 0}))"), "");
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 0));
    ASSERT_EQ(run("runs(cc.TintTo:create(1, 0, 0, 255))"), "");
    EXPECT_EQ(node->getColor(), Color3B(0, 0, 255));
}

TEST_F(ActionBindingsTest, NarrowArgumentsKeepTheirLowBits) {
    ASSERT_EQ(run("runs(cc.FadeTo:create(1, 300))"), "");
    EXPECT_EQ(node->getOpacity(), 44);
    ASSERT_EQ(run("runs(cc.FadeTo:create(1, -1))"), "");
    EXPECT_EQ(node->getOpacity(), 255);
    node->setColor(Color3B(200, 200, 200));
    // 40000 arrives as -25536: the red channel falls to its floor.
    ASSERT_EQ(run("runs(cc.TintBy:create(1, 40000, 0, 0))"), "");
    EXPECT_EQ(node->getColor(), Color3B(0, 200, 200));
}

TEST_F(ActionBindingsTest, TheBezierConfigurationHasNoLuaForm) {
    EXPECT_RAISES("cc.BezierBy:new():initWithDuration(1, {})",
                  "invalid arguments in function 'lua_duroz2dx_BezierBy_initWithDuration'");
    EXPECT_RAISES("cc.BezierTo:new():initWithDuration(1, {})",
                  "invalid arguments in function 'lua_duroz2dx_BezierTo_initWithDuration'");
    EXPECT_RAISES("cc.BezierBy:new():initWithDuration(1)",
                  "cc.BezierBy:initWithDuration has wrong number of arguments: 1, was expecting 2 \n");
}

TEST_F(ActionBindingsTest, AFadesReverseActionIsAFade) {
    EXPECT_EQ(eval("(function() local f = cc.FadeIn:create(1); return f:setReverseAction(cc.FadeOut:create(1)) == f end)()"),
              "true");
    EXPECT_RAISES("cc.FadeIn:create(1):setReverseAction(cc.DelayTime:create(1))",
                  "invalid arguments in function 'lua_duroz2dx_FadeIn_setReverseAction'");
}

TEST_F(ActionBindingsTest, TheCameraEyeTakesThreeNumbersOrAVector) {
    ASSERT_EQ(run("cam = cc.ActionCamera:new()"), "");
    EXPECT_EQ(eval("(function() local e = cam:setEye(1, 2, 3):getEye(); return e.x .. e.y .. e.z end)()"), "123");
    EXPECT_EQ(eval("(function() local e = cam:setEye({x = 5}):getEye(); return e.x .. e.y .. e.z end)()"), "500");
    EXPECT_RAISES("cam:setEye(1, 2)", "cc.ActionCamera:setEye has wrong number of arguments: 2, was expecting 1 \n");
    EXPECT_RAISES("cam:setEye(1, 2, 'a')",
                  "cc.ActionCamera:setEye has wrong number of arguments: 3, was expecting 1 \n");
    EXPECT_RAISES("cam:setCenter(1, 2, 3)",
                  "cc.ActionCamera:setCenter has wrong number of arguments: 3, was expecting 1 \n");
    EXPECT_RAISES("cam:setCenter(7)", "invalid arguments in function 'lua_duroz2dx_ActionCamera_setCenter'");
    EXPECT_EQ(eval("cam:getEye() ~= cam:getEye() and cam:getEye().x == cam:getEye().x"), "true");
    EXPECT_RAISES("cc.OrbitCamera:create(1, 2, 3, 4, 5, 6)",
                  "cc.OrbitCamera:create has wrong number of arguments: 6, was expecting 7\n ");
    EXPECT_EQ(eval("tolua.type(cc.OrbitCamera:create(1, 2, 3, 4, 5, 6, 7))"), "cc.OrbitCamera");
}

TEST_F(ActionBindingsTest, ElasticEasesHaveAnOptionalPeriod) {
    EXPECT_EQ(eval("cc.EaseElasticOut:create(move):getPeriod() == cc.EaseElasticOut:create(move, 0.3):getPeriod()"),
              "true");
    EXPECT_RAISES("cc.EaseElasticIn:create(move, 0.5, 1)",
                  "cc.EaseElasticIn:create has wrong number of arguments: 3, was expecting 1\n ");
    EXPECT_RAISES("cc.EaseElasticIn:create('x')", "invalid arguments in function 'lua_duroz2dx_EaseElasticIn_create'");
    EXPECT_EQ(eval("(function() local e = cc.EaseElasticIn:new(); e:initWithAction(move);"
                   " return math.abs(e:getPeriod() - 0.3) < 1e-6 end)()"),
              "true");
    EXPECT_RAISES("cc.EaseElasticIn:new():initWithAction(move, 0.5, 1)",
                  "cc.EaseElastic:initWithAction has wrong number of arguments: 3, was expecting 1 \n");
}

TEST_F(ActionBindingsTest, EasesCountTheirArguments) {
    EXPECT_RAISES("cc.EaseSineIn:create(move, 2)", "cc.EaseSineIn:create has wrong number of arguments: 2, was expecting 1\n ");
    EXPECT_RAISES("cc.EaseIn:create(move)", "cc.EaseIn:create has wrong number of arguments: 1, was expecting 2\n ");
    EXPECT_EQ(eval("(function() local e = cc.EaseElasticIn:create(move); return e:setPeriod(0.4) == e end)()"), "true");
    EXPECT_EQ(eval("(function() local e = cc.EaseBezierAction:create(move);"
                   " return e:setBezierParamer(0, 0.5, 0.5, 1) == e end)()"),
              "true");
}

TEST_F(ActionBindingsTest, BounceEasesAreNoSubclassesOfEaseBounce) {
    EXPECT_EQ(eval("type(cc.EaseBounce)"), "table");
    EXPECT_EQ(eval("tolua.iskindof(cc.EaseBounceIn:create(move), 'cc.EaseBounce')"), "false");
    EXPECT_EQ(eval("tolua.iskindof(cc.EaseBounceIn:create(move), 'cc.ActionEase')"), "true");
}

TEST_F(ActionBindingsTest, AnEasedMoveRunsFromLua) {
    ASSERT_EQ(run("steps(cc.EaseIn:create(cc.MoveBy:create(1, {x = 100, y = 0}), 2), 0, 0.5)"), "");
    EXPECT_NEAR(node->getPosition().x, 25.0f, 1e-3f);
}

TEST_F(ActionBindingsTest, RemoveSelfTakesAnOptionalFlag) {
    EXPECT_EQ(eval("tolua.type(cc.RemoveSelf:create())"), "cc.RemoveSelf");
    EXPECT_EQ(eval("tolua.type(cc.RemoveSelf:create(true))"), "cc.RemoveSelf");
    EXPECT_EQ(eval("tolua.type(cc.RemoveSelf:create(nil))"), "cc.RemoveSelf");
    EXPECT_RAISES("cc.RemoveSelf:create(true, 1)",
                  "cc.RemoveSelf:create has wrong number of arguments: 2, was expecting 0\n ");
    EXPECT_RAISES("cc.RemoveSelf:create(1)", "invalid arguments in function 'lua_duroz2dx_RemoveSelf_create'");
}

TEST_F(ActionBindingsTest, InstantsCountTheirArguments) {
    EXPECT_RAISES("cc.FlipX:create()", "cc.FlipX:create has wrong number of arguments: 0, was expecting 1\n ");
    EXPECT_EQ(eval("tolua.type(cc.FlipX:create(nil))"), "cc.FlipX");
    EXPECT_RAISES("cc.Place:create(10, 20)", "cc.Place:create has wrong number of arguments: 2, was expecting 1\n ");
    EXPECT_RAISES("cc.Show:create(1)", "cc.Show:create has wrong number of arguments: 1, was expecting 0\n ");
    EXPECT_EQ(eval("type(cc.ActionInstant)"), "table");
}

TEST_F(ActionBindingsTest, PlaceAndVisibilityReachTheNode) {
    ASSERT_EQ(run("runs(cc.Place:create({x = 10}))"), "");
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    ASSERT_EQ(run("runs(cc.Hide:create())"), "");
    EXPECT_FALSE(node->isVisible());
    ASSERT_EQ(run("runs(cc.ToggleVisibility:create())"), "");
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionBindingsTest, ACallFuncHoldsATargetObject) {
    ASSERT_EQ(run("call = cc.CallFunc:new()"), "");
    EXPECT_EQ(eval("call:getTargetCallback()"), "nil");
    EXPECT_EQ(eval("call:execute() == call"), "true");
    EXPECT_EQ(eval("call:setTargetCallback(node) == call"), "true");
    EXPECT_EQ(eval("call:getTargetCallback() == node"), "true");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
