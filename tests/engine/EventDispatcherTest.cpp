#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

using Heard = std::vector<std::string>;

class EventDispatcherTest : public ::testing::Test {
protected:
    EventDispatcherTest() {
        director->runWithScene(scene);
        director->stepFrame(0.0f);
    }
    ~EventDispatcherTest() override { Director::destroyInstance(); }

    // A node in the running scene at that z-order.
    Node* child(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    EventListenerCustom* custom(const std::string& name, const std::string& event = "GAME") {
        return EventListenerCustom::create(event, [this, name](EventCustom*) { heard.push_back(name); });
    }

    // A one-by-one touch listener that claims touches when told to.
    EventListenerTouchOneByOne* toucher(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claims;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        return listener;
    }

    void touch(EventTouch::EventCode code, Touch* finger) {
        auto* event = new EventTouch();
        event->setEventCode(code);
        event->setTouches({finger});
        dispatcher->dispatchEvent(event);
        event->release();
    }

    Heard taken() {
        Heard out;
        out.swap(heard);
        return out;
    }

    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    Scene* scene = Scene::create();
    Heard heard;
};

TEST_F(EventDispatcherTest, FixedBelowZeroThenNodesOnTopFirstThenFixedAboveZero) {
    Node* back = child(scene, -1);
    Node* front = child(scene, 2);
    Node* middle = child(scene, 0);
    Node* frontChild = child(front, 0);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed+3"), 3);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("middle"), middle);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("back"), back);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed-1"), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("scene"), scene);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("frontChild"), frontChild);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("front"), front);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed-5"), -5);
    dispatcher->addEventListenerWithFixedPriority(custom("fixed+1"), 1);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"fixed-5", "fixed-1", "frontChild", "front", "middle", "scene", "back", "fixed+1",
                              "fixed+3"}));
}

TEST_F(EventDispatcherTest, PausedTargetsHearNothingUntilResumed) {
    Node* parent = child(scene, 0);
    Node* kid = child(parent, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("parent"), parent);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("kid"), kid);
    dispatcher->pauseEventListenersForTarget(parent);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"kid"}));
    EXPECT_TRUE(dispatcher->isPausedTarget(parent));
    dispatcher->pauseEventListenersForTarget(parent, true);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_TRUE(taken().empty());
    dispatcher->resumeEventListenersForTarget(parent, true);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"kid", "parent"}));
}

TEST_F(EventDispatcherTest, ANodeSleepsOffTheSceneWakesOnItAndTakesItsListenersWhenItDies) {
    Node* node = Node::create();
    node->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(custom("node"), node);
    scene->addChild(node);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"node"}));
    scene->removeChild(node, false);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_TRUE(taken().empty());
    scene->addChild(node);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"node"}));
    scene->removeChild(node);
    node->release();
    director->stepFrame(0.0f);  // the frame's end lets go of the last reference
    EXPECT_FALSE(dispatcher->hasEventListener("GAME"));
}

TEST_F(EventDispatcherTest, NodesOffTheRunningSceneHearNothing) {
    Node* loose = Node::create();
    dispatcher->addEventListenerWithSceneGraphPriority(custom("loose"), loose);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_TRUE(taken().empty());
    dispatcher->removeEventListenersForTarget(loose);
    EXPECT_FALSE(dispatcher->hasEventListener("GAME"));
}

TEST_F(EventDispatcherTest, ARemovedListenerHearsNothingMoreEvenInTheSameEvent) {
    EventListenerCustom* second = custom("second");
    auto* first = EventListenerCustom::create("GAME", [&](EventCustom*) {
        heard.push_back("first");
        dispatcher->removeEventListener(second);
    });
    dispatcher->addEventListenerWithFixedPriority(first, 1);
    dispatcher->addEventListenerWithFixedPriority(second, 2);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"first"}));
    EXPECT_FALSE(second->isRegistered());
}

TEST_F(EventDispatcherTest, AListenerMayRemoveItselfAndOneAddedDuringDispatchHearsTheNextEvent) {
    EventListenerCustom* self = nullptr;
    self = EventListenerCustom::create("GAME", [&](EventCustom*) {
        heard.push_back("self");
        dispatcher->removeEventListener(self);
        dispatcher->addEventListenerWithFixedPriority(custom("added"), 5);
    });
    dispatcher->addEventListenerWithFixedPriority(self, 1);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"self"}));
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"added"}));
}

TEST_F(EventDispatcherTest, ANodeDestroyedDuringDispatchIsHeardNoMore) {
    Node* doomed = child(scene, 0);
    director->stepFrame(0.0f);  // only its parent holds it now
    dispatcher->addEventListenerWithSceneGraphPriority(custom("doomed"), doomed);
    dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("GAME", [&](EventCustom*) {
        heard.push_back("killer");
        scene->removeChild(doomed);
    }), -1);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"killer"}));
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"killer"}));
}

TEST_F(EventDispatcherTest, RemovingEveryListenerDuringDispatchIsSafe) {
    dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("GAME", [&](EventCustom*) {
        heard.push_back("wiper");
        dispatcher->removeAllEventListeners();
    }), 1);
    dispatcher->addEventListenerWithFixedPriority(custom("after"), 2);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"wiper"}));
    EXPECT_FALSE(dispatcher->hasEventListener("GAME"));
}

TEST_F(EventDispatcherTest, StoppedEventsGoNoFurther) {
    dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("GAME", [&](EventCustom* event) {
        heard.push_back("stopper");
        event->stopPropagation();
    }), 1);
    dispatcher->addEventListenerWithFixedPriority(custom("after"), 2);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"stopper"}));
}

TEST_F(EventDispatcherTest, CustomEventsReachOnlyTheirNameAndCarryTheSendersData) {
    int payload = 7;
    void* seen = nullptr;
    dispatcher->addCustomEventListener("GAME", [&](EventCustom* event) { seen = event->getUserData(); });
    dispatcher->addEventListenerWithFixedPriority(custom("other", "OTHER"), 1);
    dispatcher->dispatchCustomEvent("GAME", &payload);
    EXPECT_EQ(seen, &payload);
    EXPECT_TRUE(taken().empty());
    dispatcher->removeCustomEventListeners("GAME");
    EXPECT_FALSE(dispatcher->hasEventListener("GAME"));
    EXPECT_TRUE(dispatcher->hasEventListener("OTHER"));
}

TEST_F(EventDispatcherTest, DisabledListenersAndDispatchersDeliverNothing) {
    EventListenerCustom* listener = custom("l");
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    listener->setEnabled(false);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_TRUE(taken().empty());
    listener->setEnabled(true);
    dispatcher->setEnabled(false);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_TRUE(taken().empty());
    dispatcher->setEnabled(true);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"l"}));
}

TEST_F(EventDispatcherTest, RefusesListenersThatCannotHearOrAreAddedTwice) {
    test::LogCapture logs;
    auto* empty = new EventListenerCustom();
    dispatcher->addEventListenerWithFixedPriority(empty, 1);
    EXPECT_FALSE(empty->isRegistered());
    empty->release();
    EventListenerCustom* listener = custom("once");
    dispatcher->addEventListenerWithFixedPriority(listener, 0);  // 0 is the scene graph's
    EXPECT_FALSE(listener->isRegistered());
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatcher->addEventListenerWithFixedPriority(listener, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(custom("nobody"), nullptr);
    dispatcher->addEventListenerWithFixedPriority(nullptr, 1);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"once"}));
}

TEST_F(EventDispatcherTest, SetPriorityReordersFixedListeners) {
    EventListenerCustom* a = custom("a");
    dispatcher->addEventListenerWithFixedPriority(a, 1);
    dispatcher->addEventListenerWithFixedPriority(custom("b"), 2);
    dispatcher->setPriority(a, 3);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"b", "a"}));
}

TEST_F(EventDispatcherTest, ASwallowedTouchGoesToItsClaimerAlone) {
    Node* front = child(scene, 1);
    Node* back = child(scene, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(toucher("back", true, false), back);
    dispatcher->addEventListenerWithSceneGraphPriority(toucher("front", true, true), front);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { heard.push_back("all:began"); };
    dispatcher->addEventListenerWithFixedPriority(all, 1);
    Touch* finger = new Touch();
    finger->setTouchInfo(1, 10, 10);
    touch(EventTouch::EventCode::BEGAN, finger);
    touch(EventTouch::EventCode::ENDED, finger);
    EXPECT_EQ(taken(), (Heard{"front:began", "front:ended"}));
    finger->release();
}

TEST_F(EventDispatcherTest, ATouchNobodySwallowsReachesEveryClaimerAndThenAllAtOnce) {
    Node* front = child(scene, 1);
    dispatcher->addEventListenerWithSceneGraphPriority(toucher("front", true, false), front);
    dispatcher->addEventListenerWithFixedPriority(toucher("refuser", false, true), -1);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
        heard.push_back("all:" + std::to_string(touches.size()));
    };
    dispatcher->addEventListenerWithFixedPriority(all, 1);
    Touch* finger = new Touch();
    finger->setTouchInfo(1, 10, 10);
    touch(EventTouch::EventCode::BEGAN, finger);
    touch(EventTouch::EventCode::ENDED, finger);
    // The refuser did not claim the touch: it hears no end.
    EXPECT_EQ(taken(), (Heard{"refuser:began", "front:began", "all:1", "front:ended"}));
    finger->release();
}

TEST_F(EventDispatcherTest, KeyboardListenersHearPressAndRelease) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) { heard.push_back("down"); };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) { heard.push_back("up"); };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);
    for (bool pressed : {true, false}) {
        auto* event = new EventKeyboard(EventKeyboard::KeyCode::KEY_ESCAPE, pressed);
        dispatcher->dispatchEvent(event);
        event->release();
    }
    EXPECT_EQ(taken(), (Heard{"down", "up"}));
    dispatcher->removeEventListenersForType(EventListener::Type::KEYBOARD);
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerKeyboard::LISTENER_ID));
}

TEST_F(EventDispatcherTest, AClonedListenerHearsLikeTheOriginal) {
    EventListenerCustom* copy = custom("c")->clone();
    dispatcher->addEventListenerWithFixedPriority(copy, 1);
    dispatcher->dispatchCustomEvent("GAME");
    EXPECT_EQ(taken(), (Heard{"c"}));
}

}  // namespace
}  // namespace duroz2d
