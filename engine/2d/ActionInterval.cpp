#include "engine/2d/ActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/2d/ActionFactory.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/math/MathBase.h"

namespace duroz2d {

namespace {

template <class T>
T* autoreleased(T* action, bool initialised) {
    if (!initialised) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

// ActionInterval

bool ActionInterval::initWithDuration(float d) {
    // A duration of zero or below would divide by zero: it runs as an instant.
    _duration = d > FLT_EPSILON ? d : FLT_EPSILON;
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::initWithPartsDuration(float d) {
    initWithDuration(d);
    _duration = std::max(0.0f, d);
}

bool ActionInterval::isDone() const { return _done; }

void ActionInterval::step(float dt) {
    if (_firstTick) {
        // A hair past the start, so that an action of no duration is done at once.
        _firstTick = false;
        _elapsed = MATH_EPSILON;
    } else {
        _elapsed += dt;
    }
    const float duration = _duration > FLT_EPSILON ? _duration : FLT_EPSILON;
    const float fraction = std::max(0.0f, std::min(1.0f, _elapsed / duration));
    update(fraction);
    _done = _elapsed >= _duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

// Sequence

namespace {

// The one action a sequence of one runs after its action: nothing.
class ExtraAction : public ActionInstant {
public:
    static ExtraAction* create() {
        auto* action = new ExtraAction();
        action->autorelease();
        return action;
    }
    ExtraAction* clone() const override { return create(); }
    ExtraAction* reverse() const override { return create(); }
};

// Pairs the actions after the first from the right: b, c, d becomes
// (b, (c, d)). Null when an action is null.
template <class Pair>
FiniteTimeAction* pairRest(const Vector<FiniteTimeAction*>& actions) {
    FiniteTimeAction* rest = actions.at(actions.size() - 1);
    for (ssize_t i = actions.size() - 2; i >= 1 && rest; --i) {
        rest = Pair::createWithTwoActions(actions.at(i), rest);
    }
    return rest;
}

template <class Pair>
bool initPairs(Pair* pair, const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        return false;
    }
    if (actions.size() == 1) {
        return pair->initWithTwoActions(actions.at(0), ExtraAction::create());
    }
    FiniteTimeAction* rest = pairRest<Pair>(actions);
    return rest && pair->initWithTwoActions(actions.at(0), rest);
}

}  // namespace

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    auto* sequence = new Sequence();
    return autoreleased(sequence, sequence->initWithTwoActions(actionOne, actionTwo));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    auto* sequence = new Sequence();
    return autoreleased(sequence, sequence->init(arrayOfActions));
}

Sequence::~Sequence() {
    DUROZ_SAFE_RELEASE(_actions[0]);
    DUROZ_SAFE_RELEASE(_actions[1]);
}

bool Sequence::init(const Vector<FiniteTimeAction*>& arrayOfActions) { return initPairs(this, arrayOfActions); }

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    if (!actionOne || !actionTwo) {
        log("Sequence: a sequence needs two actions, not null");
        return false;
    }
    initWithPartsDuration(actionOne->getDuration() + actionTwo->getDuration());
    assignRetained(_actions[0], actionOne);
    assignRetained(_actions[1], actionTwo);
    return true;
}

Sequence* Sequence::clone() const {
    if (!_actions[0]) {
        return nullptr;
    }
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const {
    if (!_actions[0]) {
        return nullptr;
    }
    FiniteTimeAction* second = _actions[1]->reverse();
    FiniteTimeAction* first = _actions[0]->reverse();
    return second && first ? createWithTwoActions(second, first) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    if (!_actions[0]) {
        return;
    }
    const float duration = _duration > FLT_EPSILON ? _duration : FLT_EPSILON;
    _split = std::min(1.0f, _actions[0]->getDuration() / duration);
    ActionInterval::startWithTarget(target);
    _last = -1;
}

void Sequence::stop() {
    // The part that is running, if any, stops with the sequence.
    if (_last != -1 && _actions[_last]) {
        _actions[_last]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_actions[0]) {
        return;
    }
    int found = 0;
    float newT = 0.0f;
    if (t < _split) {
        newT = _split != 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        newT = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }
    if (found == 1) {
        if (_last == -1) {
            // The first part was skipped over: it still has its whole effect.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Time went back into the first part: the second is undone.
        _actions[1]->update(0.0f);
        _actions[1]->stop();
    }
    // An instant part that has run does not run again.
    if (found == _last && _actions[found]->isDone()) {
        return;
    }
    if (found != _last) {
        _actions[found]->startWithTarget(_target);
    }
    _actions[found]->update(std::max(0.0f, std::min(1.0f, newT)));
    _last = found;
}

// Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    auto* spawn = new Spawn();
    return autoreleased(spawn, spawn->initWithTwoActions(action1, action2));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    auto* spawn = new Spawn();
    return autoreleased(spawn, spawn->init(arrayOfActions));
}

Spawn::~Spawn() {
    DUROZ_SAFE_RELEASE(_one);
    DUROZ_SAFE_RELEASE(_two);
}

bool Spawn::init(const Vector<FiniteTimeAction*>& arrayOfActions) { return initPairs(this, arrayOfActions); }

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    if (!action1 || !action2) {
        log("Spawn: a spawn needs two actions, not null");
        return false;
    }
    const float d1 = action1->getDuration();
    const float d2 = action2->getDuration();
    initWithPartsDuration(std::max(d1, d2));
    // The shorter one waits out the difference, so both end together.
    FiniteTimeAction* one = action1;
    FiniteTimeAction* two = action2;
    if (d1 > d2) {
        two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
    }
    assignRetained(_one, one);
    assignRetained(_two, two);
    return true;
}

Spawn* Spawn::clone() const {
    if (!_one) {
        return nullptr;
    }
    return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const {
    if (!_one) {
        return nullptr;
    }
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    return one && two ? createWithTwoActions(one, two) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    if (!_one) {
        return;
    }
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    if (_one) {
        _one->stop();
        _two->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float time) {
    if (_one) {
        _one->update(time);
        _two->update(time);
    }
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    return autoreleased(repeat, repeat->initWithAction(action, times));
}

Repeat::~Repeat() { DUROZ_SAFE_RELEASE(_innerAction); }

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: nothing to repeat");
        return false;
    }
    initWithPartsDuration(action->getDuration() * static_cast<float>(times));
    _times = times;
    setInnerAction(action);
    _total = 0;
    return true;
}

void Repeat::setInnerAction(FiniteTimeAction* action) {
    if (!action) {
        return;
    }
    assignRetained(_innerAction, action);
    _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
}

Repeat* Repeat::clone() const { return _innerAction ? create(_innerAction->clone(), _times) : nullptr; }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _innerAction ? _innerAction->reverse() : nullptr;
    return reversed ? create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    if (!_innerAction) {
        return;
    }
    _total = 0;
    const float duration = _duration > FLT_EPSILON ? _duration : FLT_EPSILON;
    _nextDt = _innerAction->getDuration() / duration;
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerAction) {
        _innerAction->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const { return _total >= _times; }

void Repeat::update(float dt) {
    if (!_innerAction || _total >= _times) {
        return;
    }
    const float duration = _duration > FLT_EPSILON ? _duration : FLT_EPSILON;
    const float share = _innerAction->getDuration() / duration;
    if (dt >= _nextDt) {
        // Every repetition the time has passed ends fully, then starts anew.
        while (dt >= _nextDt && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
            _innerAction->stop();
            _innerAction->startWithTarget(_target);
            _nextDt = share * static_cast<float>(_total + 1);
        }
        if (std::fabs(dt - 1.0f) < FLT_EPSILON && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
        }
        if (!_actionInstant) {
            if (_total >= _times) {
                _innerAction->stop();
            } else {
                _innerAction->update(std::fmod(dt * static_cast<float>(_times), 1.0f));
            }
        }
    } else {
        _innerAction->update(std::fmod(dt * static_cast<float>(_times), 1.0f));
    }
}

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return autoreleased(repeat, repeat->initWithAction(action));
}

RepeatForever::~RepeatForever() { DUROZ_SAFE_RELEASE(_innerAction); }

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: nothing to repeat");
        return false;
    }
    assignRetained(_innerAction, action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action) {
        assignRetained(_innerAction, action);
    }
}

RepeatForever* RepeatForever::clone() const { return _innerAction ? create(_innerAction->clone()) : nullptr; }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* reversed = _innerAction ? _innerAction->reverse() : nullptr;
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    if (!_innerAction) {
        return;
    }
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!_innerAction) {
        return;
    }
    _innerAction->step(dt);
    if (_innerAction->isDone() && _innerAction->getDuration() > 0.0f) {
        // The time run past the end opens the next round.
        float diff = _innerAction->getElapsed() - _innerAction->getDuration();
        if (diff > _innerAction->getDuration()) {
            diff = std::fmod(diff, _innerAction->getDuration());
        }
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        _innerAction->step(diff);
    }
}

// DelayTime

DelayTime* DelayTime::create(float d) { return createInitialised<DelayTime>(d); }

DelayTime* DelayTime::clone() const { return create(_duration); }

DelayTime* DelayTime::reverse() const { return create(_duration); }

// ReverseTime

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    auto* reversed = new ReverseTime();
    return autoreleased(reversed, reversed->initWithAction(action));
}

ReverseTime::~ReverseTime() { DUROZ_SAFE_RELEASE(_other); }

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (!action || action == this) {
        return false;
    }
    ActionInterval::initWithDuration(action->getDuration());
    assignRetained(_other, action);
    return true;
}

ReverseTime* ReverseTime::clone() const { return _other ? create(_other->clone()) : nullptr; }

// Backwards twice is forwards.
ReverseTime* ReverseTime::reverse() const { return _other ? create(create(_other->clone())) : nullptr; }

void ReverseTime::startWithTarget(Node* target) {
    if (!_other) {
        return;
    }
    ActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void ReverseTime::stop() {
    if (_other) {
        _other->stop();
    }
    ActionInterval::stop();
}

void ReverseTime::update(float time) {
    if (_other) {
        _other->update(1.0f - time);
    }
}

// Animate

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    return autoreleased(animate, animate->initWithAnimation(animation));
}

Animate::~Animate() { DUROZ_SAFE_RELEASE(_animation); }

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation to run");
        return false;
    }
    const float singleDuration = animation->getDuration();
    ActionInterval::initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    _nextFrame = 0;
    setAnimation(animation);
    _executedLoops = 0;
    _splitTimes.clear();
    // Each frame begins at its share of one loop.
    float accumulatedUnits = 0.0f;
    const float totalUnits = animation->getTotalDelayUnits();
    for (AnimationFrame* frame : animation->getFrames()) {
        _splitTimes.push_back(totalUnits > 0.0f ? accumulatedUnits / totalUnits : 0.0f);
        accumulatedUnits += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* animation) { assignRetained(_animation, animation); }

Animate* Animate::clone() const { return _animation ? create(_animation->clone()) : nullptr; }

Animate* Animate::reverse() const {
    if (!_animation) {
        return nullptr;
    }
    Vector<AnimationFrame*> frames;
    const auto& ours = _animation->getFrames();
    for (auto it = ours.rbegin(); it != ours.rend(); ++it) {
        frames.pushBack((*it)->clone());
    }
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _executedLoops = 0;
    _nextFrame = 0;
    _currFrameIndex = -1;
}

void Animate::stop() { ActionInterval::stop(); }

void Animate::update(float t) {
    if (!_animation) {
        return;
    }
    // One loop's time from the whole run's.
    if (t < 1.0f) {
        t *= static_cast<float>(_animation->getLoops());
        const auto loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    const int frames = static_cast<int>(_splitTimes.size());
    for (int i = _nextFrame; i < frames; ++i) {
        if (_splitTimes[static_cast<size_t>(i)] > t) {
            break;
        }
        _currFrameIndex = i;
        showFrame(i);
        _nextFrame = i + 1;
    }
}

void Animate::showFrame(int index) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation ? _animation->getFrames() : Vector<AnimationFrame*>();
    if (!sprite || index < 0 || static_cast<size_t>(index) >= static_cast<size_t>(frames.size())) {
        return;
    }
    if (SpriteFrame* frame = frames.at(index)->getSpriteFrame()) {
        sprite->setSpriteFrame(frame);
    }
}

// TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* targeted = new TargetedAction();
    return autoreleased(targeted, targeted->initWithTarget(target, action));
}

TargetedAction::~TargetedAction() {
    DUROZ_SAFE_RELEASE(_forcedTarget);
    DUROZ_SAFE_RELEASE(_action);
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("TargetedAction: needs a node and an action");
        return false;
    }
    ActionInterval::initWithDuration(action->getDuration());
    assignRetained(_forcedTarget, target);
    assignRetained(_action, action);
    return true;
}

void TargetedAction::setForcedTarget(Node* forcedTarget) {
    if (forcedTarget) {
        assignRetained(_forcedTarget, forcedTarget);
    }
}

TargetedAction* TargetedAction::clone() const {
    return _action ? create(_forcedTarget, _action->clone()) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* reversed = _action ? _action->reverse() : nullptr;
    return reversed ? create(_forcedTarget, reversed) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    if (!_action) {
        return;
    }
    ActionInterval::startWithTarget(target);
    _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    if (_action) {
        _action->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float time) {
    if (_action) {
        _action->update(time);
    }
}

bool TargetedAction::isDone() const { return _action ? _action->isDone() || ActionInterval::isDone() : true; }

// ActionFloat

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback) {
    return createInitialised<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::initWithDuration(float duration, float from, float to, ActionFloatCallback callback) {
    ActionInterval::initWithDuration(duration);
    _from = from;
    _to = to;
    _callback = std::move(callback);
    return true;
}

ActionFloat* ActionFloat::clone() const { return create(_duration, _from, _to, _callback); }

ActionFloat* ActionFloat::reverse() const { return create(_duration, _to, _from, _callback); }

void ActionFloat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
}

void ActionFloat::update(float delta) {
    if (_callback) {
        _callback(_from + _delta * delta);
    }
}

// The node-property actions

namespace {

// An angle folded into (-range, range), keeping its sign, as the shorter
// way round is measured from there.
float foldAngle(float angle, float range) { return angle > 0 ? std::fmod(angle, range) : std::fmod(angle, -range); }

// The shorter way from `from` to `to` in degrees.
float shorterTurn(float to, float from) {
    float diff = to - from;
    if (diff > 180.0f) {
        diff -= 360.0f;
    }
    if (diff < -180.0f) {
        diff += 360.0f;
    }
    return diff;
}

float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

GLubyte channel(float value) { return static_cast<GLubyte>(std::max(0.0f, std::min(255.0f, value))); }

Vec3 positionOf(const Node* target, bool is3D) {
    if (is3D) {
        return target->getPosition3D();
    }
    const Vec2& p = target->getPosition();
    return Vec3(p.x, p.y, 0.0f);
}

}  // namespace

// MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    return createInitialised<MoveBy>(duration, deltaPosition);
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    return createInitialised<MoveBy>(duration, deltaPosition);
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _is3D = false;
    _positionDelta = Vec3(deltaPosition.x, deltaPosition.y, 0.0f);
    return true;
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _is3D = true;
    _positionDelta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const {
    return _is3D ? create(_duration, _positionDelta) : create(_duration, Vec2(_positionDelta.x, _positionDelta.y));
}

MoveBy* MoveBy::reverse() const {
    const Vec3 back = -_positionDelta;
    return _is3D ? create(_duration, back) : create(_duration, Vec2(back.x, back.y));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _previousPosition = _startPosition = positionOf(target, _is3D);
    }
}

void MoveBy::update(float t) {
    if (!_target) {
        return;
    }
    const Vec3 current = positionOf(_target, _is3D);
    _startPosition += current - _previousPosition;
    const Vec3 next = _startPosition + _positionDelta * t;
    if (_is3D) {
        _target->setPosition3D(next);
    } else {
        _target->setPosition(Vec2(next.x, next.y));
    }
    _previousPosition = next;
}

// MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createInitialised<MoveTo>(duration, position); }

MoveTo* MoveTo::create(float duration, const Vec3& position) { return createInitialised<MoveTo>(duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _is3D = false;
    _endPosition = Vec3(position.x, position.y, 0.0f);
    return true;
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _is3D = true;
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return _is3D ? create(_duration, _endPosition) : create(_duration, Vec2(_endPosition.x, _endPosition.y));
}

MoveTo* MoveTo::reverse() const {
    log("MoveTo: a move to a place has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (target) {
        _positionDelta = _endPosition - positionOf(target, _is3D);
    }
}

// RotateTo

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    return createInitialised<RotateTo>(duration, dstAngleX, dstAngleY);
}

RotateTo* RotateTo::create(float duration, float dstAngle) {
    return createInitialised<RotateTo>(duration, dstAngle, dstAngle);
}

RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    return createInitialised<RotateTo>(duration, dstAngle3D);
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    ActionInterval::initWithDuration(duration);
    _is3D = false;
    _dstAngle = Vec3(dstAngleX, dstAngleY, 0.0f);
    return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
    ActionInterval::initWithDuration(duration);
    _is3D = true;
    _dstAngle = dstAngle3D;
    return true;
}

RotateTo* RotateTo::clone() const {
    return _is3D ? create(_duration, _dstAngle) : create(_duration, _dstAngle.x, _dstAngle.y);
}

RotateTo* RotateTo::reverse() const {
    log("RotateTo: a turn to an angle has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    if (_is3D) {
        _startAngle = target->getRotation3D();
    } else {
        _startAngle = Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.0f);
    }
    _startAngle.x = foldAngle(_startAngle.x, 360.0f);
    _startAngle.y = foldAngle(_startAngle.y, 360.0f);
    _startAngle.z = foldAngle(_startAngle.z, 360.0f);
    _diffAngle = Vec3(shorterTurn(_dstAngle.x, _startAngle.x), shorterTurn(_dstAngle.y, _startAngle.y),
                      shorterTurn(_dstAngle.z, _startAngle.z));
}

void RotateTo::update(float time) {
    if (!_target) {
        return;
    }
    const Vec3 angle = _startAngle + _diffAngle * time;
    if (_is3D) {
        _target->setRotation3D(angle);
    } else if (_startAngle.x == _startAngle.y && _diffAngle.x == _diffAngle.y) {
        _target->setRotation(angle.x);
    } else {
        _target->setRotationSkewX(angle.x);
        _target->setRotationSkewY(angle.y);
    }
}

// RotateBy

RotateBy* RotateBy::create(float duration, float deltaAngle) { return createInitialised<RotateBy>(duration, deltaAngle); }

RotateBy* RotateBy::create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    return createInitialised<RotateBy>(duration, deltaAngleZ_X, deltaAngleZ_Y);
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    return createInitialised<RotateBy>(duration, deltaAngle3D);
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    ActionInterval::initWithDuration(duration);
    _is3D = false;
    _deltaAngle = Vec3(deltaAngleZ_X, deltaAngleZ_Y, 0.0f);
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
    ActionInterval::initWithDuration(duration);
    _is3D = true;
    _deltaAngle = deltaAngle3D;
    return true;
}

RotateBy* RotateBy::clone() const {
    return _is3D ? create(_duration, _deltaAngle) : create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const {
    return _is3D ? create(_duration, -_deltaAngle) : create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    if (_is3D) {
        _startAngle = target->getRotation3D();
    } else {
        _startAngle = Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.0f);
    }
}

void RotateBy::update(float time) {
    if (!_target) {
        return;
    }
    const Vec3 angle = _startAngle + _deltaAngle * time;
    if (_is3D) {
        _target->setRotation3D(angle);
    } else if (_startAngle.x == _startAngle.y && _deltaAngle.x == _deltaAngle.y) {
        _target->setRotation(angle.x);
    } else {
        _target->setRotationSkewX(angle.x);
        _target->setRotationSkewY(angle.y);
    }
}

// SkewTo

SkewTo* SkewTo::create(float t, float sx, float sy) { return createInitialised<SkewTo>(t, sx, sy); }

bool SkewTo::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    _endSkewX = sx;
    _endSkewY = sy;
    return true;
}

SkewTo* SkewTo::clone() const { return create(_duration, _endSkewX, _endSkewY); }

SkewTo* SkewTo::reverse() const {
    log("SkewTo: a skew to an angle has no reverse");
    return nullptr;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    _startSkewX = foldAngle(target->getSkewX(), 180.0f);
    _startSkewY = foldAngle(target->getSkewY(), 180.0f);
    _deltaX = shorterTurn(_endSkewX, _startSkewX);
    _deltaY = shorterTurn(_endSkewY, _startSkewY);
}

void SkewTo::update(float t) {
    if (_target) {
        _target->setSkewX(_startSkewX + _deltaX * t);
        _target->setSkewY(_startSkewY + _deltaY * t);
    }
}

// SkewBy

SkewBy* SkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    return createInitialised<SkewBy>(t, deltaSkewX, deltaSkewY);
}

bool SkewBy::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    _skewX = sx;
    _skewY = sy;
    return true;
}

SkewBy* SkewBy::clone() const { return create(_duration, _skewX, _skewY); }

SkewBy* SkewBy::reverse() const { return create(_duration, -_skewX, -_skewY); }

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    // By an amount from wherever the skew is, without folding it.
    _startSkewX = target->getSkewX();
    _startSkewY = target->getSkewY();
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// JumpBy

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    return createInitialised<JumpBy>(duration, position, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0) {
        log("JumpBy: the number of jumps must not be negative");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _previousPos = _startPosition = target->getPosition();
    }
}

void JumpBy::update(float t) {
    if (!_target) {
        return;
    }
    const float frac = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * t;
    const float x = _delta.x * t;
    _startPosition += _target->getPosition() - _previousPos;
    const Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPos = next;
}

// JumpTo

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createInitialised<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (!JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)) {
        return false;
    }
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }

JumpTo* JumpTo::reverse() const {
    log("JumpTo: a jump to a place has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _endPosition - _startPosition;
}

// BezierBy

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) { return createInitialised<BezierBy>(t, c); }

bool BezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end, relative to that end.
    ccBezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _previousPosition = _startPosition = target->getPosition();
    }
}

void BezierBy::update(float time) {
    if (!_target) {
        return;
    }
    const float x = bezierAt(0.0f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time);
    const float y = bezierAt(0.0f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time);
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

// BezierTo

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) { return createInitialised<BezierTo>(t, c); }

bool BezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const { return create(_duration, _toConfig); }

BezierTo* BezierTo::reverse() const {
    log("BezierTo: a curve to a place has no reverse");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ScaleTo

ScaleTo* ScaleTo::create(float duration, float s) { return createInitialised<ScaleTo>(duration, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createInitialised<ScaleTo>(duration, sx, sy); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    return createInitialised<ScaleTo>(duration, sx, sy, sz);
}

bool ScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s, s); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy) { return initWithDuration(duration, sx, sy, 1.0f); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    _endScaleZ = sz;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo: a scale to a size has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) {
        return;
    }
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time) {
    if (_target) {
        _target->setScaleX(_startScaleX + _deltaX * time);
        _target->setScaleY(_startScaleY + _deltaY * time);
        _target->setScaleZ(_startScaleZ + _deltaZ * time);
    }
}

// ScaleBy

ScaleBy* ScaleBy::create(float duration, float s) { return createInitialised<ScaleBy>(duration, s); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return createInitialised<ScaleBy>(duration, sx, sy); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    return createInitialised<ScaleBy>(duration, sx, sy, sz);
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of zero has no way back.
    if (_endScaleX == 0.0f || _endScaleY == 0.0f || _endScaleZ == 0.0f) {
        log("ScaleBy: a scale by zero has no reverse");
        return nullptr;
    }
    return create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY, 1.0f / _endScaleZ);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
    _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

// Blink

Blink* Blink::create(float duration, int blinks) { return createInitialised<Blink>(duration, blinks); }

bool Blink::initWithDuration(float duration, int blinks) {
    if (blinks < 0) {
        log("Blink: the number of blinks must not be negative");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return create(_duration, _times); }

Blink* Blink::reverse() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _originalState = target->isVisible();
    }
}

void Blink::stop() {
    if (_target) {
        _target->setVisible(_originalState);
    }
    ActionInterval::stop();
}

void Blink::update(float time) {
    if (_target && !isDone() && _times > 0) {
        const float slice = 1.0f / static_cast<float>(_times);
        const float m = std::fmod(time, slice);
        _target->setVisible(m > slice / 2.0f);
    }
}

// FadeTo

FadeTo* FadeTo::create(float duration, GLubyte opacity) { return createInitialised<FadeTo>(duration, opacity); }

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

FadeTo* FadeTo::reverse() const {
    log("FadeTo: a fade to an opacity has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _fromOpacity = target->getOpacity();
    }
}

void FadeTo::update(float time) {
    if (_target) {
        const float from = _fromOpacity;
        _target->setOpacity(channel(from + (static_cast<float>(_toOpacity) - from) * time));
    }
}

// FadeIn, FadeOut

ReversibleFade::~ReversibleFade() { DUROZ_SAFE_RELEASE(_reverseAction); }

void ReversibleFade::setReverseAction(FadeTo* ac) {
    // An action that is its own reverse would keep itself alive.
    if (ac != this) {
        assignRetained(_reverseAction, ac);
    }
}

void ReversibleFade::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : _restingOpacity;
    if (target) {
        _fromOpacity = target->getOpacity();
    }
}

FadeIn* FadeIn::create(float d) { return createInitialised<FadeIn>(d, static_cast<GLubyte>(255)); }

FadeIn* FadeIn::clone() const { return create(_duration); }

FadeTo* FadeIn::reverse() const { return reverseAs<FadeOut>(); }

FadeOut* FadeOut::create(float d) { return createInitialised<FadeOut>(d, static_cast<GLubyte>(0)); }

FadeOut* FadeOut::clone() const { return create(_duration); }

FadeTo* FadeOut::reverse() const { return reverseAs<FadeIn>(); }

// TintTo

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return createInitialised<TintTo>(duration, red, green, blue);
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

TintTo* TintTo::reverse() const {
    log("TintTo: a tint to a colour has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _from = target->getColor();
    }
}

void TintTo::update(float time) {
    if (!_target) {
        return;
    }
    auto mix = [time](GLubyte from, GLubyte to) {
        return channel(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * time);
    };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

// TintBy

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    return createInitialised<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const { return create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const {
    auto negated = [](short v) { return static_cast<short>(-static_cast<int>(v)); };
    return create(_duration, negated(_deltaR), negated(_deltaG), negated(_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        const Color3B& color = target->getColor();
        _fromR = color.r;
        _fromG = color.g;
        _fromB = color.b;
    }
}

void TintBy::update(float time) {
    if (!_target) {
        return;
    }
    auto mix = [time](short from, short delta) {
        return channel(static_cast<float>(from) + static_cast<float>(delta) * time);
    };
    _target->setColor(Color3B(mix(_fromR, _deltaR), mix(_fromG, _deltaG), mix(_fromB, _deltaB)));
}

}  // namespace duroz2d
