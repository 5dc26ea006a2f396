#include "engine/2d/Action.h"

#include "engine/base/Log.h"

namespace duroz2d {

Action::~Action() = default;

std::string Action::description() const { return "<Action | Tag = " + std::to_string(_tag) + ">"; }

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float dt) { log("[Action step]. override me"); }

void Action::update(float time) { log("[Action update]. override me"); }

bool ActionInstant::isDone() const { return true; }

// An instant action is finished by its first step, whatever the time.
void ActionInstant::step(float dt) { update(1.0f); }

void ActionInstant::update(float time) {}

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* action = new CallFunc();
    action->initWithFunction(func);
    action->autorelease();
    return action;
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}

CallFunc::~CallFunc() { DUROZ_SAFE_RELEASE(_selectorTarget); }

void CallFunc::setTargetCallback(Ref* sel) {
    if (sel == _selectorTarget) {
        return;
    }
    DUROZ_SAFE_RETAIN(sel);
    DUROZ_SAFE_RELEASE(_selectorTarget);
    _selectorTarget = sel;
}

void CallFunc::execute() {
    if (_function) {
        _function();
    }
}

void CallFunc::update(float time) { execute(); }

CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }

CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* action = new CallFuncN();
    action->initWithFunction(func);
    action->autorelease();
    return action;
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _functionN = func;
    return true;
}

void CallFuncN::execute() {
    if (_functionN) {
        _functionN(_target);
    }
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_functionN); }

}  // namespace duroz2d
