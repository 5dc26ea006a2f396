#include <gtest/gtest.h>

#include <string>

#include "bindings/cc/Node.bind.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Touch.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/StepAction.h"

namespace duroz2d {
namespace test {
namespace {

// A node class that no registrar knows.
class UnlistedNode : public Node {};

class NodeBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("n = cc.Node:create(); c = cc.Node:create()"), "");
    }
    Node* node() { return global<Node>("n"); }
    Node* child() { return global<Node>("c"); }
};

// The functions of the generated shape, without the hand-written ones.
const auto& kRegistered = lua_duroz2dx_Node_registeredNames;

TEST_F(NodeBindings, TheClassHasItsFunctions) {
    EXPECT_EQ(sizeof(kRegistered) / sizeof(kRegistered[0]), 137u);
    for (const char* name : kRegistered) {
        EXPECT_EQ(eval(std::string("type(rawget(getmetatable(cc.Node), '") + name + "'))"), "function") << name;
    }
    for (const char* name : lua_duroz2dx_Node_manualNames) {
        EXPECT_EQ(eval(std::string("type(n.") + name + ")"), "function") << name;
    }
    EXPECT_EQ(eval("tolua.type(n)"), "cc.Node");
    EXPECT_EQ(eval("n:getDescription()"), "<Node | Tag = -1>");
}

TEST_F(NodeBindings, NewAndCreate) {
    expectValues({
        {"tolua.type(cc.Node:new())", "cc.Node"},
        {"cc.Node:new():isRunning()", "false"},
        {"cc.Node:new() ~= cc.Node:new()", "true"},
    });
    expectRaised({
        {"cc.Node.new()", "cc.Node:Node has wrong number of arguments: -1, was expecting 0 \n"},
        {"cc.Node:create(1)", "cc.Node:create has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.Node.create()", "error in function 'lua_duroz2dx_Node_create'.\n     argument #1 is '[no object]'; "
                             "'cc.Node' expected.\n"},
    });
}

TEST_F(NodeBindings, AddChildTakesTheTagFormForAnythingThatReadsAsANumber) {
    ASSERT_EQ(run("n:addChild(c, 0, '7')"), "");
    EXPECT_EQ(child()->getTag(), 7);
    EXPECT_EQ(child()->getParent(), node());

    ASSERT_EQ(run("d = cc.Node:create(); n:addChild(d, 2, 'hand')"), "");
    Node* named = global<Node>("d");
    EXPECT_EQ(named->getName(), "hand");
    EXPECT_EQ(named->getLocalZOrder(), 2);
    EXPECT_TRUE(logs.contains("cc.Node:addChild argument #4 is 'string'; 'number' expected."));

    ASSERT_EQ(run("e = cc.Node:create(); n:addChild(e, 0, nil)"), "");
    EXPECT_EQ(global<Node>("e")->getName(), "");
    expectRaised({
        {"n:addChild(cc.Node:create(), 0, true)", "cc.Node:addChild has wrong number of arguments: 3, was expecting 3 \n"},
        {"n:addChild(cc.Node:create(), 'x')", "cc.Node:addChild has wrong number of arguments: 2, was expecting 3 \n"},
        {"n:addChild()", "cc.Node:addChild has wrong number of arguments: 0, was expecting 3 \n"},
    });
    EXPECT_EQ(eval("n:getChildrenCount()"), "3");
    EXPECT_EQ(eval("n:addChild(cc.Node:create()) == n"), "true");
}

TEST_F(NodeBindings, RemoveChildCleansUpUnlessToldNot) {
    ASSERT_EQ(run("n:addChild(c)"), "");
    child()->schedule([](float) {}, "tick");
    ASSERT_EQ(run("n:removeChild(c, false)"), "");
    EXPECT_EQ(eval("c:isScheduled('tick')"), "true");
    EXPECT_EQ(eval("c:getParent()"), "nil");

    ASSERT_EQ(run("n:addChild(c); n:removeChild(c)"), "");
    EXPECT_EQ(eval("c:isScheduled('tick')"), "false");
    EXPECT_EQ(raised("n:removeChild(c, 1)"), "invalid arguments in function 'lua_duroz2dx_Node_removeChild'");
    EXPECT_EQ(raised("n:removeChild()"), "cc.Node:removeChild has wrong number of arguments: 0, was expecting 1 \n");

    ASSERT_EQ(run("n:addChild(c, 0, 5); n:removeChildByTag(5)"), "");
    EXPECT_EQ(eval("n:getChildrenCount()"), "0");
    ASSERT_EQ(run("n:addChild(c, 0, 'kid'); n:removeChildByName('kid', false)"), "");
    EXPECT_EQ(eval("n:getChildrenCount()"), "0");
}

TEST_F(NodeBindings, RemoveAllChildrenAndRemoveFromParentChooseTheirEngineMethodByCount) {
    ASSERT_EQ(run("n:addChild(c)"), "");
    child()->schedule([](float) {}, "tick");
    ASSERT_EQ(run("n:removeAllChildren(nil)"), "");  // nil reads false: no cleanup
    EXPECT_EQ(eval("c:isScheduled('tick')"), "true");
    ASSERT_EQ(run("n:addChild(c); c:removeFromParent(false)"), "");
    EXPECT_EQ(eval("c:isScheduled('tick')"), "true");
    ASSERT_EQ(run("n:addChild(c); c:removeFromParent()"), "");
    EXPECT_EQ(eval("c:isScheduled('tick')"), "false");
    ASSERT_EQ(run("n:addChild(c); n:removeAllChildren()"), "");
    EXPECT_EQ(eval("n:getChildrenCount()"), "0");

    logs.clear();
    expectRaised({
        {"n:removeAllChildren(1)", "cc.Node:removeAllChildren has wrong number of arguments: 1, was expecting 0 \n"},
        {"n:removeFromParent('x')", "cc.Node:removeFromParent has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.Node.removeAllChildren(3)", "error in function 'lua_duroz2dx_Node_removeAllChildrenWithCleanup'.\n     "
                                         "argument #1 is 'number'; 'cc.Node' expected.\n"},
        {"cc.Node.removeFromParent(nil)", "invalid 'cobj' in function 'lua_duroz2dx_Node_removeFromParentAndCleanup'"},
    });
    EXPECT_TRUE(logs.contains("cc.Node:removeAllChildrenWithCleanup argument #2 is 'number'; 'boolean' expected."));
    EXPECT_TRUE(logs.contains("cc.Node:removeFromParentAndCleanup argument #2 is 'string'; 'boolean' expected."));
}

TEST_F(NodeBindings, GetChildrenLeavesOutChildrenWithoutALuaClass) {
    EXPECT_EQ(eval("#n:getChildren()"), "0");
    auto* unlisted = new UnlistedNode();
    unlisted->autorelease();
    node()->addChild(unlisted, 0, 3);
    ASSERT_EQ(run("n:addChild(c, 1); list = n:getChildren()"), "");
    expectValues({
        {"#list", "1"},
        {"list[1] == c", "true"},
        {"tolua.type(n:getChildByTag(3))", "cc.Node"},
        {"n:getChildByTag(4)", "nil"},
        {"n:getChildByName('none')", "nil"},
        {"n:getParent()", "nil"},
        {"c:getParent() == n", "true"},
    });
}

TEST_F(NodeBindings, ReorderAndSortFollowZThenArrival) {
    ASSERT_EQ(run("a = cc.Node:create(); b = cc.Node:create(); a:setName('a'); b:setName('b')"), "");
    ASSERT_EQ(run("n:addChild(a, 1); n:addChild(b, 1); n:reorderChild(a, 1); n:sortAllChildren()"), "");
    EXPECT_EQ(eval("n:getChildren()[1]:getName() .. n:getChildren()[2]:getName()"), "ba");
    ASSERT_EQ(run("b:setLocalZOrder(2.9); n:sortAllChildren()"), "");
    EXPECT_EQ(eval("b:getLocalZOrder()"), "2");
    EXPECT_EQ(eval("n:getChildren()[2] == b"), "true");
    EXPECT_EQ(eval("b:setLocalZOrder(-2.9):getLocalZOrder()"), "-2");
    EXPECT_EQ(eval("b:_setLocalZOrder(4):getLocalZOrder()"), "4");
    EXPECT_EQ(raised("n:reorderChild(a)"), "cc.Node:reorderChild has wrong number of arguments: 1, was expecting 2 \n");
}

TEST_F(NodeBindings, ComponentsByObjectOrName) {
    ASSERT_EQ(run("k = cc.Component:create(); k:setName('physics'); m = cc.Component:create(); m:setName('ai')"), "");
    expectValues({
        {"n:addComponent(k)", "true"},
        {"n:addComponent(k)", "false"},
        {"n:addComponent(m)", "true"},
        {"n:getComponent('physics') == k", "true"},
        {"k:getOwner() == n", "true"},
        {"n:getComponent('none')", "nil"},
        {"n:removeComponent('physics')", "true"},
        {"n:removeComponent('physics')", "false"},
        {"k:getOwner()", "nil"},
        {"n:removeComponent(m)", "true"},
        {"n:removeComponent(m)", "false"},
        {"n:removeComponent(nil)", "false"},
        {"n:removeComponent(42)", "false"},
        {"n:addComponent(k) and n:removeAllComponents() == n", "true"},
        {"n:getComponent('physics')", "nil"},
    });
    EXPECT_EQ(raised("n:addComponent(c)"), "invalid arguments in function 'lua_duroz2dx_Node_addComponent'");
}

TEST_F(NodeBindings, UserObjectsOfAnyRefClassAreHeld) {
    Node* holder = node();
    holder->retain();  // outlives the frame below
    ASSERT_EQ(run("k = cc.Component:create(); n:setUserObject(k)"), "");
    Ref* held = holder->getUserObject();
    ASSERT_NE(held, nullptr);
    endFrame();  // only the node holds the component now
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(eval("tolua.type(k)"), "cc.Component");
    EXPECT_EQ(eval("k:getName()"), "");
    ASSERT_EQ(run("n:setUserObject(nil)"), "");
    EXPECT_EQ(holder->getUserObject(), nullptr);
    EXPECT_EQ(raised("k:getName()"), "invalid 'cobj' in function 'lua_duroz2dx_Component_getName'");
    holder->release();
}

TEST_F(NodeBindings, ParentAndSceneComeBackAsTheirClasses) {
    Scene* scene = Scene::create();
    setGlobal("s", scene, "cc.Scene");
    ASSERT_EQ(run("s:addChild(n); n:addChild(c)"), "");
    expectValues({
        {"c:getScene() == s", "true"},
        {"tolua.type(c:getScene())", "cc.Scene"},
        {"cc.Node:create():getScene()", "nil"},
        {"c:setParent(nil):getParent()", "nil"},
    });
}

// ---- Transform, geometry and coordinates ----

TEST_F(NodeBindings, PositionsFromNumbersOrTables) {
    expectValues({
        {"n:setPosition(10, 20):getPositionX() .. ',' .. n:getPositionY()", "10,20"},
        {"n:setPosition({x = 10, y = 20}):getPositionY()", "20"},
        {"n:setPosition({x = 5}):getPositionY()", "0"},
        {"n:setPositionX('3'):getPositionX()", "3"},
        {"n:setPositionZ(4):getPositionZ()", "4"},
        {"n:setPosition3D({x = 1, y = 2, z = 3}):getPosition3D().z", "3"},
        {"n:setNormalizedPosition({x = 0.5, y = 0.25}):getNormalizedPosition().y", "0.25"},
        {"n:setPositionNormalized({x = 0.75}):getPositionNormalized().x", "0.75"},
    });
    logs.clear();
    expectRaised({
        {"n:setPosition(10)", "cc.Node:setPosition has wrong number of arguments: 1, was expecting 1 \n"},
        {"n:setPosition(10, 'y')", "cc.Node:setPosition has wrong number of arguments: 2, was expecting 1 \n"},
        {"n:setPositionX({})", "invalid arguments in function 'lua_duroz2dx_Node_setPositionX'"},
    });
    EXPECT_TRUE(logs.contains("cc.Node:setPosition argument #2 is 'number'; 'table' expected."));
}

TEST_F(NodeBindings, ScaleRotationSkewAndVisibility) {
    expectValues({
        {"n:setScale(2):getScaleX() .. ',' .. n:getScaleY() .. ',' .. n:getScaleZ()", "2,2,2"},
        {"n:setScale(3, 4):getScaleX() .. ',' .. n:getScaleY() .. ',' .. n:getScale()", "3,4,3"},
        {"n:setScaleZ(5):getScaleZ()", "5"},
        {"n:setRotation(30):getRotationSkewX() .. ',' .. n:getRotationSkewY()", "30,30"},
        {"n:setRotationSkewY(45):getRotation()", "30"},
        {"n:setRotation3D({x = 1, y = 2, z = 3}):getRotation3D().y", "2"},
        {"n:setSkewX(10):setSkewY(20):getSkewX() + n:getSkewY()", "30"},
        {"n:setVisible(false):isVisible()", "false"},
        {"n:setVisible(nil):isVisible()", "false"},
        {"n:setGlobalZOrder(1.5):getGlobalZOrder()", "1.5"},
        {"n:setIgnoreAnchorPointForPosition(true):isIgnoreAnchorPointForPosition()", "true"},
        {"n:updateTransform() == n", "true"},
    });
}

TEST_F(NodeBindings, SizesBoxesAndAnchorPointsAsTables) {
    node()->setContentSize(Size(100, 50));
    node()->setAnchorPoint(Vec2(0.5f, 0.5f));
    node()->setPosition(200, 200);
    expectValues({
        {"n:getContentSize().width .. 'x' .. n:getContentSize().height", "100x50"},
        {"n:getAnchorPoint().x", "0.5"},
        {"n:getAnchorPointInPoints().y", "25"},
        {"n:getBoundingBox().x .. ',' .. n:getBoundingBox().y", "150,175"},
        {"n:getBoundingBox().width .. ',' .. n:getBoundingBox().height", "100,50"},
    });
}

TEST_F(NodeBindings, MatricesTravelAsArraysOfSixteen) {
    node()->setPosition(7, 8);
    ASSERT_EQ(run("m = n:getNodeToWorldTransform()"), "");
    expectValues({
        {"#m", "16"},
        {"m[13] .. ',' .. m[14] .. ',' .. m[16]", "7,8,1"},
        {"n:getNodeToParentTransform()[13]", "7"},
        {"n:getNodeToParentTransform(nil)[14]", "8"},
        {"n:getParentToNodeTransform()[13]", "-7"},
        {"n:getWorldToNodeTransform()[14]", "-8"},
        {"n:getNodeToParentAffineTransform().tx", "7"},
        {"n:getNodeToParentAffineTransform(c).ty", "8"},
        {"n:getParentToNodeAffineTransform().tx", "-7"},
        {"n:getNodeToWorldAffineTransform().a", "1"},
        {"n:getWorldToNodeAffineTransform().ty", "-8"},
        {"n:setNodeToParentTransform({1,0,0,0, 0,1,0,0, 0,0,1,0, 3,4,0,1}):getNodeToParentTransform()[13]", "3"},
    });
    logs.clear();
    expectRaised({
        {"n:setNodeToParentTransform({1,0,0,0, 0,1,0,0, 0,0,1,0, 3,4,0})",
         "invalid arguments in function 'lua_duroz2dx_Node_setNodeToParentTransform'"},
        {"n:getNodeToParentTransform('x')",
         "cc.Node:getNodeToParentTransform has wrong number of arguments: 1, was expecting 0 \n"},
        {"n:getNodeToParentAffineTransform(1)",
         "cc.Node:getNodeToParentAffineTransform has wrong number of arguments: 1, was expecting 0 \n"},
    });
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(NodeBindings, PointsConvertBetweenTheWorldAndTheNode) {
    node()->setPosition(100, 100);
    node()->setContentSize(Size(10, 10));
    node()->setAnchorPoint(Vec2(0.5f, 0.5f));
    expectValues({
        {"n:convertToNodeSpace({x = 100, y = 100}).x", "5"},
        {"n:convertToNodeSpace({}).y", "-95"},
        {"n:convertToNodeSpaceAR({x = 100, y = 100}).x", "0"},
        {"n:convertToWorldSpace({x = 5, y = 5}).y", "100"},
        {"n:convertToWorldSpaceAR({x = 1, y = 2}).y", "102"},
    });
    logs.clear();
    EXPECT_EQ(raised("n:convertToNodeSpace(3)"), "invalid arguments in function 'lua_duroz2dx_Node_convertToNodeSpace'");
    EXPECT_TRUE(logs.contains("cc.Node:convertToNodeSpace argument #2 is 'number'; 'table' expected."));
}

TEST_F(NodeBindings, TouchesConvertFromTheirViewLocation) {
    Touch* touch = new Touch();
    touch->autorelease();
    touch->setTouchInfo(1, 150.0f, 500.0f);  // GL (150, 140)
    setGlobal("t", touch, "cc.Touch");
    node()->setPosition(100, 100);
    expectValues({
        {"n:convertTouchToNodeSpace(t).x .. ',' .. n:convertTouchToNodeSpace(t).y", "50,40"},
        {"n:convertTouchToNodeSpaceAR(t).y", "40"},
        {"n:convertTouchToNodeSpace(nil).x", "0"},
    });
    EXPECT_TRUE(logs.contains("Warning: cc.Node:convertTouchToNodeSpace argument 2 is invalid native object(nullptr)"));
    EXPECT_EQ(raised("n:convertTouchToNodeSpace(n)"),
              "invalid arguments in function 'lua_duroz2dx_Node_convertTouchToNodeSpace'");
}

// ---- Actions, scheduling, callbacks, colour and rendering ----

TEST_F(NodeBindings, LifecycleCallbackSettersTakeNoLuaFunction) {
    int entered = 0;
    node()->setOnEnterCallback([&entered] { ++entered; });
    expectRaised({
        {"n:setOnEnterCallback(function() end)", "invalid arguments in function 'lua_duroz2dx_Node_setOnEnterCallback'"},
        {"n:setOnExitCallback(nil)", "invalid arguments in function 'lua_duroz2dx_Node_setOnExitCallback'"},
        {"n:setonEnterTransitionDidFinishCallback(1)",
         "invalid arguments in function 'lua_duroz2dx_Node_setonEnterTransitionDidFinishCallback'"},
        {"n:setonExitTransitionDidStartCallback('x')",
         "invalid arguments in function 'lua_duroz2dx_Node_setonExitTransitionDidStartCallback'"},
        {"n:setOnEnterCallback()", "cc.Node:setOnEnterCallback has wrong number of arguments: 0, was expecting 1 \n"},
    });
    node()->onEnter();
    EXPECT_EQ(entered, 1);  // the native callback stayed in place
    node()->onExit();
}

TEST_F(NodeBindings, ActionsRunAndStopThroughTheNode) {
    setGlobal("a", StepAction::create(1000, 3, 0x80000000u), "cc.Action");
    setGlobal("b", StepAction::create(1000, 3), "cc.Action");
    expectValues({
        {"n:runAction(a) == a", "true"},
        {"n:runAction(b) == b", "true"},
        {"n:getNumberOfRunningActions()", "2"},
        {"n:getNumberOfRunningActionsByTag(3)", "2"},
        {"n:getActionByTag(3) == a", "true"},
        {"n:getActionByTag(9)", "nil"},
        {"n:stopActionsByFlags(-1):getNumberOfRunningActions()", "1"},  // every bit: a goes
        {"n:getActionByTag(3) == b", "true"},
        {"n:stopAction(b):getNumberOfRunningActions()", "0"},
        {"n:runAction(a) and n:stopActionByTag(3):getNumberOfRunningActions()", "0"},
        {"n:runAction(a) and n:runAction(b) and n:stopAllActionsByTag(3):getNumberOfRunningActions()", "0"},
        {"n:runAction(a) and n:stopAllActions():getNumberOfRunningActions()", "0"},
        {"n:runAction(nil)", "nil"},
    });
    EXPECT_EQ(raised("n:runAction(n)"), "invalid arguments in function 'lua_duroz2dx_Node_runAction'");
}

TEST_F(NodeBindings, ServicesComeBackTypedAndNullIsRefused) {
    expectValues({
        {"tolua.type(n:getActionManager())", "cc.ActionManager"},
        {"tolua.type(n:getScheduler())", "cc.Scheduler"},
        {"tolua.type(n:getEventDispatcher())", "cc.EventDispatcher"},
        {"n:getActionManager() == c:getActionManager()", "true"},
        {"n:setActionManager(nil):getActionManager() ~= nil", "true"},
        {"n:setScheduler(nil):getScheduler() ~= nil", "true"},
        {"n:setEventDispatcher(nil):getEventDispatcher() ~= nil", "true"},
        {"n:getGLProgram()", "nil"},
        {"n:getGLProgramState()", "nil"},
        {"n:setGLProgram(nil):setGLProgramState(nil) == n", "true"},
    });
    auto* own = new ActionManager();
    own->autorelease();
    setGlobal("m", own, "cc.ActionManager");
    EXPECT_EQ(eval("n:setActionManager(m):getActionManager() == m"), "true");
    EXPECT_EQ(node()->getActionManager(), own);
    EXPECT_EQ(raised("n:setScheduler(m)"), "invalid arguments in function 'lua_duroz2dx_Node_setScheduler'");
}

TEST_F(NodeBindings, SchedulingAndPausing) {
    node()->schedule([](float) {}, "tick");
    expectValues({
        {"n:isScheduled('tick')", "true"},
        {"n:isScheduled('tock')", "false"},
        {"n:pause() == n and n:resume() == n", "true"},
        {"n:update(0.5) == n", "true"},
        {"n:cleanup():isScheduled('tick')", "false"},
        {"n:isRunning()", "false"},
        {"n:init()", "true"},
    });
}

TEST_F(NodeBindings, OpacityAndColourKeepTheirLowBits) {
    expectValues({
        {"n:setOpacity(300):getOpacity()", "44"},
        {"n:setOpacity(255.9):getOpacity()", "255"},
        {"n:getDisplayedOpacity()", "255"},
        {"n:setColor({r = 256, g = 10.7, b = -1}):getColor().r", "0"},
        {"n:getColor().g .. ',' .. n:getColor().b", "10,255"},
        {"n:getDisplayedColor().b", "255"},
        {"n:setOpacityModifyRGB(true):isOpacityModifyRGB()", "false"},
    });
}

TEST_F(NodeBindings, CascadingReachesTheChildren) {
    ASSERT_EQ(run("n:addChild(c); n:setCascadeOpacityEnabled(true); n:setCascadeColorEnabled(true)"), "");
    expectValues({
        {"n:isCascadeOpacityEnabled() and n:isCascadeColorEnabled()", "true"},
        {"n:setOpacity(128) and c:getDisplayedOpacity()", "128"},
        {"c:getOpacity()", "255"},
        {"n:setColor({r = 0, g = 255, b = 255}) and c:getDisplayedColor().r", "0"},
        {"c:updateDisplayedOpacity(300):getDisplayedOpacity()", "44"},
        {"c:updateDisplayedColor({r = 10, g = 20, b = 30}):getDisplayedColor().b", "30"},
    });
}

TEST_F(NodeBindings, CameraMasksReachTheChildrenByDefault) {
    ASSERT_EQ(run("n:addChild(c)"), "");
    expectValues({
        {"n:getCameraMask()", "1"},
        {"n:setCameraMask(4) and c:getCameraMask()", "4"},
        {"n:setCameraMask(65538, false):getCameraMask() .. ',' .. c:getCameraMask()", "2,4"},
    });
}

TEST_F(NodeBindings, VisitAndDrawTakeNothingOrAllThree) {
    expectValues({
        {"n:visit() == n", "true"},
        {"n:draw() == n", "true"},
        {"n:visit(nil, {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}, 0) == n", "true"},
        {"n:draw(nil, {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}, 0) == n", "true"},
    });
    expectRaised({
        {"n:visit(nil, {})", "cc.Node:visit has wrong number of arguments: 2, was expecting 3 \n"},
        {"n:visit(nil, {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15}, 0)",
         "cc.Node:visit has wrong number of arguments: 3, was expecting 3 \n"},
        {"n:draw(n, {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}, 0)",
         "cc.Node:draw has wrong number of arguments: 3, was expecting 3 \n"},
    });
}

TEST_F(NodeBindings, NamesAndTags) {
    expectValues({
        {"n:setName(12):getName()", "12"},
        {"n:setName(nil):getName()", ""},
        {"n:setTag(-3.7):getTag()", "-3"},
        {"n:getChildrenCount()", "0"},
    });
    EXPECT_EQ(raised("n:setTag({})"), "invalid arguments in function 'lua_duroz2dx_Node_setTag'");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
