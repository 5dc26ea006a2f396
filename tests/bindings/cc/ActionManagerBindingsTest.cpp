#include <gtest/gtest.h>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/StepAction.h"

namespace duroz2d {
namespace test {
namespace {

class ActionManagerBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("m = cc.ActionManager:new(); n = cc.Node:create(); o = cc.Node:create()"), "");
        action = StepAction::create(1000, 5, 0x2);
        setGlobal("a", action, "cc.Action");
        setGlobal("b", StepAction::create(1000, 6), "cc.Action");
    }
    ActionManager* manager() { return global<ActionManager>("m"); }
    StepAction* action = nullptr;
};

TEST_F(ActionManagerBindings, NewMakesAManagerOfItsOwn) {
    expectValues({
        {"tolua.type(m)", "cc.ActionManager"},
        {"m ~= n:getActionManager()", "true"},
    });
    expectRaised({
        {"cc.ActionManager:new(1)", "cc.ActionManager:ActionManager has wrong number of arguments: 1, was expecting 0 \n"},
        {"m:getActionByTag(5)", "cc.ActionManager:getActionByTag has wrong number of arguments: 1, was expecting 2 \n"},
    });
}

TEST_F(ActionManagerBindings, ActionsAddedFoundAndRemoved) {
    expectValues({
        {"m:addAction(a, n, nil) == m", "true"},
        {"m:addAction(b, n, false):getNumberOfRunningActionsInTarget(n)", "2"},
        {"m:getActionByTag(5, n) == a", "true"},
        {"m:getActionByTag(7, n)", "nil"},
        {"m:getNumberOfRunningActionsInTargetByTag(n, 6)", "1"},
        {"m:update(0.5) and m:removeActionByTag(6, n):getNumberOfRunningActionsInTarget(n)", "1"},
        {"m:removeActionsByFlags(2, n):getNumberOfRunningActionsInTarget(n)", "0"},
        {"m:addAction(a, n, false):removeAction(a):getNumberOfRunningActionsInTarget(n)", "0"},
        {"m:addAction(a, n, false):addAction(b, o, false):removeAllActionsFromTarget(n)"
         ":getNumberOfRunningActionsInTarget(o)", "1"},
        {"m:removeAllActions():getNumberOfRunningActionsInTarget(o)", "0"},
        {"m:addAction(a, n, false):addAction(b, n, false):removeAllActionsByTag(5, n)"
         ":getNumberOfRunningActionsInTarget(n)", "1"},
    });
    EXPECT_EQ(action->steps, 1);
    logs.clear();
    EXPECT_EQ(raised("m:addAction(a, n, 1)"), "invalid arguments in function 'lua_duroz2dx_ActionManager_addAction'");
    EXPECT_TRUE(logs.contains("cc.ActionManager:addAction argument #4 is 'number'; 'boolean' expected."));
    EXPECT_EQ(raised("m:pauseTarget(a)"), "invalid arguments in function 'lua_duroz2dx_ActionManager_pauseTarget'");
}

TEST_F(ActionManagerBindings, PausedTargetsComeBackAsAnArrayThatResumesThem) {
    ASSERT_EQ(run("m:addAction(a, n, false); m:addAction(b, o, false)"), "");
    expectValues({
        {"#m:pauseAllRunningActions()", "2"},
        {"#m:pauseAllRunningActions()", "0"},
    });
    ASSERT_EQ(run("m:resumeTarget(n); paused = m:pauseAllRunningActions()"), "");
    EXPECT_EQ(eval("#paused .. ',' .. tostring(paused[1] == n)"), "1,true");
    ASSERT_EQ(run("m:resumeTargets({n, 1, 'x'}):update(0.1)"), "");
    EXPECT_EQ(action->steps, 1);
    EXPECT_TRUE(manager()->isTargetPaused(global<Node>("o")));
    ASSERT_EQ(run("m:pauseTarget(n):update(0.1)"), "");
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(raised("m:resumeTargets('n')"), "invalid arguments in function 'lua_duroz2dx_ActionManager_resumeTargets'");
}

// The array's elements reach the engine only as what they are: an action
// in the array is no node, and a node whose proxy is gone is skipped.
TEST_F(ActionManagerBindings, ResumeTargetsTakesOnlyLiveNodes) {
    ASSERT_EQ(run("m:addAction(a, n, true); m:addAction(b, o, true); gone = cc.Node:create()"), "");
    // The pool lets go of the node nobody holds; the manager is kept.
    manager()->retain();
    endFrame();
    EXPECT_EQ(eval("tolua.isnull(gone)"), "true");
    ASSERT_EQ(run("m:resumeTargets({a, gone, {}, n}):update(0.1)"), "");
    EXPECT_EQ(action->steps, 1);
    EXPECT_TRUE(manager()->isTargetPaused(global<Node>("o")));
    ASSERT_EQ(run("m:resumeTargets(m:pauseAllRunningActions()):update(0.1)"), "");
    EXPECT_EQ(action->steps, 2);
    EXPECT_TRUE(manager()->isTargetPaused(global<Node>("o")));
    manager()->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
