#pragma once
#include "engine/2d/ActionInterval.h"

namespace duroz2d {

// An ease runs an inner interval action at a changed pace: it takes the
// inner action's duration and hands the inner action the eased fraction.
// An ease refuses a null inner action.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    virtual ActionInterval* getInnerAction() { return _inner; }

    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    ActionEase() = default;
    // Hands the inner action its eased time.
    void updateInner(float eased);

    ActionInterval* _inner = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionEase);

// An ease with a rate, the power of its curve.
class EaseRateAction : public ActionEase {
public:
    static EaseRateAction* create(ActionInterval* action, float rate);

    bool initWithAction(ActionInterval* action, float rate);
    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }

    EaseRateAction* clone() const override;
    EaseRateAction* reverse() const override;

    EaseRateAction() = default;

protected:
    float _rate = 2.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(EaseRateAction);

#define DUROZ_RATE_EASE(CLASS)                                 \
    class CLASS : public EaseRateAction {                      \
    public:                                                    \
        static CLASS* create(ActionInterval* action, float rate); \
        CLASS() = default;                                     \
        void update(float time) override;                      \
        CLASS* clone() const override;                         \
        EaseRateAction* reverse() const override;              \
    };                                                         \
    DUROZ_REF_AT_OFFSET_ZERO(CLASS)

DUROZ_RATE_EASE(EaseIn);
DUROZ_RATE_EASE(EaseOut);
DUROZ_RATE_EASE(EaseInOut);

// The fixed eases: a curve of the time alone. The reverse of an In curve is
// the Out curve of the reversed action and the other way round, so that the
// reverse retraces the motion; an InOut curve is its own reverse.
#define DUROZ_FIXED_EASE(CLASS)                       \
    class CLASS : public ActionEase {                 \
    public:                                           \
        static CLASS* create(ActionInterval* action); \
        CLASS() = default;                            \
        void update(float time) override;             \
        CLASS* clone() const override;                \
        ActionEase* reverse() const override;         \
    };                                                \
    DUROZ_REF_AT_OFFSET_ZERO(CLASS)

DUROZ_FIXED_EASE(EaseExponentialIn);
DUROZ_FIXED_EASE(EaseExponentialOut);
DUROZ_FIXED_EASE(EaseExponentialInOut);
DUROZ_FIXED_EASE(EaseSineIn);
DUROZ_FIXED_EASE(EaseSineOut);
DUROZ_FIXED_EASE(EaseSineInOut);
DUROZ_FIXED_EASE(EaseBounceIn);
DUROZ_FIXED_EASE(EaseBounceOut);
DUROZ_FIXED_EASE(EaseBounceInOut);
DUROZ_FIXED_EASE(EaseBackIn);
DUROZ_FIXED_EASE(EaseBackOut);
DUROZ_FIXED_EASE(EaseBackInOut);
DUROZ_FIXED_EASE(EaseQuadraticActionIn);
DUROZ_FIXED_EASE(EaseQuadraticActionOut);
DUROZ_FIXED_EASE(EaseQuadraticActionInOut);
DUROZ_FIXED_EASE(EaseQuarticActionIn);
DUROZ_FIXED_EASE(EaseQuarticActionOut);
DUROZ_FIXED_EASE(EaseQuarticActionInOut);
DUROZ_FIXED_EASE(EaseQuinticActionIn);
DUROZ_FIXED_EASE(EaseQuinticActionOut);
DUROZ_FIXED_EASE(EaseQuinticActionInOut);
DUROZ_FIXED_EASE(EaseCircleActionIn);
DUROZ_FIXED_EASE(EaseCircleActionOut);
DUROZ_FIXED_EASE(EaseCircleActionInOut);
DUROZ_FIXED_EASE(EaseCubicActionIn);
DUROZ_FIXED_EASE(EaseCubicActionOut);
DUROZ_FIXED_EASE(EaseCubicActionInOut);

// The bounce eases' shared place in the class tree; it adds nothing.
class EaseBounce : public ActionEase {
public:
    EaseBounce* clone() const override = 0;
    EaseBounce* reverse() const override = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(EaseBounce);

// An ease with the period of its oscillation.
class EaseElastic : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return _period; }
    void setPeriod(float fPeriod) { _period = fPeriod; }

    EaseElastic* clone() const override = 0;
    EaseElastic* reverse() const override = 0;

protected:
    EaseElastic() = default;
    float _period = 0.3f;
};
DUROZ_REF_AT_OFFSET_ZERO(EaseElastic);

#define DUROZ_ELASTIC_EASE(CLASS)                                         \
    class CLASS : public EaseElastic {                                    \
    public:                                                               \
        static CLASS* create(ActionInterval* action, float period = 0.3f); \
        CLASS() = default;                                                \
        void update(float time) override;                                 \
        CLASS* clone() const override;                                    \
        EaseElastic* reverse() const override;                            \
    };                                                                    \
    DUROZ_REF_AT_OFFSET_ZERO(CLASS)

DUROZ_ELASTIC_EASE(EaseElasticIn);
DUROZ_ELASTIC_EASE(EaseElasticOut);
DUROZ_ELASTIC_EASE(EaseElasticInOut);

// A cubic Bezier curve of the time through four values (0, 0, 1, 1 until set).
class EaseBezierAction : public ActionEase {
public:
    static EaseBezierAction* create(ActionInterval* action);

    EaseBezierAction() = default;

    // The engine's own spelling.
    void setBezierParamer(float p0, float p1, float p2, float p3);

    void update(float time) override;
    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;

protected:
    float _p0 = 0.0f;
    float _p1 = 0.0f;
    float _p2 = 1.0f;
    float _p3 = 1.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(EaseBezierAction);

}  // namespace duroz2d
