#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TweenFunction.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/studio/ActionTimeline.h"

using namespace duroz2d;
using namespace durozstudio::timeline;

namespace {

struct Frames : ::testing::Test {
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A tree of a root and one child tagged 5, and a timeline of the
    // child's x: key frames at 0 (x 0) and 10 (x 100), the first tweened
    // with `type`.
    ActionTimeline* moving(tweenfunc::TweenType type, bool tween = true) {
        root = Node::create();
        child = Node::create();
        child->setUserObject(ActionTimelineData::create(5));
        root->addChild(child);
        Timeline* track = Timeline::create();
        track->setActionTag(5);
        auto* first = PositionFrame::create();
        first->setTween(tween);
        first->setTweenType(type);
        auto* last = PositionFrame::create();
        last->setFrameIndex(10);
        last->setPosition(Vec2(100, 0));
        track->addFrame(first);
        track->addFrame(last);
        ActionTimeline* action = ActionTimeline::create();
        action->setDuration(10);
        action->addTimeline(track);
        action->startWithTarget(root);
        return action;
    }

    Node* root = nullptr;
    Node* child = nullptr;
};

TEST_F(Frames, AFrameIndexGivesTheTweenedValue) {
    const struct {
        tweenfunc::TweenType type;
        bool tween;
        int frame;
        float x;
    } cases[] = {
        {tweenfunc::Linear, true, 0, 0},
        {tweenfunc::Linear, true, 5, 50},
        {tweenfunc::Linear, true, 10, 100},
        {tweenfunc::Linear, true, 14, 100},  // after the last key frame it holds
        {tweenfunc::Quad_EaseIn, true, 5, 25},
        {tweenfunc::Quad_EaseOut, true, 5, 75},
        {tweenfunc::Cubic_EaseIn, true, 5, 12.5f},
        {tweenfunc::Linear, false, 5, 0},  // untweened: holds until the next key frame
        {tweenfunc::Linear, false, 10, 100},
    };
    for (const auto& c : cases) {
        ActionTimeline* action = moving(c.type, c.tween);
        action->gotoFrameAndPause(c.frame);
        EXPECT_NEAR(child->getPositionX(), c.x, 1e-3) << c.type << " at " << c.frame;
    }
}

TEST_F(Frames, TweenTypesFollowTheCurvesInOrder) {
    EXPECT_EQ(tweenfunc::Linear, 0);
    EXPECT_EQ(tweenfunc::Sine_EaseIn, 1);
    EXPECT_EQ(tweenfunc::Bounce_EaseInOut, 30);
    EXPECT_FLOAT_EQ(tweenfunc::tweenTo(0.5f, tweenfunc::Sine_EaseOut, nullptr), tweenfunc::sineEaseOut(0.5f));
    // A Bezier through the easing parameters: the diagonal is linear.
    const float diagonal[] = {0, 0, 0.25f, 0.25f, 0.75f, 0.75f, 1, 1};
    EXPECT_NEAR(tweenfunc::tweenTo(0.3f, tweenfunc::CUSTOM_EASING, diagonal, 8), 0.3f, 1e-4);
    const float easeIn[] = {0, 0, 0.9f, 0.0f, 1, 1, 1, 1};
    EXPECT_LT(tweenfunc::tweenTo(0.5f, tweenfunc::CUSTOM_EASING, easeIn, 8), 0.3f);
}

TEST_F(Frames, EachKindSetsItsPropertyAndCloneKeepsTheKind) {
    Node* node = Node::create();
    auto apply = [node](Frame* frame) {
        frame->setNode(node);
        frame->apply(0);
        Frame* copy = frame->clone();
        EXPECT_EQ(typeid(*copy), typeid(*frame));
    };
    auto* visible = VisibleFrame::create();
    visible->setVisible(false);
    apply(visible);
    EXPECT_FALSE(node->isVisible());
    auto* rotation = RotationFrame::create();
    rotation->setRotation(30);
    apply(rotation);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    auto* skew = SkewFrame::create();
    skew->setSkewX(4);
    apply(skew);
    EXPECT_FLOAT_EQ(node->getSkewX(), 4);
    auto* scale = ScaleFrame::create();
    scale->setScale(2);
    apply(scale);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
    auto* anchor = AnchorPointFrame::create();
    anchor->setAnchorPoint(Vec2(1, 0));
    apply(anchor);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(1, 0));
    auto* color = ColorFrame::create();
    color->setColor(Color3B(1, 2, 3));
    apply(color);
    EXPECT_EQ(node->getColor(), Color3B(1, 2, 3));
    auto* alpha = AlphaFrame::create();
    alpha->setAlpha(7);
    apply(alpha);
    EXPECT_EQ(node->getOpacity(), 7);
    auto* z = ZOrderFrame::create();
    z->setZOrder(3);
    apply(z);
    EXPECT_EQ(node->getLocalZOrder(), 3);
    for (Frame* other : std::vector<Frame*>{TextureFrame::create(), RotationSkewFrame::create(),
                                             PositionFrame::create(), InnerActionFrame::create(),
                                             EventFrame::create(), BlendFuncFrame::create(),
                                             PlayableFrame::create()}) {
        apply(other);
    }
}

TEST_F(Frames, PlayMovesSixtyFramesASecondTimesTheSpeedAndStopsAtTheEnd) {
    ActionTimeline* action = moving(tweenfunc::Linear);
    action->gotoFrameAndPlay(0, false);
    for (int i = 0; i < 5; ++i) {
        action->step(1.0f / 60);
    }
    EXPECT_EQ(action->getCurrentFrame(), 5);
    EXPECT_NEAR(child->getPositionX(), 50, 1e-3);
    action->setTimeSpeed(2);
    action->step(1.0f / 60);
    EXPECT_EQ(action->getCurrentFrame(), 7);
    for (int i = 0; i < 10; ++i) {
        action->step(1.0f / 60);
    }
    EXPECT_EQ(action->getCurrentFrame(), 10);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_NEAR(child->getPositionX(), 100, 1e-3);
    EXPECT_FALSE(action->isDone());
}

TEST_F(Frames, ALoopStartsOverAndCallsItsCallbacksEachRound) {
    ActionTimeline* action = moving(tweenfunc::Linear);
    int lastFrames = 0, frameEnds = 0, animationEnds = 0;
    action->setLastFrameCallFunc([&] { ++lastFrames; });
    action->addFrameEndCallFunc(3, "three", [&] { ++frameEnds; });
    action->addFrameEndCallFunc(4, "empty", nullptr);  // never called
    action->addAnimationInfo(AnimationInfo("all", 0, 10));
    action->setAnimationEndCallFunc("all", [&] { ++animationEnds; });
    action->play("all", true);
    for (int i = 0; i < 25; ++i) {
        action->step(1.0f / 60);
    }
    EXPECT_TRUE(action->isPlaying());
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(animationEnds, 2);
    EXPECT_EQ(frameEnds, 3);
    EXPECT_EQ(action->getCurrentFrame(), 5);
}

// Every event frame that playback reaches or passes reports once a pass,
// the first one included, whatever the speed; going to a frame reports
// nothing.
TEST_F(Frames, EventFramesReportOnceEachPassAtEverySpeed) {
    const struct {
        std::vector<int> at;
        float speed;
        bool loop;
        int steps;
        std::string seen;
    } cases[] = {
        {{5}, 1, false, 40, "e5"},
        {{5, 10}, 1, false, 40, "e5,e10"},
        {{5, 10, 20}, 1, false, 40, "e5,e10,e20"},
        {{0, 3}, 1, false, 40, "e0,e3"},
        {{5, 10, 20}, 2, false, 40, "e5,e10,e20"},
        {{2, 3, 8}, 5, false, 40, "e2,e3,e8"},  // 3 is passed, not stopped on
        {{5, 10, 20}, 7, false, 40, "e5,e10,e20"},
        {{0, 30}, 1, false, 40, "e0,e30"},  // the last frame, where playback stops
        {{5, 20}, 1, true, 61, "e5,e20,e5,e20"},  // two passes of 30 frames
        {{2, 28}, 7, true, 9, "e2,e28,e2,e28,e2"},  // each new pass starts beyond 2
    };
    for (const auto& c : cases) {
        ActionTimeline* action = moving(tweenfunc::Linear);
        action->setDuration(30);
        Timeline* events = Timeline::create();
        events->setActionTag(5);
        for (int index : c.at) {
            auto* event = EventFrame::create();
            event->setFrameIndex(index);
            event->setEvent("e" + std::to_string(index));
            events->addFrame(event);
        }
        action->addTimeline(events);
        std::string seen;
        action->setFrameEventCallFunc([&](Frame* frame) {
            seen += (seen.empty() ? "" : ",") + static_cast<EventFrame*>(frame)->getEvent();
        });
        action->gotoFrameAndPause(c.at.back());
        action->gotoFrameAndPause(0);
        EXPECT_EQ(seen, "") << "a go-to fired";
        action->gotoFrameAndPlay(0, c.loop);
        action->setTimeSpeed(c.speed);
        for (int i = 0; i < c.steps; ++i) {
            action->step(1.0f / 60);
        }
        EXPECT_EQ(seen, c.seen) << "frames from " << c.at.front() << " at speed " << c.speed;
    }
}

TEST_F(Frames, AnInnerActionFrameDrivesTheTimelineItsNodeRuns) {
    ActionTimeline* outer = moving(tweenfunc::Linear);
    // The child runs a timeline of its own under its tag (a nested scene's).
    child->setTag(42);
    ActionTimeline* inner = ActionTimeline::create();
    inner->setDuration(30);
    inner->setTag(42);
    child->runAction(inner);
    Timeline* track = Timeline::create();
    track->setActionTag(5);
    auto* hold = InnerActionFrame::create();
    hold->setInnerActionType(SingleFrame);
    hold->setSingleFrameIndex(7);
    auto* play = InnerActionFrame::create();
    play->setFrameIndex(4);
    play->setInnerActionType(NoLoopAction);
    play->setStartFrameIndex(2);
    play->setEndFrameIndex(20);
    track->addFrame(hold);
    track->addFrame(play);
    outer->addTimeline(track);
    outer->startWithTarget(root);
    outer->gotoFrameAndPlay(0, false);
    EXPECT_EQ(inner->getCurrentFrame(), 7);
    EXPECT_FALSE(inner->isPlaying());
    for (int i = 0; i < 4; ++i) {
        outer->step(1.0f / 60);
    }
    EXPECT_TRUE(inner->isPlaying());
    EXPECT_FALSE(inner->isLoop());
    EXPECT_EQ(inner->getStartFrame(), 2);
    EXPECT_EQ(inner->getEndFrame(), 20);
    child->stopAllActions();
}

TEST_F(Frames, StartWithTargetBindsTracksByTheirNodesTags) {
    ActionTimeline* action = moving(tweenfunc::Linear);
    EXPECT_EQ(action->getTimelines().at(0)->getNode(), child);
    // A copy plays on another tree without touching the first.
    ActionTimeline* copy = action->clone();
    Node* other = Node::create();
    Node* tagged = Node::create();
    tagged->setUserObject(ActionTimelineData::create(5));
    other->addChild(tagged);
    copy->startWithTarget(other);
    copy->gotoFrameAndPause(10);
    EXPECT_NEAR(tagged->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(child->getPositionX(), 0, 1e-3);
}

}  // namespace
