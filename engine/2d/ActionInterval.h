#pragma once
#include <functional>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class Animation;

// An action that runs over a duration: every step turns the time run so far
// into a fraction from 0 to 1 and hands it to update. A duration of zero or
// below runs as an instant, the whole change in the first step.
class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    bool initWithDuration(float d);

    // Grid and tween actions scale their effect by it; plain actions have none.
    virtual float getAmplitudeRate() { return 0.0f; }
    virtual void setAmplitudeRate(float amp) {}

    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    // A duration made of the parts' own: instants add nothing to it, and a
    // whole made of instants keeps a duration of 0 while it runs as one.
    void initWithPartsDuration(float d);

    float _elapsed = 0.0f;
    bool _firstTick = true;
    bool _done = false;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionInterval);

// Runs its actions one after another. More than two actions form a chain of
// pairs, so every sequence splits its time between exactly two parts.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);

    Sequence() = default;
    ~Sequence() override;

    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
    float _split = 0.0f;
    int _last = -1;
};
DUROZ_REF_AT_OFFSET_ZERO(Sequence);

// Runs its actions side by side; the shorter ones wait out the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);
    static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);

    Spawn() = default;
    ~Spawn() override;

    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Spawn);

// Runs its action a number of times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat() = default;
    ~Repeat() override;

    bool initWithAction(FiniteTimeAction* pAction, unsigned int times);
    void setInnerAction(FiniteTimeAction* action);
    FiniteTimeAction* getInnerAction() { return _innerAction; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float dt) override;
    bool isDone() const override;

protected:
    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextDt = 0.0f;
    bool _actionInstant = false;
    FiniteTimeAction* _innerAction = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Repeat);

// Runs its action again and again; it is never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever() = default;
    ~RepeatForever() override;

    bool initWithAction(ActionInterval* action);
    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() { return _innerAction; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) override {}
    bool isDone() const override { return false; }

protected:
    ActionInterval* _innerAction = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(RepeatForever);

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);

    DelayTime() = default;

    void update(float time) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(DelayTime);

// Runs another action backwards in time.
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);

    ReverseTime() = default;
    ~ReverseTime() override;

    bool initWithAction(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    ReverseTime* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    FiniteTimeAction* _other = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(ReverseTime);

// Steps through the frames of an animation, each for its share of the
// duration, as many loops as the animation asks for.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);

    Animate() = default;
    ~Animate() override;

    bool initWithAnimation(Animation* animation);
    void setAnimation(Animation* animation);
    Animation* getAnimation() { return _animation; }
    const Animation* getAnimation() const { return _animation; }
    // The frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _currFrameIndex; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Where a frame reaches the target: a sprite target shows the frame's
    // sprite frame; other targets, and frames without one, only advance the
    // count.
    virtual void showFrame(int index);

    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    int _currFrameIndex = -1;
    unsigned int _executedLoops = 0;
    Animation* _animation = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Animate);

// Runs an action on a node of its own choosing, whatever node runs it.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    TargetedAction() = default;
    ~TargetedAction() override;

    bool initWithTarget(Node* target, FiniteTimeAction* action);
    void setForcedTarget(Node* forcedTarget);
    Node* getForcedTarget() { return _forcedTarget; }

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;

protected:
    FiniteTimeAction* _action = nullptr;
    Node* _forcedTarget = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(TargetedAction);

// Hands a value running from one number to another to a function.
class ActionFloat : public ActionInterval {
public:
    typedef std::function<void(float value)> ActionFloatCallback;

    static ActionFloat* create(float duration, float from, float to, ActionFloatCallback callback);

    ActionFloat() = default;

    bool initWithDuration(float duration, float from, float to, ActionFloatCallback callback);

    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float delta) override;

protected:
    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    ActionFloatCallback _callback;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionFloat);

// The node-property actions. A "by" action changes a property by an amount
// from wherever it starts; a "to" action takes it to a value. Moves, jumps
// and curves stack: a move the node made meanwhile (another action, a
// script) is kept and added to.

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);

    MoveBy() = default;

    bool initWithDuration(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec3& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    bool _is3D = false;
    Vec3 _positionDelta;
    Vec3 _startPosition;
    Vec3 _previousPosition;
};
DUROZ_REF_AT_OFFSET_ZERO(MoveBy);

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    MoveTo() = default;

    bool initWithDuration(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec3& position);

    MoveTo* clone() const override;
    // A move to a place has no way back; null.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec3 _endPosition;
};
DUROZ_REF_AT_OFFSET_ZERO(MoveTo);

// Turns the shorter way round to an angle in degrees.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, const Vec3& dstAngle3D);

    RotateTo() = default;

    bool initWithDuration(float duration, float dstAngleX, float dstAngleY);
    bool initWithDuration(float duration, const Vec3& dstAngle3D);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    bool _is3D = false;
    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;
};
DUROZ_REF_AT_OFFSET_ZERO(RotateTo);

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);

    RotateBy() = default;

    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    bool initWithDuration(float duration, const Vec3& deltaAngle3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    bool _is3D = false;
    Vec3 _deltaAngle;
    Vec3 _startAngle;
};
DUROZ_REF_AT_OFFSET_ZERO(RotateBy);

// Skews the shorter way round to angles in degrees.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float t, float sx, float sy);

    SkewTo() = default;

    bool initWithDuration(float t, float sx, float sy);

    SkewTo* clone() const override;
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _startSkewX = 0.0f;
    float _startSkewY = 0.0f;
    float _endSkewX = 0.0f;
    float _endSkewY = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(SkewTo);

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);

    SkewBy() = default;

    bool initWithDuration(float t, float sx, float sy);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
};
DUROZ_REF_AT_OFFSET_ZERO(SkewBy);

// Hops along a straight way: each jump a parabola of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

    JumpBy() = default;

    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec2 _startPosition;
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _previousPos;
};
DUROZ_REF_AT_OFFSET_ZERO(JumpBy);

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo() = default;

    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 _endPosition;
};
DUROZ_REF_AT_OFFSET_ZERO(JumpTo);

// A cubic Bezier curve: two control points and the end.
struct ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Follows a cubic Bezier curve from where the node starts; the
// configuration's points are relative to that start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float t, const ccBezierConfig& c);

    BezierBy() = default;

    bool initWithDuration(float t, const ccBezierConfig& c);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};
DUROZ_REF_AT_OFFSET_ZERO(BezierBy);

// The curve's points are places, not offsets.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float t, const ccBezierConfig& c);

    BezierTo() = default;

    bool initWithDuration(float t, const ccBezierConfig& c);

    BezierTo* clone() const override;
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ccBezierConfig _toConfig;
};
DUROZ_REF_AT_OFFSET_ZERO(BezierTo);

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);

    ScaleTo() = default;

    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy, float sz);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _startScaleZ = 1.0f;
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    float _endScaleZ = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
    float _deltaZ = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(ScaleTo);

// Multiplies the scale it starts from.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    static ScaleBy* create(float duration, float sx, float sy, float sz);

    ScaleBy() = default;

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};
DUROZ_REF_AT_OFFSET_ZERO(ScaleBy);

// Shows and hides the node `blinks` times; it ends as visible as it began.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);

    Blink() = default;

    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    int _times = 0;
    bool _originalState = false;
};
DUROZ_REF_AT_OFFSET_ZERO(Blink);

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);

    FadeTo() = default;

    bool initWithDuration(float duration, GLubyte opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    friend class ReversibleFade;
    GLubyte _toOpacity = 0;
    GLubyte _fromOpacity = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeTo);

// A fade in or out: it fades to its resting opacity (opaque or clear), or,
// when it is the reverse of another fade, back to where that one began.
class ReversibleFade : public FadeTo {
public:
    ~ReversibleFade() override;

    // Retained, so that a reverse made by reverse() never outlives it.
    void setReverseAction(FadeTo* ac);
    void startWithTarget(Node* target) override;

protected:
    explicit ReversibleFade(GLubyte restingOpacity) : _restingOpacity(restingOpacity) {}

    // The other kind of fade, leading back here.
    template <class Other>
    FadeTo* reverseAs() const {
        Other* action = Other::create(_duration);
        action->setReverseAction(const_cast<ReversibleFade*>(this));
        return action;
    }

private:
    GLubyte _restingOpacity;
    FadeTo* _reverseAction = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(ReversibleFade);

class FadeIn : public ReversibleFade {
public:
    static FadeIn* create(float d);

    FadeIn() : ReversibleFade(255) {}

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeIn);

class FadeOut : public ReversibleFade {
public:
    static FadeOut* create(float d);

    FadeOut() : ReversibleFade(0) {}

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeOut);

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    static TintTo* create(float duration, const Color3B& color);

    TintTo() = default;

    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Color3B _to;
    Color3B _from;
};
DUROZ_REF_AT_OFFSET_ZERO(TintTo);

// Changes each colour channel by an amount, held within 0 to 255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy() = default;

    bool initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    short _deltaR = 0;
    short _deltaG = 0;
    short _deltaB = 0;
    short _fromR = 0;
    short _fromG = 0;
    short _fromB = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(TintBy);

}  // namespace duroz2d
