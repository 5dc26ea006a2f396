#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace duroz2d {

// One frame of an animation: how many delay units it stays on screen. The
// picture it shows joins it once sprite frames exist.
class AnimationFrame : public Ref, public Clonable {
public:
    static AnimationFrame* create(float delayUnits);

    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }

    AnimationFrame* clone() const override;

protected:
    AnimationFrame() = default;
    float _delayUnits = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(AnimationFrame);

// Frames and their timing: a frame lasts its delay units times the delay
// per unit, and the whole runs `loops` times.
class Animation : public Ref, public Clonable {
public:
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& arrayOfAnimationFrame, float delayPerUnit,
                             unsigned int loops = 1);

    bool initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrame, float delayPerUnit,
                                 unsigned int loops);

    void addFrame(AnimationFrame* frame);
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    Animation* clone() const override;

    Animation() = default;

protected:
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
    Vector<AnimationFrame*> _frames;
};
DUROZ_REF_AT_OFFSET_ZERO(Animation);

}  // namespace duroz2d
