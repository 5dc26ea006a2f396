#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace duroz2d {

class Node;

// Something a node runs over time. The order of the virtual operations is
// relied on by the script bridge's call-func action, which overrides some
// of them and keeps the rest.
class Action : public Ref, public Clonable {
public:
    static const int INVALID_TAG = -1;

    ~Action() override;

    virtual std::string description() const;
    Action* clone() const override = 0;
    virtual Action* reverse() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // Bits an action manager removes actions by; 0 is in no group.
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    Action() = default;

    // Neither target is retained: the action manager keeps a target alive
    // while it runs actions on it.
    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(Action);

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;
    float _duration = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(FiniteTimeAction);

// An action that is over as soon as it has run once.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    bool isDone() const override;
    void step(float dt) override;
    void update(float time) override;

protected:
    ActionInstant() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionInstant);

// Runs a function once, when the action runs.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);

    virtual void execute();

    // An object the action keeps alive for its function (retained).
    Ref* getTargetCallback() const { return _selectorTarget; }
    void setTargetCallback(Ref* sel);

    void update(float time) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

    CallFunc() = default;
    ~CallFunc() override;

protected:
    bool initWithFunction(const std::function<void()>& func);

    std::function<void()> _function;
    Ref* _selectorTarget = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(CallFunc);

// Runs a function of the action's target node once.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);

    void execute() override;
    CallFuncN* clone() const override;

protected:
    CallFuncN() = default;
    bool initWithFunction(const std::function<void(Node*)>& func);

    std::function<void(Node*)> _functionN;
};
DUROZ_REF_AT_OFFSET_ZERO(CallFuncN);

}  // namespace duroz2d
