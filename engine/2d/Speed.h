#pragma once
#include "engine/2d/ActionInterval.h"

namespace duroz2d {

// Runs an interval action faster or slower: every step's time is scaled by
// the speed. It is done when its action is. A null action is refused.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    Speed() = default;
    ~Speed() override;

    bool initWithAction(ActionInterval* action, float speed);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    float _speed = 0.0f;
    ActionInterval* _innerAction = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Speed);

}  // namespace duroz2d
