#pragma once
#include <functional>

#include "engine/2d/Action.h"

namespace duroz2d {
namespace test {

// An action that counts its steps, is done after `lifetime` of them, and
// runs `onStep` (if set) inside each.
class StepAction : public Action {
public:
    static StepAction* create(int lifetime = 1000, int tag = INVALID_TAG, unsigned int flags = 0) {
        auto* action = new StepAction();
        action->_lifetime = lifetime;
        action->setTag(tag);
        action->setFlags(flags);
        action->autorelease();
        return action;
    }
    StepAction* clone() const override { return create(_lifetime, _tag, _flags); }
    StepAction* reverse() const override { return clone(); }
    bool isDone() const override { return steps >= _lifetime; }
    void step(float dt) override {
        ++steps;
        elapsed += dt;
        if (onStep) {
            onStep();
        }
    }
    void stop() override {
        ++stops;
        Action::stop();
    }

    int steps = 0;
    int stops = 0;
    float elapsed = 0.0f;
    std::function<void()> onStep;

private:
    int _lifetime = 0;
};

}  // namespace test
}  // namespace duroz2d
