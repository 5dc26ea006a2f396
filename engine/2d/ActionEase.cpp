#include "engine/2d/ActionEase.h"

#include "engine/2d/TweenFunction.h"
#include "engine/base/Log.h"

namespace duroz2d {

namespace {

// A new ease around the action; null when the action is.
template <class T, class... Args>
T* createEase(ActionInterval* action, Args... args) {
    auto* ease = new T();
    if (!ease->initWithAction(action, args...)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

// The inner action's clone or reverse, or null for an ease without one.
ActionInterval* innerClone(ActionInterval* inner) { return inner ? inner->clone() : nullptr; }
ActionInterval* innerReverse(ActionInterval* inner) { return inner ? inner->reverse() : nullptr; }

}  // namespace

// ActionEase

ActionEase::~ActionEase() { DUROZ_SAFE_RELEASE(_inner); }

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ActionEase: an ease needs an action to run");
        return false;
    }
    ActionInterval::initWithDuration(action->getDuration());
    if (action != _inner) {
        action->retain();
        DUROZ_SAFE_RELEASE(_inner);
        _inner = action;
    }
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    if (!_inner) {
        return;
    }
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_target);
}

void ActionEase::stop() {
    if (_inner) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float time) { updateInner(time); }

void ActionEase::updateInner(float eased) {
    if (_inner) {
        _inner->update(eased);
    }
}

// EaseRateAction

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
    return createEase<EaseRateAction>(action, rate);
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) {
        return false;
    }
    _rate = rate;
    return true;
}

EaseRateAction* EaseRateAction::clone() const { return create(innerClone(_inner), _rate); }

EaseRateAction* EaseRateAction::reverse() const { return create(innerReverse(_inner), 1.0f / _rate); }

// The rate eases

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createEase<EaseIn>(action, rate); }
void EaseIn::update(float time) { updateInner(tweenfunc::easeIn(time, _rate)); }
EaseIn* EaseIn::clone() const { return create(innerClone(_inner), _rate); }
EaseRateAction* EaseIn::reverse() const { return create(innerReverse(_inner), 1.0f / _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createEase<EaseOut>(action, rate); }
void EaseOut::update(float time) { updateInner(tweenfunc::easeOut(time, _rate)); }
EaseOut* EaseOut::clone() const { return create(innerClone(_inner), _rate); }
EaseRateAction* EaseOut::reverse() const { return create(innerReverse(_inner), 1.0f / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createEase<EaseInOut>(action, rate); }
void EaseInOut::update(float time) { updateInner(tweenfunc::easeInOut(time, _rate)); }
EaseInOut* EaseInOut::clone() const { return create(innerClone(_inner), _rate); }
EaseRateAction* EaseInOut::reverse() const { return create(innerReverse(_inner), _rate); }

// The fixed eases

#define DUROZ_FIXED_EASE_IMPL(CLASS, CURVE, REVERSE)                                              \
    CLASS* CLASS::create(ActionInterval* action) { return createEase<CLASS>(action); }           \
    void CLASS::update(float time) { updateInner(tweenfunc::CURVE(time)); }                      \
    CLASS* CLASS::clone() const { return create(innerClone(_inner)); }                           \
    ActionEase* CLASS::reverse() const { return REVERSE::create(innerReverse(_inner)); }

DUROZ_FIXED_EASE_IMPL(EaseExponentialIn, expoEaseIn, EaseExponentialOut)
DUROZ_FIXED_EASE_IMPL(EaseExponentialOut, expoEaseOut, EaseExponentialIn)
DUROZ_FIXED_EASE_IMPL(EaseExponentialInOut, expoEaseInOut, EaseExponentialInOut)
DUROZ_FIXED_EASE_IMPL(EaseSineIn, sineEaseIn, EaseSineOut)
DUROZ_FIXED_EASE_IMPL(EaseSineOut, sineEaseOut, EaseSineIn)
DUROZ_FIXED_EASE_IMPL(EaseSineInOut, sineEaseInOut, EaseSineInOut)
DUROZ_FIXED_EASE_IMPL(EaseBounceIn, bounceEaseIn, EaseBounceOut)
DUROZ_FIXED_EASE_IMPL(EaseBounceOut, bounceEaseOut, EaseBounceIn)
DUROZ_FIXED_EASE_IMPL(EaseBounceInOut, bounceEaseInOut, EaseBounceInOut)
DUROZ_FIXED_EASE_IMPL(EaseBackIn, backEaseIn, EaseBackOut)
DUROZ_FIXED_EASE_IMPL(EaseBackOut, backEaseOut, EaseBackIn)
DUROZ_FIXED_EASE_IMPL(EaseBackInOut, backEaseInOut, EaseBackInOut)
DUROZ_FIXED_EASE_IMPL(EaseQuadraticActionIn, quadraticIn, EaseQuadraticActionOut)
DUROZ_FIXED_EASE_IMPL(EaseQuadraticActionOut, quadraticOut, EaseQuadraticActionIn)
DUROZ_FIXED_EASE_IMPL(EaseQuadraticActionInOut, quadraticInOut, EaseQuadraticActionInOut)
DUROZ_FIXED_EASE_IMPL(EaseQuarticActionIn, quartEaseIn, EaseQuarticActionOut)
DUROZ_FIXED_EASE_IMPL(EaseQuarticActionOut, quartEaseOut, EaseQuarticActionIn)
DUROZ_FIXED_EASE_IMPL(EaseQuarticActionInOut, quartEaseInOut, EaseQuarticActionInOut)
DUROZ_FIXED_EASE_IMPL(EaseQuinticActionIn, quintEaseIn, EaseQuinticActionOut)
DUROZ_FIXED_EASE_IMPL(EaseQuinticActionOut, quintEaseOut, EaseQuinticActionIn)
DUROZ_FIXED_EASE_IMPL(EaseQuinticActionInOut, quintEaseInOut, EaseQuinticActionInOut)
DUROZ_FIXED_EASE_IMPL(EaseCircleActionIn, circEaseIn, EaseCircleActionOut)
DUROZ_FIXED_EASE_IMPL(EaseCircleActionOut, circEaseOut, EaseCircleActionIn)
DUROZ_FIXED_EASE_IMPL(EaseCircleActionInOut, circEaseInOut, EaseCircleActionInOut)
DUROZ_FIXED_EASE_IMPL(EaseCubicActionIn, cubicEaseIn, EaseCubicActionOut)
DUROZ_FIXED_EASE_IMPL(EaseCubicActionOut, cubicEaseOut, EaseCubicActionIn)
DUROZ_FIXED_EASE_IMPL(EaseCubicActionInOut, cubicEaseInOut, EaseCubicActionInOut)

// EaseElastic

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) {
        return false;
    }
    _period = period;
    return true;
}

#define DUROZ_ELASTIC_EASE_IMPL(CLASS, CURVE, REVERSE)                                                       \
    CLASS* CLASS::create(ActionInterval* action, float period) { return createEase<CLASS>(action, period); } \
    void CLASS::update(float time) { updateInner(tweenfunc::CURVE(time, _period)); }                        \
    CLASS* CLASS::clone() const { return create(innerClone(_inner), _period); }                             \
    EaseElastic* CLASS::reverse() const { return REVERSE::create(innerReverse(_inner), _period); }

DUROZ_ELASTIC_EASE_IMPL(EaseElasticIn, elasticEaseIn, EaseElasticOut)
DUROZ_ELASTIC_EASE_IMPL(EaseElasticOut, elasticEaseOut, EaseElasticIn)
DUROZ_ELASTIC_EASE_IMPL(EaseElasticInOut, elasticEaseInOut, EaseElasticInOut)

// EaseBezierAction

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) { return createEase<EaseBezierAction>(action); }

void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

void EaseBezierAction::update(float time) { updateInner(tweenfunc::bezieratFunction(_p0, _p1, _p2, _p3, time)); }

EaseBezierAction* EaseBezierAction::clone() const {
    EaseBezierAction* copy = create(innerClone(_inner));
    if (copy) {
        copy->setBezierParamer(_p0, _p1, _p2, _p3);
    }
    return copy;
}

// Walked backwards the curve is 1 - B(1 - t): its values in the other order,
// each taken from 1, so that the reverse starts where the reversed action does.
EaseBezierAction* EaseBezierAction::reverse() const {
    EaseBezierAction* reversed = create(innerReverse(_inner));
    if (reversed) {
        reversed->setBezierParamer(1.0f - _p3, 1.0f - _p2, 1.0f - _p1, 1.0f - _p0);
    }
    return reversed;
}

}  // namespace duroz2d
