#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/2d/Speed.h"
#include "engine/base/AutoreleasePool.h"

namespace duroz2d {
namespace test {
namespace {

// What a case reads back from the node after each time point.
using Probe = std::function<std::vector<float>(Node*)>;

std::vector<float> position(Node* n) { return {n->getPosition().x, n->getPosition().y}; }
std::vector<float> rotation(Node* n) { return {n->getRotationSkewX(), n->getRotationSkewY()}; }
std::vector<float> skew(Node* n) { return {n->getSkewX(), n->getSkewY()}; }
std::vector<float> scale(Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::vector<float> opacity(Node* n) { return {static_cast<float>(n->getOpacity())}; }
std::vector<float> visible(Node* n) { return {n->isVisible() ? 1.0f : 0.0f}; }
std::vector<float> color(Node* n) {
    const Color3B& c = n->getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}
std::vector<float> positionAndRotation(Node* n) {
    return {n->getPosition().x, n->getPosition().y, n->getRotationSkewX()};
}

struct Point {
    float seconds;
    std::vector<float> expected;
};

struct Case {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node*)> prepare;  // the node's state before the action
    Probe probe;
    std::vector<Point> points;
};

void nothing(Node*) {}

// gtest names a failing case by this, not by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Runs the action on the node as the action manager does: the first step
// starts the clock, every later step adds the time since the last one.
class ActionDriver {
public:
    ActionDriver(Action* action, Node* target) : _action(action) {
        _action->retain();
        _action->startWithTarget(target);
        _action->step(0.0f);
    }
    ~ActionDriver() { _action->release(); }

    void runTo(float seconds) {
        // Small steps, as frames would be.
        while (seconds - _clock > 1e-6f) {
            const float dt = std::min(1.0f / 64.0f, seconds - _clock);
            _action->step(dt);
            _clock += dt;
        }
    }

private:
    Action* _action;
    float _clock = 0.0f;
};

MoveBy* moveRight() { return MoveBy::create(1.0f, Vec2(100.0f, 0.0f)); }

// x of a 1-second move of 100 under an ease is 100 times the eased time.
Case eased(const char* name, std::function<ActionInterval*(ActionInterval*)> ease, float t, float curve) {
    return Case{name, [ease] { return ease(moveRight()); }, nothing, position, {{t, {100.0f * curve, 0.0f}}}};
}

std::vector<Case> intervalCases() {
    return {
        {"MoveBy", [] { return MoveBy::create(2.0f, Vec2(100.0f, 50.0f)); },
         [](Node* n) { n->setPosition(Vec2(10.0f, 10.0f)); }, position,
         {{0.0f, {10.0f, 10.0f}}, {1.0f, {60.0f, 35.0f}}, {2.0f, {110.0f, 60.0f}}}},
        {"MoveBy past its end stays at the end", [] { return MoveBy::create(1.0f, Vec2(10.0f, 0.0f)); }, nothing,
         position, {{3.0f, {10.0f, 0.0f}}}},
        {"MoveTo", [] { return MoveTo::create(1.0f, Vec2(100.0f, 100.0f)); }, nothing, position,
         {{0.5f, {50.0f, 50.0f}}, {1.0f, {100.0f, 100.0f}}}},
        {"JumpBy", [] { return JumpBy::create(1.0f, Vec2(100.0f, 0.0f), 50.0f, 2); }, nothing, position,
         {{0.25f, {25.0f, 50.0f}}, {0.5f, {50.0f, 0.0f}}, {1.0f, {100.0f, 0.0f}}}},
        {"JumpTo", [] { return JumpTo::create(1.0f, Vec2(100.0f, 0.0f), 50.0f, 1); },
         [](Node* n) { n->setPosition(Vec2(20.0f, 0.0f)); }, position,
         {{0.5f, {60.0f, 50.0f}}, {1.0f, {100.0f, 0.0f}}}},
        {"BezierBy", [] {
             ccBezierConfig c{Vec2(100.0f, 0.0f), Vec2(0.0f, 100.0f), Vec2(100.0f, 100.0f)};
             return BezierBy::create(1.0f, c);
         }, [](Node* n) { n->setPosition(Vec2(10.0f, 0.0f)); }, position,
         {{0.5f, {60.0f, 75.0f}}, {1.0f, {110.0f, 0.0f}}}},
        {"BezierTo", [] {
             ccBezierConfig c{Vec2(100.0f, 0.0f), Vec2(0.0f, 100.0f), Vec2(100.0f, 100.0f)};
             return BezierTo::create(1.0f, c);
         }, [](Node* n) { n->setPosition(Vec2(0.0f, 0.0f)); }, position, {{0.5f, {50.0f, 75.0f}}}},
        {"RotateBy", [] { return RotateBy::create(1.0f, 90.0f); }, nothing, rotation, {{0.5f, {45.0f, 45.0f}}}},
        {"RotateBy two angles", [] { return RotateBy::create(1.0f, 90.0f, 30.0f); }, nothing, rotation,
         {{1.0f, {90.0f, 30.0f}}}},
        {"RotateTo turns the shorter way", [] { return RotateTo::create(1.0f, 270.0f); }, nothing, rotation,
         {{0.5f, {-45.0f, -45.0f}}, {1.0f, {-90.0f, -90.0f}}}},
        {"RotateTo from past a full turn", [] { return RotateTo::create(1.0f, 90.0f); },
         [](Node* n) { n->setRotation(350.0f); }, rotation, {{0.5f, {400.0f, 400.0f}}}},
        {"SkewTo", [] { return SkewTo::create(1.0f, 30.0f, 60.0f); }, nothing, skew, {{0.5f, {15.0f, 30.0f}}}},
        {"SkewBy", [] { return SkewBy::create(1.0f, 10.0f, -10.0f); },
         [](Node* n) { n->setSkewX(5.0f); n->setSkewY(5.0f); }, skew, {{1.0f, {15.0f, -5.0f}}}},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 3.0f); }, nothing, scale, {{0.5f, {2.0f, 2.0f}}}},
        {"ScaleBy", [] { return ScaleBy::create(1.0f, 2.0f, 4.0f); },
         [](Node* n) { n->setScaleX(2.0f); n->setScaleY(2.0f); }, scale, {{1.0f, {4.0f, 8.0f}}}},
        {"Blink", [] { return Blink::create(1.0f, 2); }, nothing, visible,
         {{0.125f, {0.0f}}, {0.375f, {1.0f}}, {0.625f, {0.0f}}}},
        {"FadeTo", [] { return FadeTo::create(1.0f, 0); }, nothing, opacity, {{0.5f, {127.0f}}, {1.0f, {0.0f}}}},
        {"FadeIn", [] { return FadeIn::create(1.0f); }, [](Node* n) { n->setOpacity(0); }, opacity,
         {{0.5f, {127.0f}}, {1.0f, {255.0f}}}},
        {"FadeOut", [] { return FadeOut::create(2.0f); }, nothing, opacity, {{1.0f, {127.0f}}, {2.0f, {0.0f}}}},
        {"TintTo", [] { return TintTo::create(1.0f, 255, 0, 0); }, nothing, color,
         {{0.5f, {255.0f, 127.0f, 127.0f}}}},
        {"TintBy holds each channel within a byte", [] { return TintBy::create(1.0f, -100, 0, 300); },
         [](Node* n) { n->setColor(Color3B(200, 200, 200)); }, color, {{1.0f, {100.0f, 200.0f, 255.0f}}}},
        {"CatmullRomTo", [] {
             PointArray* points = PointArray::create(3);
             points->addControlPoint(Vec2(0.0f, 0.0f));
             points->addControlPoint(Vec2(100.0f, 0.0f));
             points->addControlPoint(Vec2(200.0f, 0.0f));
             return CatmullRomTo::create(1.0f, points);
         }, nothing, position, {{0.25f, {46.875f, 0.0f}}, {0.5f, {100.0f, 0.0f}}, {1.0f, {200.0f, 0.0f}}}},
        {"CatmullRomBy", [] {
             PointArray* points = PointArray::create(3);
             points->addControlPoint(Vec2(0.0f, 0.0f));
             points->addControlPoint(Vec2(100.0f, 0.0f));
             points->addControlPoint(Vec2(100.0f, 100.0f));
             return CatmullRomBy::create(1.0f, points);
         }, [](Node* n) { n->setPosition(Vec2(10.0f, 10.0f)); }, position,
         {{0.5f, {110.0f, 10.0f}}, {1.0f, {110.0f, 110.0f}}}},
        {"Speed", [] { return Speed::create(moveRight(), 2.0f); }, nothing, position, {{0.25f, {50.0f, 0.0f}}}},
        {"Sequence of two moves", [] {
             return Sequence::createWithTwoActions(moveRight(), MoveBy::create(1.0f, Vec2(0.0f, 100.0f)));
         }, nothing, position, {{0.5f, {50.0f, 0.0f}}, {1.5f, {100.0f, 50.0f}}, {2.0f, {100.0f, 100.0f}}}},
        {"Sequence of three splits the time", [] {
             Vector<FiniteTimeAction*> parts;
             parts.pushBack(MoveBy::create(1.0f, Vec2(30.0f, 0.0f)));
             parts.pushBack(DelayTime::create(2.0f));
             parts.pushBack(MoveBy::create(1.0f, Vec2(0.0f, 30.0f)));
             return Sequence::create(parts);
         }, nothing, position, {{0.5f, {15.0f, 0.0f}}, {2.0f, {30.0f, 0.0f}}, {3.5f, {30.0f, 15.0f}},
                                {4.0f, {30.0f, 30.0f}}}},
        {"Spawn ends its shorter action early", [] {
             return Spawn::createWithTwoActions(MoveBy::create(2.0f, Vec2(100.0f, 0.0f)),
                                                RotateBy::create(1.0f, 90.0f));
         }, nothing, positionAndRotation, {{0.5f, {25.0f, 0.0f, 45.0f}}, {1.0f, {50.0f, 0.0f, 90.0f}},
                                          {2.0f, {100.0f, 0.0f, 90.0f}}}},
        {"Repeat", [] { return Repeat::create(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)), 3); }, nothing, position,
         {{0.5f, {5.0f, 0.0f}}, {1.5f, {15.0f, 0.0f}}, {3.0f, {30.0f, 0.0f}}, {4.0f, {30.0f, 0.0f}}}},
        {"RepeatForever", [] { return RepeatForever::create(MoveBy::create(1.0f, Vec2(10.0f, 0.0f))); }, nothing,
         position, {{2.5f, {25.0f, 0.0f}}, {10.0f, {100.0f, 0.0f}}}},
        {"DelayTime changes nothing", [] { return DelayTime::create(1.0f); },
         [](Node* n) { n->setPosition(Vec2(3.0f, 4.0f)); }, position, {{1.0f, {3.0f, 4.0f}}}},
        {"A duration of zero runs as an instant", [] { return MoveBy::create(0.0f, Vec2(10.0f, 0.0f)); }, nothing,
         position, {{0.0f, {10.0f, 0.0f}}}},
        {"A negative duration runs as an instant", [] { return MoveBy::create(-1.0f, Vec2(10.0f, 0.0f)); }, nothing,
         position, {{0.0f, {10.0f, 0.0f}}}},
    };
}

std::vector<Case> easeCases() {
    using AI = ActionInterval;
    return {
        eased("EaseIn", [](AI* a) { return EaseIn::create(a, 2.0f); }, 0.5f, 0.25f),
        eased("EaseOut", [](AI* a) { return EaseOut::create(a, 2.0f); }, 0.25f, 0.5f),
        eased("EaseInOut first half", [](AI* a) { return EaseInOut::create(a, 2.0f); }, 0.25f, 0.125f),
        eased("EaseInOut second half", [](AI* a) { return EaseInOut::create(a, 2.0f); }, 0.75f, 0.875f),
        eased("EaseSineIn", [](AI* a) { return EaseSineIn::create(a); }, 0.5f, 0.2928932f),
        eased("EaseSineOut", [](AI* a) { return EaseSineOut::create(a); }, 0.5f, 0.7071068f),
        eased("EaseSineInOut", [](AI* a) { return EaseSineInOut::create(a); }, 0.25f, 0.1464466f),
        eased("EaseQuadraticActionIn", [](AI* a) { return EaseQuadraticActionIn::create(a); }, 0.5f, 0.25f),
        eased("EaseQuadraticActionOut", [](AI* a) { return EaseQuadraticActionOut::create(a); }, 0.5f, 0.75f),
        eased("EaseQuadraticActionInOut", [](AI* a) { return EaseQuadraticActionInOut::create(a); }, 0.75f,
              0.875f),
        eased("EaseCubicActionIn", [](AI* a) { return EaseCubicActionIn::create(a); }, 0.5f, 0.125f),
        eased("EaseCubicActionOut", [](AI* a) { return EaseCubicActionOut::create(a); }, 0.5f, 0.875f),
        eased("EaseCubicActionInOut", [](AI* a) { return EaseCubicActionInOut::create(a); }, 0.25f, 0.0625f),
        eased("EaseQuarticActionIn", [](AI* a) { return EaseQuarticActionIn::create(a); }, 0.5f, 0.0625f),
        eased("EaseQuarticActionOut", [](AI* a) { return EaseQuarticActionOut::create(a); }, 0.5f, 0.9375f),
        eased("EaseQuarticActionInOut", [](AI* a) { return EaseQuarticActionInOut::create(a); }, 0.75f,
              0.96875f),
        eased("EaseQuinticActionIn", [](AI* a) { return EaseQuinticActionIn::create(a); }, 0.5f, 0.03125f),
        eased("EaseQuinticActionOut", [](AI* a) { return EaseQuinticActionOut::create(a); }, 0.5f, 0.96875f),
        eased("EaseQuinticActionInOut", [](AI* a) { return EaseQuinticActionInOut::create(a); }, 0.25f,
              0.015625f),
        eased("EaseExponentialIn", [](AI* a) { return EaseExponentialIn::create(a); }, 0.5f, 0.03025f),
        eased("EaseExponentialOut", [](AI* a) { return EaseExponentialOut::create(a); }, 0.5f, 0.96875f),
        eased("EaseExponentialInOut", [](AI* a) { return EaseExponentialInOut::create(a); }, 0.25f, 0.015625f),
        eased("EaseCircleActionIn", [](AI* a) { return EaseCircleActionIn::create(a); }, 0.5f, 0.1339746f),
        eased("EaseCircleActionOut", [](AI* a) { return EaseCircleActionOut::create(a); }, 0.5f, 0.8660254f),
        eased("EaseCircleActionInOut", [](AI* a) { return EaseCircleActionInOut::create(a); }, 0.25f, 0.0669873f),
        eased("EaseBackIn overshoots backwards", [](AI* a) { return EaseBackIn::create(a); }, 0.5f,
              -0.0876975f),
        eased("EaseBackOut overshoots forwards", [](AI* a) { return EaseBackOut::create(a); }, 0.5f, 1.0876975f),
        eased("EaseBackInOut", [](AI* a) { return EaseBackInOut::create(a); }, 0.5f, 0.5f),
        eased("EaseBounceOut", [](AI* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625f),
        eased("EaseBounceIn", [](AI* a) { return EaseBounceIn::create(a); }, 0.5f, 0.234375f),
        eased("EaseBounceInOut", [](AI* a) { return EaseBounceInOut::create(a); }, 0.75f, 0.8828125f),
        eased("EaseElasticOut", [](AI* a) { return EaseElasticOut::create(a); }, 0.5f, 1.015625f),
        eased("EaseElasticIn", [](AI* a) { return EaseElasticIn::create(a); }, 0.5f, -0.015625f),
        eased("EaseElasticInOut", [](AI* a) { return EaseElasticInOut::create(a); }, 0.5f, 0.5f),
        eased("EaseBezierAction", [](AI* a) {
            EaseBezierAction* ease = EaseBezierAction::create(a);
            ease->setBezierParamer(0.0f, 1.0f, 1.0f, 1.0f);
            return ease;
        }, 0.5f, 0.875f),
        eased("every ease ends at its end", [](AI* a) { return EaseElasticInOut::create(a, 0.45f); }, 1.0f, 1.0f),
    };
}

class ActionMathsTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_P(ActionMathsTest, TheNodeIsWhereTheCurveSaysAtEachTime) {
    const Case& c = GetParam();
    Node* node = Node::create();
    node->retain();
    c.prepare(node);
    Action* action = c.make();
    ASSERT_NE(action, nullptr);
    {
        ActionDriver driver(action, node);
        for (const Point& point : c.points) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(point.seconds) + " s");
            driver.runTo(point.seconds);
            const std::vector<float> actual = c.probe(node);
            ASSERT_EQ(actual.size(), point.expected.size());
            for (size_t i = 0; i < actual.size(); ++i) {
                EXPECT_NEAR(actual[i], point.expected[i], 1e-2f) << "value " << i;
            }
        }
    }
    node->release();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Interval, ActionMathsTest, ::testing::ValuesIn(intervalCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Ease, ActionMathsTest, ::testing::ValuesIn(easeCases()), caseName);

}  // namespace
}  // namespace test
}  // namespace duroz2d
