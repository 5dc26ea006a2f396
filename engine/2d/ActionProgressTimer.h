#pragma once
#include "engine/2d/ActionInterval.h"

namespace duroz2d {

// Moves a progress timer's percentage linearly to a value, from wherever it
// stands when the action starts. On a target that is no progress timer the
// action says so once and changes nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    ProgressTo() = default;
    bool initWithDuration(float duration, float percent);

    ProgressTo* clone() const override;
    // A move to a value has no way back: null.
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(ProgressTo);

// Moves a progress timer's percentage linearly from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo() = default;
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(ProgressFromTo);

}  // namespace duroz2d
