#include "engine/2d/Animation.h"

namespace duroz2d {

AnimationFrame* AnimationFrame::create(float delayUnits) {
    auto* frame = new AnimationFrame();
    frame->_delayUnits = delayUnits;
    frame->autorelease();
    return frame;
}

AnimationFrame* AnimationFrame::clone() const { return create(_delayUnits); }

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const Vector<AnimationFrame*>& arrayOfAnimationFrame, float delayPerUnit,
                             unsigned int loops) {
    auto* animation = new Animation();
    animation->initWithAnimationFrames(arrayOfAnimationFrame, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrame, float delayPerUnit,
                                        unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(arrayOfAnimationFrame);
    return true;
}

void Animation::addFrame(AnimationFrame* frame) {
    if (frame) {
        _frames.pushBack(frame);
        _totalDelayUnits += frame->getDelayUnits();
    }
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
    _frames.clear();
    _totalDelayUnits = 0.0f;
    for (AnimationFrame* frame : frames) {
        addFrame(frame);
    }
}

Animation* Animation::clone() const {
    auto* copy = new Animation();
    copy->initWithAnimationFrames(_frames, _delayPerUnit, _loops);
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    copy->autorelease();
    return copy;
}

}  // namespace duroz2d
