#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/ActionCamera.h"
#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Follow.h"
#include "engine/2d/Node.h"
#include "engine/2d/Speed.h"
#include "engine/base/AutoreleasePool.h"

namespace duroz2d {
namespace test {
namespace {

class ActionCompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = Node::create();
        node->retain();
    }
    void TearDown() override {
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Runs the action to its end in frames of `dt`; the number of frames it took.
    int runToEnd(Action* action, float dt = 1.0f / 60.0f, int limit = 100000) {
        action->retain();
        action->startWithTarget(node);
        int frames = 0;
        action->step(0.0f);
        ++frames;
        while (!action->isDone() && frames < limit) {
            action->step(dt);
            ++frames;
        }
        action->stop();
        action->release();
        return frames;
    }

    Node* node = nullptr;
};

MoveBy* moveBy(float x, float y, float d = 1.0f) { return MoveBy::create(d, Vec2(x, y)); }

PointArray* points(std::initializer_list<Vec2> list) {
    PointArray* array = PointArray::create(static_cast<ssize_t>(list.size()));
    for (const Vec2& p : list) {
        array->addControlPoint(p);
    }
    return array;
}

// Actions whose reverse undoes them: run one, then its reverse, and the
// node is back where it began.
struct RoundTrip {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

std::vector<RoundTrip> reversibleActions() {
    return {
        {"MoveBy", [] { return moveBy(40.0f, -20.0f); }},
        {"MoveBy 3D", [] { return MoveBy::create(1.0f, Vec3(5.0f, 6.0f, 7.0f)); }},
        {"JumpBy", [] { return JumpBy::create(1.0f, Vec2(30.0f, 10.0f), 20.0f, 3); }},
        {"BezierBy", [] {
             ccBezierConfig c{Vec2(100.0f, 20.0f), Vec2(10.0f, 90.0f), Vec2(60.0f, -40.0f)};
             return BezierBy::create(1.0f, c);
         }},
        {"RotateBy", [] { return RotateBy::create(1.0f, 120.0f, 30.0f); }},
        {"SkewBy", [] { return SkewBy::create(1.0f, 20.0f, -5.0f); }},
        {"ScaleBy", [] { return ScaleBy::create(1.0f, 2.0f, 0.5f); }},
        {"TintBy", [] { return TintBy::create(1.0f, -50, -60, -70); }},
        {"Sequence", [] { return Sequence::createWithTwoActions(moveBy(10.0f, 0.0f), moveBy(0.0f, 30.0f)); }},
        {"Spawn", [] { return Spawn::createWithTwoActions(moveBy(10.0f, 0.0f, 2.0f), RotateBy::create(1.0f, 45.0f)); }},
        {"Repeat", [] { return Repeat::create(moveBy(7.0f, 3.0f), 3); }},
        {"EaseSineIn", [] { return EaseSineIn::create(moveBy(50.0f, 0.0f)); }},
        {"EaseQuadraticActionOut", [] { return EaseQuadraticActionOut::create(moveBy(50.0f, 0.0f)); }},
        {"EaseBackInOut", [] { return EaseBackInOut::create(moveBy(50.0f, 10.0f)); }},
        {"EaseIn", [] { return EaseIn::create(moveBy(50.0f, 0.0f), 3.0f); }},
        {"EaseElasticOut", [] { return EaseElasticOut::create(moveBy(50.0f, 0.0f)); }},
        {"EaseBezierAction", [] {
             EaseBezierAction* ease = EaseBezierAction::create(moveBy(50.0f, 0.0f));
             ease->setBezierParamer(0.0f, 0.2f, 0.9f, 1.0f);
             return ease;
         }},
        {"CardinalSplineBy", [] {
             return CardinalSplineBy::create(1.0f, points({Vec2(0, 0), Vec2(30, 40), Vec2(80, 10)}), 0.2f);
         }},
        {"CatmullRomBy", [] { return CatmullRomBy::create(1.0f, points({Vec2(0, 0), Vec2(30, 40), Vec2(80, 10)})); }},
    };
}

struct NodeState {
    Vec2 position;
    float rotationX, rotationY, skewX, skewY, scaleX, scaleY;
    Color3B color;
};

NodeState stateOf(Node* n) {
    return {n->getPosition(), n->getRotationSkewX(), n->getRotationSkewY(), n->getSkewX(), n->getSkewY(),
            n->getScaleX(), n->getScaleY(), n->getColor()};
}

void expectSameState(const NodeState& a, const NodeState& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-2f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-2f);
    EXPECT_NEAR(a.rotationX, b.rotationX, 1e-3f);
    EXPECT_NEAR(a.rotationY, b.rotationY, 1e-3f);
    EXPECT_NEAR(a.skewX, b.skewX, 1e-3f);
    EXPECT_NEAR(a.skewY, b.skewY, 1e-3f);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-3f);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-3f);
    EXPECT_EQ(a.color, b.color);
}

TEST_F(ActionCompositionTest, AnActionFollowedByItsReverseLeavesTheNodeAsItWas) {
    for (const RoundTrip& trip : reversibleActions()) {
        SCOPED_TRACE(trip.name);
        FiniteTimeAction* action = trip.make();
        ASSERT_NE(action, nullptr);
        node->setPosition(Vec2(5.0f, 7.0f));
        node->setColor(Color3B(200, 180, 160));
        const NodeState before = stateOf(node);
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        runToEnd(action);
        runToEnd(back);
        expectSameState(stateOf(node), before);
    }
}

TEST_F(ActionCompositionTest, ACloneEndsWhereItsOriginalEnds) {
    Node* other = Node::create();
    for (const RoundTrip& trip : reversibleActions()) {
        SCOPED_TRACE(trip.name);
        FiniteTimeAction* action = trip.make();
        ASSERT_NE(action, nullptr);
        node->setPosition(Vec2::ZERO);
        other->setPosition(Vec2::ZERO);
        FiniteTimeAction* copy = action->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*action));
        EXPECT_FLOAT_EQ(copy->getDuration(), action->getDuration());
        runToEnd(action);
        std::swap(node, other);
        runToEnd(copy);
        std::swap(node, other);
        expectSameState(stateOf(other), stateOf(node));
    }
}

TEST_F(ActionCompositionTest, ReversingTwiceGivesTheOriginalMotion) {
    MoveBy* move = moveBy(12.0f, 34.0f);
    runToEnd(move->reverse()->reverse());
    EXPECT_EQ(node->getPosition(), Vec2(12.0f, 34.0f));
}

TEST_F(ActionCompositionTest, TheReverseOfAnInEaseIsTheOutEaseOfTheReversedAction) {
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(moveBy(1, 0))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseCubicActionIn*>(EaseCubicActionOut::create(moveBy(1, 0))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBounceInOut*>(EaseBounceInOut::create(moveBy(1, 0))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseElasticIn*>(EaseElasticOut::create(moveBy(1, 0), 0.4f)->reverse()), nullptr);
    auto* rate = static_cast<EaseIn*>(EaseIn::create(moveBy(1, 0), 4.0f)->reverse());
    EXPECT_FLOAT_EQ(rate->getRate(), 0.25f);
}

TEST_F(ActionCompositionTest, ActionsToAPlaceHaveNoReverse) {
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 30)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 10)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, 1, 2, 3)->reverse(), nullptr);
    EXPECT_EQ(SkewTo::create(1, 1, 2)->reverse(), nullptr);
    EXPECT_EQ(JumpTo::create(1, Vec2(1, 1), 3, 1)->reverse(), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(moveBy(1, 0), MoveTo::create(1, Vec2::ZERO))->reverse(), nullptr);
}

TEST_F(ActionCompositionTest, AFadeInsReverseFadesBackToWhereTheFadeInStarted) {
    node->setOpacity(40);
    FadeIn* in = FadeIn::create(1.0f);
    FadeTo* out = in->reverse();
    runToEnd(in);
    EXPECT_EQ(node->getOpacity(), 255);
    runToEnd(out);
    EXPECT_EQ(node->getOpacity(), 40);
}

TEST_F(ActionCompositionTest, AFadeOutsReverseOutlivesTheFadeOut) {
    FadeTo* back = nullptr;
    {
        FadeOut* out = FadeOut::create(1.0f);
        back = out->reverse();
        back->retain();
        runToEnd(out);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    runToEnd(back);
    EXPECT_EQ(node->getOpacity(), 255);
    back->release();
}

TEST_F(ActionCompositionTest, ASequenceWithACallFuncCallsItOnceAtItsEnd) {
    int calls = 0;
    float xWhenCalled = -1.0f;
    auto* sequence = Sequence::createWithTwoActions(
        moveBy(100.0f, 0.0f, 0.5f), CallFunc::create([&] {
            ++calls;
            xWhenCalled = node->getPosition().x;
        }));
    const int frames = runToEnd(sequence, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(xWhenCalled, 100.0f);
    EXPECT_EQ(frames, 6);  // the start, then five frames of 0.1 s
}

TEST_F(ActionCompositionTest, ASequenceOfInstantsRunsEachOnceInOrder) {
    std::string order;
    Vector<FiniteTimeAction*> parts;
    parts.pushBack(CallFunc::create([&] { order += "a"; }));
    parts.pushBack(Place::create(Vec2(9.0f, 9.0f)));
    parts.pushBack(CallFunc::create([&] { order += "b"; }));
    parts.pushBack(Hide::create());
    parts.pushBack(CallFunc::create([&] { order += "c"; }));
    runToEnd(Sequence::create(parts));
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(node->getPosition(), Vec2(9.0f, 9.0f));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionCompositionTest, ASequenceOfOneRunsThatAction) {
    Vector<FiniteTimeAction*> parts;
    parts.pushBack(moveBy(3.0f, 4.0f));
    Sequence* sequence = Sequence::create(parts);
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);
    runToEnd(sequence);
    EXPECT_EQ(node->getPosition(), Vec2(3.0f, 4.0f));
}

TEST_F(ActionCompositionTest, ASequencesDurationIsTheSumAndASpawnsTheLongest) {
    Vector<FiniteTimeAction*> parts;
    parts.pushBack(moveBy(1, 0, 0.5f));
    parts.pushBack(DelayTime::create(1.25f));
    parts.pushBack(moveBy(1, 0, 2.0f));
    EXPECT_FLOAT_EQ(Sequence::create(parts)->getDuration(), 3.75f);
    EXPECT_FLOAT_EQ(Spawn::create(parts)->getDuration(), 2.0f);
}

TEST_F(ActionCompositionTest, InstantsAddNothingToTheDurationOfTheirWhole) {
    auto* instants = Sequence::createWithTwoActions(Show::create(), Place::create(Vec2(1, 2)));
    EXPECT_FLOAT_EQ(instants->getDuration(), 0.0f);
    EXPECT_FLOAT_EQ(Sequence::createWithTwoActions(moveBy(1, 0, 0.5f), instants)->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(Repeat::create(instants, 3)->getDuration(), 0.0f);
    EXPECT_EQ(runToEnd(instants), 1);
    EXPECT_EQ(node->getPosition(), Vec2(1.0f, 2.0f));
}

TEST_F(ActionCompositionTest, ASpawnOfManyRunsThemAllTogether) {
    Vector<FiniteTimeAction*> parts;
    parts.pushBack(moveBy(10, 0, 0.5f));
    parts.pushBack(RotateBy::create(2.0f, 90.0f));
    parts.pushBack(ScaleTo::create(1.0f, 3.0f));
    parts.pushBack(Hide::create());
    const int frames = runToEnd(Spawn::create(parts), 0.25f);
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionCompositionTest, ARepeatedInstantRunsItsTimes) {
    int calls = 0;
    runToEnd(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionCompositionTest, ARepeatedSequenceWithACallFuncCallsItOncePerRound) {
    int calls = 0;
    auto* round = Sequence::createWithTwoActions(moveBy(10, 0, 0.5f), CallFunc::create([&] { ++calls; }));
    runToEnd(Repeat::create(round, 3), 0.1f);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
}

TEST_F(ActionCompositionTest, ARepeatForeverIsNeverDone) {
    auto* forever = RepeatForever::create(moveBy(1, 0, 0.1f));
    EXPECT_EQ(runToEnd(forever, 0.05f, 500), 500);
    EXPECT_NEAR(node->getPosition().x, 249.5f, 0.1f);
}

TEST_F(ActionCompositionTest, ATargetedActionMovesItsOwnNode) {
    Node* other = Node::create();
    runToEnd(TargetedAction::create(other, moveBy(5.0f, 6.0f)));
    EXPECT_EQ(other->getPosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
}

TEST_F(ActionCompositionTest, ActionFloatHandsOverTheValuesFromTheStartToTheEnd) {
    std::vector<float> values;
    runToEnd(ActionFloat::create(1.0f, 10.0f, 20.0f, [&](float v) { values.push_back(v); }), 0.5f);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 10.0f, 1e-3f);
    EXPECT_NEAR(values[1], 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(values[2], 20.0f);
}

TEST_F(ActionCompositionTest, AnimateShowsEachFrameForItsShareOfTheTime) {
    Vector<AnimationFrame*> frames;
    frames.pushBack(AnimationFrame::create(nullptr, 1.0f, ValueMap()));
    frames.pushBack(AnimationFrame::create(nullptr, 2.0f, ValueMap()));
    frames.pushBack(AnimationFrame::create(nullptr, 1.0f, ValueMap()));
    Animation* animation = Animation::create(frames, 0.25f, 2);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 2.0f);
    EXPECT_EQ(animate->getCurrentFrameIndex(), -1);
    animate->startWithTarget(node);
    animate->step(0.0f);
    EXPECT_EQ(animate->getCurrentFrameIndex(), 0);
    const struct {
        float dt;
        int frame;
    } steps[] = {{0.2f, 0}, {0.1f, 1}, {0.5f, 2}, {0.2f, 0}, {0.3f, 1}, {0.7f, 2}};
    for (const auto& s : steps) {
        animate->step(s.dt);
        EXPECT_EQ(animate->getCurrentFrameIndex(), s.frame);
    }
    EXPECT_TRUE(animate->isDone());
}

TEST_F(ActionCompositionTest, FollowKeepsTheFollowedNodeInTheMiddleOfTheView) {
    Node* hero = Node::create();
    hero->setPosition(Vec2(100.0f, 50.0f));
    Follow* follow = Follow::create(hero);
    ASSERT_NE(follow, nullptr);
    follow->startWithTarget(node);
    follow->step(0.0f);
    const Size view = Follow::viewSize();
    EXPECT_EQ(node->getPosition(), Vec2(view.width / 2 - 100.0f, view.height / 2 - 50.0f));
    EXPECT_FALSE(follow->isBoundarySet());
}

TEST_F(ActionCompositionTest, FollowInsideABoundaryStopsAtItsEdges) {
    Node* hero = Node::create();
    const Size view = Follow::viewSize();
    Follow* follow = Follow::create(hero, Rect(0.0f, 0.0f, view.width * 2, view.height));
    ASSERT_TRUE(follow->isBoundarySet());
    follow->startWithTarget(node);
    hero->setPosition(Vec2(-500.0f, 0.0f));
    follow->step(0.0f);
    EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
    hero->setPosition(Vec2(view.width * 5, 0.0f));
    follow->step(0.0f);
    EXPECT_EQ(node->getPosition(), Vec2(-view.width, 0.0f));
}

TEST_F(ActionCompositionTest, OrbitCameraMovesTheEyeAroundTheCentre) {
    OrbitCamera* orbit = OrbitCamera::create(1.0f, 1.0f, 0.0f, 0.0f, 90.0f, 0.0f, 0.0f);
    orbit->startWithTarget(node);
    orbit->update(1.0f);
    EXPECT_NEAR(orbit->getEye().x, FLT_EPSILON, 1e-9f);
    EXPECT_NEAR(orbit->getEye().z, 0.0f, 1e-9f);
    float radius = 0.0f;
    float zenith = 0.0f;
    float azimuth = 0.0f;
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_NEAR(radius, 1.0f, 1e-4f);
    EXPECT_NEAR(zenith, 1.5707963f, 1e-4f);
}

TEST_F(ActionCompositionTest, ARunningCameraHandsItsViewToTheNode) {
    auto* camera = new ActionCamera();
    camera->autorelease();
    camera->initWithDuration(1.0f);
    const Mat4 before = node->getNodeToParentTransform();
    camera->startWithTarget(node);
    camera->setEye(3.0f, 0.0f, 10.0f);
    EXPECT_NE(node->getNodeToParentTransform(), before);
    EXPECT_EQ(node->getNodeToParentTransform(), camera->getLookAtMatrix());
}

TEST_F(ActionCompositionTest, ACameraSetUpBeforeItRunsKeepsItsVectors) {
    auto* camera = new ActionCamera();
    camera->autorelease();
    camera->setEye(1.0f, 2.0f, 3.0f);
    camera->setCenter(Vec3(4.0f, 5.0f, 6.0f));
    camera->setUp(Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(camera->getEye(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera->getCenter(), Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(camera->getUp(), Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(ActionCompositionTest, PointArraysReadTheirNearestEndOutsideThemselves) {
    PointArray* array = points({Vec2(1, 1), Vec2(2, 2), Vec2(3, 3)});
    EXPECT_EQ(array->getControlPointAtIndex(-4), Vec2(1, 1));
    EXPECT_EQ(array->getControlPointAtIndex(9), Vec2(3, 3));
    array->insertControlPoint(Vec2(0, 0), 0);
    array->removeControlPointAtIndex(3);
    array->replaceControlPoint(Vec2(7, 7), 1);
    EXPECT_EQ(array->count(), 3);
    EXPECT_EQ(array->reverse()->getControlPointAtIndex(0), Vec2(2, 2));
    EXPECT_EQ(PointArray::create(0)->getControlPointAtIndex(0), Vec2::ZERO);
}

TEST_F(ActionCompositionTest, MissingPartsAreRefusedWithNull) {
    EXPECT_EQ(Speed::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(moveBy(1, 1), nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(nullptr, moveBy(1, 1)), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseBezierAction::create(nullptr), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, moveBy(1, 1)), nullptr);
    EXPECT_EQ(Follow::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1.0f, nullptr), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1.0f, points({Vec2(1, 1)})), nullptr);
    EXPECT_EQ(CardinalSplineBy::create(1.0f, PointArray::create(4), 0.5f), nullptr);
    EXPECT_NE(CatmullRomBy::create(1.0f, points({Vec2(1, 1), Vec2(2, 2)})), nullptr);
}

TEST_F(ActionCompositionTest, UninitialisedActionsRunWithoutEffect) {
    std::vector<Action*> blanks = {new Speed(), new Sequence(), new Spawn(), new Repeat(), new RepeatForever(),
                                   new EaseSineIn(), new EaseIn(), new EaseElasticOut(), new CardinalSplineTo(),
                                   new TargetedAction(), new Animate(), new Follow()};
    node->setPosition(Vec2(1.0f, 2.0f));
    for (Action* blank : blanks) {
        blank->autorelease();
        blank->startWithTarget(node);
        blank->step(0.0f);
        blank->step(0.5f);
        blank->update(0.5f);
        blank->stop();
        EXPECT_EQ(blank->clone(), nullptr) << typeid(*blank).name();
    }
    EXPECT_EQ(node->getPosition(), Vec2(1.0f, 2.0f));
}

TEST_F(ActionCompositionTest, InstantActionsChangeTheirTargetOnce) {
    Node* parent = Node::create();
    parent->addChild(node);
    runToEnd(Hide::create());
    EXPECT_FALSE(node->isVisible());
    runToEnd(Show::create());
    EXPECT_TRUE(node->isVisible());
    runToEnd(ToggleVisibility::create());
    EXPECT_FALSE(node->isVisible());
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_TRUE(FlipX::create(true)->reverse()->getFlipX() == false);
    runToEnd(Place::create(Vec2(4.0f, 5.0f)));
    EXPECT_EQ(node->getPosition(), Vec2(4.0f, 5.0f));
    runToEnd(RemoveSelf::create());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(ActionCompositionTest, ACallFuncKeepsItsTargetObjectAlive) {
    Node* kept = Node::create();
    auto* call = CallFunc::create([] {});
    call->setTargetCallback(kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    call->setTargetCallback(nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
