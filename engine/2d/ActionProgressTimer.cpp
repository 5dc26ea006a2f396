#include "engine/2d/ActionProgressTimer.h"

#include "engine/2d/ActionFactory.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/base/Log.h"

namespace duroz2d {

namespace {

// The target as a progress timer, or null with a line: the action only
// knows how to move a percentage.
ProgressTimer* progressTimerOf(Node* target, const char* action) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !timer) {
        log("%s: the target is no ProgressTimer; nothing changes", action);
    }
    return timer;
}

void setPercentageOf(Node* target, float from, float to, float time) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        timer->setPercentage(from + (to - from) * time);
    }
}

}  // namespace

// ProgressTo

ProgressTo* ProgressTo::create(float duration, float percent) { return createInitialised<ProgressTo>(duration, percent); }

bool ProgressTo::initWithDuration(float duration, float percent) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo::reverse: a move to a percentage has no reverse");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (ProgressTimer* timer = progressTimerOf(target, "ProgressTo")) {
        _from = timer->getPercentage();
    }
}

void ProgressTo::update(float time) { setPercentageOf(_target, _from, _to, time); }

// ProgressFromTo

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createInitialised<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    progressTimerOf(target, "ProgressFromTo");
}

void ProgressFromTo::update(float time) { setPercentageOf(_target, _from, _to, time); }

}  // namespace duroz2d
