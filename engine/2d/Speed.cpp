#include "engine/2d/Speed.h"

#include "engine/base/Log.h"

namespace duroz2d {

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* result = new Speed();
    if (!result->initWithAction(action, speed)) {
        delete result;
        return nullptr;
    }
    result->autorelease();
    return result;
}

Speed::~Speed() { DUROZ_SAFE_RELEASE(_innerAction); }

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed: no action to run");
        return false;
    }
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    if (action && action != _innerAction) {
        action->retain();
        DUROZ_SAFE_RELEASE(_innerAction);
        _innerAction = action;
    }
}

Speed* Speed::clone() const { return _innerAction ? create(_innerAction->clone(), _speed) : nullptr; }

Speed* Speed::reverse() const {
    ActionInterval* reversed = _innerAction ? _innerAction->reverse() : nullptr;
    return reversed ? create(reversed, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    if (!_innerAction) {
        return;
    }
    Action::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Speed::stop() {
    if (_innerAction) {
        _innerAction->stop();
    }
    Action::stop();
}

void Speed::step(float dt) {
    if (_innerAction) {
        _innerAction->step(dt * _speed);
    }
}

bool Speed::isDone() const { return !_innerAction || _innerAction->isDone(); }

}  // namespace duroz2d
