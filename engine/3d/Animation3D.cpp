#include "engine/3d/Animation3D.h"

#include "engine/base/Log.h"

namespace duroz2d {

Animation3D* Animation3D::create(const std::string& filename, const std::string& animationName) {
    auto* animation = new Animation3D();
    if (animation->initWithFile(filename, animationName)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation3D::initWithFile(const std::string& filename, const std::string& animationName) {
    log("Animation3D: \"%s\" (animation \"%s\") is refused: only Wavefront models are read, and they carry no "
        "animation",
        filename.c_str(), animationName.c_str());
    return false;
}

bool Animation3D::init(const Animation3DData& /*data*/) {
    _duration = 0.0f;
    return true;
}

float Animate3D::_transitionTime = 0.1f;

Animate3D* Animate3D::create(Animation3D* animation) {
    auto* animate = new Animate3D();
    animate->init(animation);
    animate->autorelease();
    return animate;
}

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration) {
    auto* animate = new Animate3D();
    animate->init(animation, fromTime, duration);
    animate->autorelease();
    return animate;
}

Animate3D* Animate3D::createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    auto* animate = new Animate3D();
    animate->initWithFrames(animation, startFrame, endFrame, frameRate);
    animate->autorelease();
    return animate;
}

Animate3D::~Animate3D() {
    if (_animation) {
        _animation->release();
    }
}

void Animate3D::setAnimation(Animation3D* animation) {
    if (animation) {
        animation->retain();
    }
    if (_animation) {
        _animation->release();
    }
    _animation = animation;
}

bool Animate3D::init(Animation3D* animation) {
    setAnimation(animation);
    const float duration = animation ? animation->getDuration() : 0.0f;
    _start = 0.0f;
    _last = 1.0f;
    _originInterval = duration;
    return initWithDuration(duration);
}

bool Animate3D::init(Animation3D* animation, float fromTime, float duration) {
    setAnimation(animation);
    const float full = animation ? animation->getDuration() : 0.0f;
    _start = full > 0.0f ? fromTime / full : 0.0f;
    _last = full > 0.0f ? duration / full : 1.0f;
    _originInterval = duration;
    return initWithDuration(duration);
}

bool Animate3D::initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    if (frameRate <= 0.0f || endFrame < startFrame) {
        return init(animation, 0.0f, 0.0f);
    }
    return init(animation, static_cast<float>(startFrame) / frameRate,
                static_cast<float>(endFrame - startFrame) / frameRate);
}

const ValueMap* Animate3D::getKeyFrameUserInfo(int keyFrame) const {
    auto found = _keyFrameUserInfos.find(keyFrame);
    return found == _keyFrameUserInfos.end() ? nullptr : &found->second;
}

void Animate3D::setTransitionTime(float transitionTime) {
    if (transitionTime >= 0.0f) {
        _transitionTime = transitionTime;
    }
}

Animate3D* Animate3D::clone() const {
    auto* copy = new Animate3D();
    copy->setAnimation(_animation);
    copy->_speed = _speed;
    copy->_weight = _weight;
    copy->_start = _start;
    copy->_last = _last;
    copy->_originInterval = _originInterval;
    copy->_quality = _quality;
    copy->_keyFrameUserInfos = _keyFrameUserInfos;
    copy->initWithDuration(getDuration());
    copy->autorelease();
    return copy;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* copy = clone();
    copy->_speed = -_speed;
    return copy;
}

}  // namespace duroz2d
