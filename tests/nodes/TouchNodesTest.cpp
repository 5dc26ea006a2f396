// The game's touch, button and scroll nodes driven through the engine's
// dispatcher on a headless 960 x 640 view, with recording receivers in
// place of Lua callbacks, and their per-frame steps at a fixed dt.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/2d/Director.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Touch.h"
#include "engine/host/GLViewImpl.h"
#include "nodes/ButtonNode.h"
#include "nodes/ScrollNode.h"
#include "tests/nodes/NodesFixture.h"

namespace duroz2d {
namespace brinmar {
namespace {

// A stand-in for a script's callback: what it was called with, and the
// value its Lua function would return.
struct Recorder {
    int result = 1;
    std::vector<std::vector<std::string>> calls;

    // Each call's values as text, "phase id x y" for a touch node.
    std::vector<std::string> column(size_t at) const {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            out.push_back(at < call.size() ? call[at] : "");
        }
        return out;
    }
    ScriptCallback* callback() { return reinterpret_cast<ScriptCallback*>(this); }
};

std::string text(const LuaValue& value) {
    switch (value.tag()) {
        case kLuaValueInt:
            return std::to_string(value.asInt());
        case kLuaValueFloat: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", value.asFloat());
            return buffer;
        }
        case kLuaValueString:
            return value.asString();
        case kLuaValueObject:
            return "object";
        default:
            return "?";
    }
}

class TouchNodesTest : public test::NodesFixture {
protected:
    TouchNodesTest() {
        ScriptCallbackHooks hooks;
        hooks.retain = [](ScriptCallback*) {};
        hooks.release = [](ScriptCallback*) {};
        hooks.invoke = [](ScriptCallback* callback, const LuaValueList& values) {
            auto* recorder = reinterpret_cast<Recorder*>(callback);
            std::vector<std::string> call;
            for (const LuaValue& value : values) {
                call.push_back(text(value));
            }
            recorder->calls.push_back(call);
            return recorder->result;
        };
        setScriptCallbackHooks(hooks);
        view = GLViewImpl::createHeadless("test", Size(960, 640));
        Director::getInstance()->setOpenGLView(view);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->stepFrame(0.0f);
    }
    ~TouchNodesTest() override { setScriptCallbackHooks(ScriptCallbackHooks()); }

    // A finger at GL point (x, y).
    void touch(const char* phase, int id, float x, float y) {
        intptr_t ids[] = {id};
        float xs[] = {x};
        float ys[] = {640 - y};
        const std::string p = phase;
        if (p == "began") {
            view->handleTouchesBegin(1, ids, xs, ys);
        } else if (p == "moved") {
            view->handleTouchesMove(1, ids, xs, ys);
        } else if (p == "ended") {
            view->handleTouchesEnd(1, ids, xs, ys);
        } else {
            view->handleTouchesCancel(1, ids, xs, ys);
        }
    }

    TouchNode* touchNode(int priority, float x, float y, float w, float h, Node* parent, Recorder* recorder,
                         bool boundsCheck = true) {
        TouchNode* node = TouchNode::create(priority, boundsCheck);
        node->setPosition(x, y);
        node->setContentSize(Size(w, h));
        if (recorder) {
            node->registerScriptTouchHandler(recorder->callback());
        }
        parent->addChild(node);
        return node;
    }

    GLViewImpl* view = nullptr;
    Scene* scene = nullptr;
};

using Column = std::vector<std::string>;

TEST_F(TouchNodesTest, ChildrenFirstThenAscendingPriority) {
    Recorder root, low, high;
    TouchNode* parent = touchNode(10, 0, 0, 400, 400, scene, &root);
    // Without the bounds check a child claims only what its receiver takes.
    touchNode(5, 0, 0, 100, 100, parent, &high, false);
    touchNode(3, 0, 0, 100, 100, parent, &low, false);
    ASSERT_EQ(parent->getChildTouchNodes().size(), 2);
    EXPECT_EQ(parent->getTouchListener()->getFixedPriority(), 9);
    touch("began", 0, 50, 50);
    touch("ended", 0, 50, 50);
    EXPECT_EQ(low.column(0), (Column{"0", "2"}));
    EXPECT_TRUE(high.calls.empty());
    EXPECT_TRUE(root.calls.empty());
    // The lower-priority child refuses: the next child, then the parent.
    low.result = 0;
    high.result = 0;
    touch("began", 1, 50, 50);
    touch("ended", 1, 50, 50);
    EXPECT_EQ(high.column(0), (Column{"0"}));
    EXPECT_EQ(root.column(0), (Column{"0", "2"}));
    EXPECT_EQ(root.calls[0], (Column{"0", "1", "50", "50"}));
    // A root's listener takes the new priority as it is.
    parent->setTouchPriority(20);
    EXPECT_EQ(parent->getTouchListener()->getFixedPriority(), 20);
}

TEST_F(TouchNodesTest, BoundsAndOutsideChecks) {
    Recorder inner;
    // Bounds check, no receiver: it swallows what begins inside.
    TouchNode* silent = touchNode(10, 0, 0, 100, 100, scene, nullptr);
    Recorder below;
    TouchNode* under = TouchNode::create(50, false);
    under->registerScriptTouchHandler(below.callback());
    scene->addChild(under);
    touch("began", 0, 100, 100);  // the edge is inside
    touch("ended", 0, 100, 100);
    EXPECT_TRUE(below.calls.empty());
    touch("began", 0, 150, 50);
    touch("ended", 0, 150, 50);
    EXPECT_EQ(below.column(0), (Column{"0", "2"}));
    // With the outside check its children hear touches outside it.
    touchNode(0, 120, 0, 100, 100, silent, &inner);
    below.calls.clear();
    touch("began", 0, 150, 50);
    touch("ended", 0, 150, 50);
    EXPECT_TRUE(inner.calls.empty());
    silent->setOutsideCheck(true);
    touch("began", 0, 150, 50);
    touch("ended", 0, 150, 50);
    EXPECT_EQ(inner.column(0), (Column{"0", "2"}));
    EXPECT_EQ(below.column(0), (Column{"0", "2"}));
}

TEST_F(TouchNodesTest, MoveThrowDistanceAndPhases) {
    struct Case {
        float toX, toY;
        bool kept;
        Column thrower, taker;
    };
    const Case cases[] = {
        {70, 50, false, {"0", "1", "2"}, {}},               // |dx| + |dy| = 20: no throw
        {70.5f, 50, false, {"0", "3", "-1"}, {"0", "2"}},   // 20.5 throws
        {100.1f, 50, false, {"0", "3", "-1"}, {"0", "2"}},  // beyond the width throws
        {70.5f, 50, true, {"0", "1", "3"}, {"0", "2"}},     // kept: the end as cancelled
    };
    for (const Case& c : cases) {
        Recorder outer, thrower;
        ScrollNode* taker = ScrollNode::create(Size(400, 400), 10, true, true);
        taker->setScriptHandler(outer.callback());
        scene->addChild(taker);
        TouchNode* node = touchNode(0, 0, 0, 100, 100, taker->getScrollNode(), &thrower);
        node->setTouchThrowProperty(true, c.kept);
        touch("began", 0, 50, 50);
        touch("moved", 0, c.toX, c.toY);
        touch("ended", 0, c.toX, c.toY);
        EXPECT_EQ(thrower.column(0), c.thrower) << c.toX << (c.kept ? " kept" : "");
        std::vector<std::string> kinds;
        for (const auto& call : outer.calls) {
            if (call[1] == "single") {
                kinds.push_back(call[2]);
            }
        }
        EXPECT_EQ(kinds.empty(), c.taker.empty()) << c.toX;
        // The next touch can throw again: the switches reset at the end.
        EXPECT_TRUE(node->isMoveThrowEnable());
        EXPECT_EQ(node->isTouchThrowKept(), c.kept);
        taker->removeFromParent();
    }
}

TEST_F(TouchNodesTest, RemovedDuringATouchWaitsForItsEnd) {
    Recorder recorder;
    TouchNode* node = touchNode(10, 0, 0, 100, 100, scene, &recorder);
    node->retain();
    const unsigned int held = node->getReferenceCount();
    touch("began", 0, 50, 50);
    node->removeFromParent();  // the scene's reference goes, the node keeps one
    EXPECT_TRUE(node->isPendingExit());
    EXPECT_EQ(node->getReferenceCount(), held);
    touch("moved", 0, 60, 50);
    touch("ended", 0, 60, 50);
    EXPECT_EQ(recorder.column(0), (Column{"0"}));
    EXPECT_FALSE(node->isPendingExit());
    EXPECT_FALSE(node->isTouchRegistered());
    EXPECT_EQ(node->getReferenceCount(), held - 1);
    node->release();
}

TEST_F(TouchNodesTest, IdsBeyondTheTablesAreRefused) {
    Recorder recorder;
    touchNode(10, 0, 0, 100, 100, scene, &recorder);
    touch("began", 15, 50, 50);
    touch("moved", 15, 60, 50);
    touch("ended", 15, 60, 50);
    touch("began", 4, 50, 50);
    touch("moved", 4, 90, 50);
    touch("ended", 4, 90, 50);
    EXPECT_EQ(recorder.column(1), (Column{"4", "4", "4"}));
}

// ---- buttons ---------------------------------------------------------------

class ButtonNodeTest : public TouchNodesTest {
protected:
    ButtonNode* button(uint8_t type = 1) {
        ButtonNode* made = ButtonNode::create(Size(100, 50), 5, type);
        made->setControlHandler(events.callback());
        made->setScriptCallback(clicks.callback());
        made->setHoldHandler(holds.callback());
        scene->addChild(made);
        return made;
    }
    Recorder events, clicks, holds;
};

TEST_F(ButtonNodeTest, AutoHoldRepeatsUntilReleased) {
    struct Case {
        float repeat;
        size_t holds;
    };
    for (const Case c : {Case{0.1f, 3}, Case{0.0f, 1}}) {
        events.calls.clear();
        clicks.calls.clear();
        holds.calls.clear();
        ButtonNode* b = button();
        b->setAutoHoldTime(0.5f);
        b->setAutoHoldTimeTemp(c.repeat);
        touch("began", 0, 50, 25);
        for (int frame = 0; frame < 36; ++frame) {  // 0.72 s
            Director::getInstance()->stepFrame(0.02f);
        }
        touch("ended", 0, 50, 25);
        EXPECT_EQ(holds.calls.size(), c.holds) << c.repeat;
        EXPECT_TRUE(clicks.calls.empty()) << "no click after an auto-hold";
        EXPECT_EQ(events.column(1).back(), "3");
        EXPECT_EQ(events.column(1).size(), c.holds + 2);
        b->removeFromParent();
    }
}

TEST_F(ButtonNodeTest, DisabledOutAndInAndTwoFingers) {
    DurozDenshion::SimpleAudioEngine::clearRecordedCalls();
    ButtonNode* b = button();
    b->setEnable(false);
    touch("began", 0, 50, 25);
    touch("ended", 0, 50, 25);
    EXPECT_TRUE(events.calls.empty());
    EXPECT_TRUE(DurozDenshion::SimpleAudioEngine::recordedCalls().empty());
    b->setEnable(true);
    touch("began", 0, 50, 25);
    touch("moved", 0, 150, 25);
    touch("moved", 0, 60, 25);
    touch("ended", 0, 60, 25);
    EXPECT_EQ(events.column(1), (Column{"0", "2", "1", "3"}));
    EXPECT_EQ(clicks.calls.size(), 1u);
    EXPECT_EQ(DurozDenshion::SimpleAudioEngine::recordedCalls(), (Column{"playEffect sounds/button.mp3"}));
    events.calls.clear();
    touch("began", 0, 10, 25);
    touch("began", 1, 90, 25);
    touch("ended", 0, 10, 25);
    touch("ended", 1, 90, 25);
    EXPECT_EQ(events.column(1), (Column{"0", "3", "3"}));
    EXPECT_EQ(clicks.calls.size(), 3u) << "each pressing touch clicks";
    // No pressed look, no sound.
    b->setTouchActionType(0);
    DurozDenshion::SimpleAudioEngine::clearRecordedCalls();
    touch("began", 0, 10, 25);
    touch("ended", 0, 10, 25);
    EXPECT_TRUE(DurozDenshion::SimpleAudioEngine::recordedCalls().empty());
}

TEST_F(ButtonNodeTest, AThrownDragCancelsTheButtonAndScrollsTheView) {
    Recorder view;
    ScrollNode* scroll = ScrollNode::create(Size(400, 300), 10, false, true);
    scroll->setScrollContentRect(Rect(0, -300, 400, 600));
    scroll->setScriptHandler(view.callback());
    scene->addChild(scroll);
    ButtonNode* b = ButtonNode::create(Size(100, 50), 0, 1);
    b->setControlHandler(events.callback());
    b->setScriptCallback(clicks.callback());
    b->setTouchThrowProperty(true, false);
    scroll->getScrollNode()->addChild(b);
    touch("began", 0, 20, 20);
    touch("moved", 0, 20, 45);
    touch("moved", 0, 20, 75);
    touch("ended", 0, 20, 75);
    EXPECT_EQ(events.column(1), (Column{"0", "3"}));
    EXPECT_TRUE(clicks.calls.empty());
    EXPECT_EQ(b->getPressedCount(), 0);
    EXPECT_FLOAT_EQ(scroll->getScrollNode()->getPositionY(), 30);
}

// ---- scroll views ----------------------------------------------------------

class ScrollNodeTest : public TouchNodesTest {
protected:
    ScrollNode* view(bool horizontal = true, bool vertical = true) {
        ScrollNode* made = ScrollNode::create(Size(200, 200), 10, horizontal, vertical);
        made->setScrollContentRect(Rect(-1000, -1000, 2200, 2200));
        made->setScriptHandler(events.callback());
        return made;
    }
    void enter(ScrollNode* node) { scene->addChild(node); }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& call : events.calls) {
            out.push_back(call[1]);
        }
        return out;
    }
    Recorder events;
};

TEST_F(ScrollNodeTest, ElasticEdgeFollowsAtHalfSpeedAndReturnsIn02s) {
    ScrollNode* s = ScrollNode::create(Size(200, 200), 10, true, true);
    s->setScriptHandler(events.callback());
    s->setInertia(false);
    s->setElastic(true);
    enter(s);
    touch("began", 0, 100, 100);
    touch("moved", 0, 140, 100);
    EXPECT_FLOAT_EQ(s->getScrollNode()->getPositionX(), 20);
    touch("ended", 0, 140, 100);
    EXPECT_TRUE(s->isAnimating());
    for (int frame = 0; frame < 11; ++frame) {
        Director::getInstance()->stepFrame(0.02f);
    }
    EXPECT_FALSE(s->isAnimating());
    EXPECT_NEAR(s->getScrollNode()->getPositionX(), 0, 1e-3);
    EXPECT_EQ(kinds().back(), "scrollEnd");
}

TEST_F(ScrollNodeTest, InertiaGlidesWithTheFrameTimeFloor) {
    ScrollNode* s = view(true, false);
    s->setInertia(true);
    s->setInertiaCoefficient(0.5f);
    enter(s);
    touch("began", 0, 100, 100);
    Director::getInstance()->stepFrame(0.01f);  // the velocity starts at 0
    touch("moved", 0, 130, 100);
    Director::getInstance()->stepFrame(0.01f);  // 30 over 0.03 s
    touch("ended", 0, 130, 100);
    const float before = s->getScrollNode()->getPositionX();
    EXPECT_FLOAT_EQ(before, 30);
    Director::getInstance()->stepFrame(0.03f);  // a step of 30
    EXPECT_FLOAT_EQ(s->getScrollNode()->getPositionX(), 60);
    for (int frame = 0; frame < 10; ++frame) {
        Director::getInstance()->stepFrame(0.03f);  // 15, 7.5, 3.75, 1.875 < 2 ends
    }
    EXPECT_FLOAT_EQ(s->getScrollNode()->getPositionX(), 86.25f);
    EXPECT_FALSE(s->isInertiaTracking());
    EXPECT_EQ(kinds().back(), "scrollEnd");
    EXPECT_FLOAT_EQ(s->getScrollNode()->getPositionY(), 0) << "a horizontal view keeps its y";
}

TEST_F(ScrollNodeTest, PinchZoomsWithADistanceFloorOf20) {
    ScrollNode* s = view();
    s->setScaleEnable(true, 0.5f, 4.0f, 0.25f, 8.0f);
    enter(s);
    EXPECT_TRUE(s->onTouchBegin(0, Vec2(100, 100)));
    EXPECT_TRUE(s->onTouchBegin(1, Vec2(105, 100)));
    EXPECT_TRUE(s->isPinching());
    s->onTouchMove(1, Vec2(140, 100));  // 40 against the floor of 20
    EXPECT_FLOAT_EQ(s->getScrollNode()->getScaleX(), 2.0f);
    s->onTouchEndOrCancel(1, Vec2(140, 100), false);
    s->onTouchEndOrCancel(0, Vec2(100, 100), false);
    EXPECT_FALSE(s->isPinching());
    EXPECT_EQ(s->getTouchCount(), 0u);
}

TEST_F(ScrollNodeTest, MoveAndScaleJumpsAt01AndAnimatesAbove) {
    for (const float duration : {0.1f, 0.11f}) {
        ScrollNode* s = view();
        s->moveAndScaleToCenter(1.0f, 0, 0, duration);
        EXPECT_EQ(s->isAnimating(), duration > 0.1f) << duration;
        if (duration <= 0.1f) {
            EXPECT_EQ(s->getScrollNode()->getPosition(), Vec2(100, 100));
            continue;
        }
        s->update(0.055f);  // half way: a quarter sine
        EXPECT_NEAR(s->getScrollNode()->getPositionX(), 100 * std::sin(3.1415925f / 4), 1e-3);
        s->update(0.1f);
        EXPECT_EQ(s->getScrollNode()->getPosition(), Vec2(100, 100));
    }
}

TEST_F(ScrollNodeTest, NestedViewsArbitrateTheDirection) {
    struct Case {
        float dx, dy;
        bool innerMoves;
    };
    // The outer view hears the first move too (it does not scroll across).
    for (const Case c : {Case{0, 30, true}, Case{30, 0, false}}) {
        Recorder inner, outer;
        ScrollNode* o = ScrollNode::create(Size(400, 400), 10, true, false);
        o->setScrollContentRect(Rect(-1000, 0, 2400, 400));
        o->setScriptHandler(outer.callback());
        scene->addChild(o);
        ScrollNode* i = ScrollNode::create(Size(200, 200), 0, false, true);
        i->setScrollContentRect(Rect(0, -1000, 200, 2200));
        i->setScriptHandler(inner.callback());
        i->setScrollCrossEnable(false);
        i->setTouchThrowProperty(true, true);
        o->getScrollNode()->addChild(i);
        touch("began", 0, 100, 100);
        touch("moved", 0, 100 + c.dx, 100 + c.dy);
        touch("moved", 0, 100 + 2 * c.dx, 100 + 2 * c.dy);
        touch("ended", 0, 100 + 2 * c.dx, 100 + 2 * c.dy);
        EXPECT_EQ(i->getScrollNode()->getPositionY() != 0, c.innerMoves) << c.dx;
        EXPECT_EQ(o->getScrollNode()->getPositionX() != 0, !c.innerMoves) << c.dx;
        EXPECT_FALSE(ScrollNode::isScrollDirectionDecided());
        o->removeFromParent();
    }
}

TEST_F(ScrollNodeTest, ClipsToTheViewThroughEveryScale) {
    Node* holder = Node::create();
    holder->setScale(2.0f, -1.0f);
    holder->setPosition(100, 300);
    scene->addChild(holder);
    ScrollNode* s = view();
    s->setPosition(10, 20);
    holder->addChild(s);
    scene->visit();
    EXPECT_EQ(s->getClipRect(), Rect(120, 80, 400, 200));
}

TEST_F(ScrollNodeTest, ASixteenthTouchIsRefused) {
    ScrollNode* s = view();
    for (int id = 0; id < TouchNode::kMaxTouches; ++id) {
        EXPECT_TRUE(s->onTouchBegin(id, Vec2(10, 10)));
    }
    EXPECT_FALSE(s->onTouchBegin(3, Vec2(10, 10)));
    EXPECT_FALSE(s->onTouchBegin(15, Vec2(10, 10)));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
