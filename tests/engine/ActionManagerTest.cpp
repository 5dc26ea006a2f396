#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/support/StepAction.h"

namespace duroz2d {
namespace test {
namespace {

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new ActionManager();
        target = Node::create();
        other = Node::create();
    }
    void TearDown() override {
        manager->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    ActionManager* manager = nullptr;
    Node* target = nullptr;
    Node* other = nullptr;
};

TEST_F(ActionManagerTest, StartedActionsStepPerTargetInTheOrderAdded) {
    std::vector<std::string> order;
    StepAction* first = StepAction::create();
    StepAction* second = StepAction::create();
    StepAction* third = StepAction::create();
    first->onStep = [&] { order.push_back("first"); };
    second->onStep = [&] { order.push_back("second"); };
    third->onStep = [&] { order.push_back("third"); };
    manager->addAction(first, target, false);
    manager->addAction(second, other, false);
    manager->addAction(third, target, false);

    EXPECT_EQ(first->getTarget(), target);
    EXPECT_EQ(first->getOriginalTarget(), target);
    manager->update(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "second"}));
    EXPECT_EQ(first->elapsed, 0.5f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(target), 2);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 3);
}

TEST_F(ActionManagerTest, ActionsAndTargetsAreHeldWhileTheyRun) {
    StepAction* action = StepAction::create(2);
    EXPECT_EQ(action->getReferenceCount(), 1u);
    manager->addAction(action, target, false);
    EXPECT_EQ(action->getReferenceCount(), 2u);
    EXPECT_EQ(target->getReferenceCount(), 2u);

    action->retain();
    manager->update(0.1f);
    manager->update(0.1f);  // done: stopped and let go
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getReferenceCount(), 2u);  // this test's and the pool's
    EXPECT_EQ(target->getReferenceCount(), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(target), 0);
    action->release();
}

TEST_F(ActionManagerTest, TagsAndFlagsPickActionsOfOneTarget) {
    StepAction* a = StepAction::create(1000, 7);
    StepAction* b = StepAction::create(1000, 7);
    StepAction* c = StepAction::create(1000, 8);
    StepAction* elsewhere = StepAction::create(1000, 7);
    c->setFlags(0x4);
    b->setFlags(0x6);
    for (StepAction* action : {a, b, c}) {
        manager->addAction(action, target, false);
    }
    manager->addAction(elsewhere, other, false);

    EXPECT_EQ(manager->getActionByTag(7, target), a);
    EXPECT_EQ(manager->getActionByTag(9, target), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTargetByTag(target, 7), 2u);

    manager->removeActionByTag(7, target);
    EXPECT_EQ(manager->getActionByTag(7, target), b);
    manager->removeActionsByFlags(0x4, target);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(target), 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(other), 1);

    manager->addAction(a, target, false);
    manager->addAction(b, target, false);
    manager->removeAllActionsByTag(7, target);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(target), 0);
    manager->removeAction(elsewhere);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, AnActionRunsOnceOnATarget) {
    StepAction* action = StepAction::create();
    manager->addAction(action, target, false);
    manager->addAction(action, target, false);
    manager->addAction(nullptr, target, false);
    manager->addAction(StepAction::create(), nullptr, false);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1);
}

TEST_F(ActionManagerTest, PausedTargetsStandStill) {
    StepAction* action = StepAction::create();
    StepAction* running = StepAction::create();
    manager->addAction(action, target, true);
    manager->addAction(running, other, false);
    manager->update(1.0f);
    EXPECT_EQ(action->steps, 0);
    EXPECT_TRUE(manager->isTargetPaused(target));

    // A target that has actions keeps its state when another arrives.
    manager->addAction(StepAction::create(), target, false);
    EXPECT_TRUE(manager->isTargetPaused(target));
    manager->resumeTarget(target);
    manager->update(1.0f);
    EXPECT_EQ(action->steps, 1);

    Vector<Node*> paused = manager->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 2);
    EXPECT_EQ(paused.at(0), target);
    EXPECT_EQ(paused.at(1), other);
    manager->update(1.0f);
    EXPECT_EQ(running->steps, 2);
    EXPECT_TRUE(manager->pauseAllRunningActions().empty());
    manager->resumeTargets(paused);
    manager->update(1.0f);
    EXPECT_EQ(running->steps, 3);
}

TEST_F(ActionManagerTest, AnActionMayRemoveItselfFromInsideItsStep) {
    StepAction* self = StepAction::create(1);  // would be done, but is gone first
    StepAction* next = StepAction::create();
    self->onStep = [&] { manager->removeAction(self); };
    manager->addAction(self, target, false);
    manager->addAction(next, target, false);
    manager->update(0.1f);
    EXPECT_EQ(self->stops, 0);
    EXPECT_EQ(next->steps, 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(target), 1);
}

TEST_F(ActionManagerTest, AnActionRemovedByAnEarlierStepDoesNotStep) {
    StepAction* first = StepAction::create();
    StepAction* second = StepAction::create();
    first->onStep = [&] { manager->removeAction(second); };
    manager->addAction(first, target, false);
    manager->addAction(second, target, false);
    manager->update(0.1f);
    EXPECT_EQ(second->steps, 0);
}

TEST_F(ActionManagerTest, ATargetMayBeRemovedForGoodFromInsideAStep) {
    int deaths = 0;
    struct DoomedNode : Node {
        explicit DoomedNode(int* deaths) : _deaths(deaths) {}
        ~DoomedNode() override { ++*_deaths; }
        int* _deaths;
    };
    Node* doomed = new DoomedNode(&deaths);  // held by this test alone, not by the pool
    StepAction* first = StepAction::create();
    StepAction* second = StepAction::create();
    StepAction* onOther = StepAction::create();
    first->onStep = [&] {
        manager->removeAllActionsFromTarget(doomed);
        doomed->release();
        EXPECT_EQ(deaths, 0);  // the frame still holds it
    };
    manager->addAction(first, doomed, false);
    manager->addAction(second, doomed, false);
    manager->addAction(onOther, other, false);
    manager->update(0.1f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(second->steps, 0);
    EXPECT_EQ(onOther->steps, 1);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1);
}

TEST_F(ActionManagerTest, ATargetPausedDuringAFrameStepsNoFurther) {
    StepAction* first = StepAction::create();
    StepAction* second = StepAction::create();
    first->onStep = [&] {
        if (first->steps == 1) {
            manager->pauseTarget(target);
        }
    };
    manager->addAction(first, target, false);
    manager->addAction(second, target, false);
    manager->update(0.1f);
    EXPECT_EQ(second->steps, 0);
    manager->resumeTarget(target);
    manager->update(0.1f);
    EXPECT_EQ(second->steps, 1);
}

TEST_F(ActionManagerTest, AnActionAddedDuringAFrameFirstStepsInTheNext) {
    StepAction* late = StepAction::create();
    StepAction* first = StepAction::create();
    first->onStep = [&] {
        if (first->steps == 1) {
            manager->addAction(late, other, false);
        }
    };
    manager->addAction(first, target, false);
    manager->update(0.1f);
    EXPECT_EQ(late->steps, 0);
    manager->update(0.1f);
    EXPECT_EQ(late->steps, 1);
}

TEST_F(ActionManagerTest, RemovingEverythingFromInsideAStepEndsTheFrame) {
    StepAction* first = StepAction::create();
    StepAction* onOther = StepAction::create();
    first->onStep = [&] { manager->removeAllActions(); };
    manager->addAction(first, target, false);
    manager->addAction(onOther, other, false);
    manager->update(0.1f);
    EXPECT_EQ(onOther->steps, 0);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

// ---- Through the node and the director ----

class NodeActionsTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(NodeActionsTest, TheDirectorStepsNodeActionsBeforeOtherUpdates) {
    Director* director = Director::getInstance();
    Node* node = Node::create();
    node->retain();  // the frame drains the pool; the test keeps using the node after it
    node->onEnter();
    std::vector<std::string> order;
    StepAction* action = StepAction::create();
    action->onStep = [&] { order.push_back("action"); };
    director->getScheduler()->schedulePerFrame([&](float) { order.push_back("update"); }, node, -1000, false);
    EXPECT_EQ(node->runAction(action), action);
    director->stepFrame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update"}));
    director->getScheduler()->unscheduleUpdate(node);
    node->onExit();
    node->cleanup();
    node->release();
}

TEST_F(NodeActionsTest, TheDirectorStepsTheActionManagerItHolds) {
    Director* director = Director::getInstance();
    ActionManager* original = director->getActionManager();
    original->retain();
    auto* replacement = new ActionManager();
    director->setActionManager(replacement);
    replacement->release();
    director->setActionManager(nullptr);  // refused
    EXPECT_EQ(director->getActionManager(), replacement);

    Node* node = Node::create();
    EXPECT_EQ(node->getActionManager(), replacement);
    StepAction* action = StepAction::create();
    StepAction* forgotten = StepAction::create();
    replacement->addAction(action, node, false);
    original->addAction(forgotten, node, false);
    director->stepFrame(0.1f);
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(forgotten->steps, 0);

    // A new scheduler takes the action manager's update along.
    Scheduler* originalScheduler = director->getScheduler();
    originalScheduler->retain();
    auto* scheduler = new Scheduler();
    director->setScheduler(scheduler);
    scheduler->release();
    director->stepFrame(0.1f);
    EXPECT_EQ(action->steps, 2);

    original->removeAllActions();
    replacement->removeAllActions();
    director->setActionManager(original);
    director->setScheduler(originalScheduler);
    original->release();
    originalScheduler->release();
}

TEST_F(NodeActionsTest, ANodeRunsActionsOnlyWhileRunning) {
    Node* node = Node::create();
    StepAction* action = StepAction::create(1000, 3);
    node->runAction(action);
    ActionManager* manager = node->getActionManager();
    manager->update(0.1f);
    EXPECT_EQ(action->steps, 0);
    node->onEnter();
    manager->update(0.1f);
    EXPECT_EQ(action->steps, 1);
    node->pause();
    manager->update(0.1f);
    node->resume();
    manager->update(0.1f);
    EXPECT_EQ(action->steps, 2);

    EXPECT_EQ(node->getActionByTag(3), action);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(3), 1u);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    node->runAction(StepAction::create(1000, 4));
    node->onExit();
    node->cleanup();  // stops the actions
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(NodeActionsTest, ANewActionManagerStopsTheActionsOfTheOld) {
    Node* node = Node::create();
    node->runAction(StepAction::create());
    ActionManager* own = new ActionManager();
    node->setActionManager(own);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node), 0);
    node->runAction(StepAction::create());
    EXPECT_EQ(own->getNumberOfRunningActionsInTarget(node), 1);
    node->stopAllActions();
    own->release();
}

TEST_F(NodeActionsTest, ScheduledCallbacksWaitForTheNodeToRun) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Node* node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    EXPECT_TRUE(node->isScheduled("tick"));
    scheduler->update(0.1f);
    EXPECT_EQ(ticks, 0);
    node->onEnter();
    scheduler->update(0.1f);
    EXPECT_EQ(ticks, 1);
    node->unschedule("tick");
    EXPECT_FALSE(node->isScheduled("tick"));
    node->onExit();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
