#pragma once
#include <string>

#include "engine/2d/ActionInterval.h"

namespace duroz2d {

// What a node implements to be driven by an ActionTween: the value of the
// key at each step.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Hands its target's tween delegate a value that runs linearly from one
// number to another, under a key. On a target without the delegate the
// action says so once and changes nothing.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    ActionTween() = default;
    bool initWithDuration(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    std::string _key;
    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    ActionTweenDelegate* _delegate = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionTween);

}  // namespace duroz2d
