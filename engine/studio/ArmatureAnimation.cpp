#include "engine/studio/ArmatureAnimation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/studio/Armature.h"
#include "engine/studio/Tween.h"

namespace durozstudio {

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new ArmatureAnimation();
    if (!animation->init(armature)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

ArmatureAnimation::~ArmatureAnimation() {
    for (const Event& event : _events) {
        DUROZ_SAFE_RELEASE(event.bone);
    }
    DUROZ_SAFE_RELEASE(_animationData);
    DUROZ_SAFE_RELEASE(_movementData);
}

bool ArmatureAnimation::init(Armature* armature) {
    _armature = armature;
    return true;
}

void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data == _animationData) {
        return;
    }
    DUROZ_SAFE_RETAIN(data);
    DUROZ_SAFE_RELEASE(_animationData);
    _animationData = data;
}

ssize_t ArmatureAnimation::getMovementCount() const {
    return _animationData ? _animationData->getMovementCount() : 0;
}

std::string ArmatureAnimation::getCurrentMovementID() const { return _movementData ? _movementID : std::string(); }

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    MovementData* movement = _animationData ? _animationData->getMovement(animationName) : nullptr;
    if (!movement) {
        duroz2d::log("ArmatureAnimation::play: no movement named \"%s\"", animationName.c_str());
        return;
    }
    _onMovementList = false;
    startMovement(movement, durationTo < 0 ? movement->durationTo : durationTo,
                  loop < 0 ? movement->loop : loop != 0);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (!_animationData || animationIndex < 0 ||
        static_cast<size_t>(animationIndex) >= _animationData->movementNames.size()) {
        duroz2d::log("ArmatureAnimation::playWithIndex: no movement at index %d", animationIndex);
        return;
    }
    play(_animationData->movementNames[static_cast<size_t>(animationIndex)], durationTo, loop);
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    for (int index : movementIndexes) {
        if (_animationData && index >= 0 && static_cast<size_t>(index) < _animationData->movementNames.size()) {
            names.push_back(_animationData->movementNames[static_cast<size_t>(index)]);
        }
    }
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    _movementList.clear();
    for (const std::string& name : movementNames) {
        if (_animationData && _animationData->getMovement(name)) {
            _movementList.push_back(name);
        }
    }
    if (_movementList.empty()) {
        return;
    }
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _movementIndex = 0;
    MovementData* movement = _animationData->getMovement(_movementList[0]);
    startMovement(movement, durationTo < 0 ? movement->durationTo : durationTo, false);
    _onMovementList = true;
}

void ArmatureAnimation::playNextInList() {
    ++_movementIndex;
    if (_movementIndex >= _movementList.size()) {
        if (!_movementListLoop) {
            _onMovementList = false;
            return;
        }
        _movementIndex = 0;
    }
    MovementData* movement = _animationData->getMovement(_movementList[_movementIndex]);
    if (!movement) {
        _onMovementList = false;
        return;
    }
    startMovement(movement, _movementListDurationTo < 0 ? movement->durationTo : _movementListDurationTo, false);
    _onMovementList = true;
}

void ArmatureAnimation::startMovement(MovementData* movement, int durationTo, bool loop) {
    movement->retain();
    DUROZ_SAFE_RELEASE(_movementData);
    _movementData = movement;
    _movementID = movement->name;
    _rawDuration = movement->duration;
    _durationTween = movement->durationTween;
    _loop = loop;
    _currentFrame = 0;
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
    if (_armature) {
        for (Bone* bone : _armature->getBoneOrder()) {
            Tween* tween = bone->getTween();
            if (!tween) {
                continue;
            }
            tween->setAnimation(this);
            MovementBoneData* boneData = movement->getMovementBoneData(bone->getName());
            tween->play(boneData, durationTo, movement->durationTween, loop ? 1 : 0, movement->tweenEasing);
            if (!boneData) {
                FrameData* still = bone->getTweenData();
                still->x = still->y = still->skewX = still->skewY = 0;
                still->scaleX = still->scaleY = 1;
                still->zOrder = 0;
            }
        }
    }
    movementEvent(MovementEventType::START, _movementID);
    // The bones take the first frame's pose at once.
    updateTweens(false);
    if (_armature) {
        _armature->updateBoneTransforms();
    }
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!_movementData || frameIndex < 0 || frameIndex > _rawDuration) {
        duroz2d::log("ArmatureAnimation::gotoAndPlay: no frame %d in the movement", frameIndex);
        return;
    }
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
    _currentFrame = static_cast<float>(frameIndex);
    if (_armature) {
        for (Bone* bone : _armature->getBoneOrder()) {
            if (Tween* tween = bone->getTween()) {
                tween->gotoAndPlay(frameIndex);
            }
        }
        _armature->updateBoneTransforms();
    }
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    if (!_movementData || frameIndex < 0 || frameIndex > _rawDuration) {
        duroz2d::log("ArmatureAnimation::gotoAndPause: no frame %d in the movement", frameIndex);
        return;
    }
    _currentFrame = static_cast<float>(frameIndex);
    if (_armature) {
        for (Bone* bone : _armature->getBoneOrder()) {
            if (Tween* tween = bone->getTween()) {
                tween->gotoAndPause(frameIndex);
            }
        }
        _armature->updateBoneTransforms();
    }
    pause();
}

void ArmatureAnimation::pause() { ProcessBase::pause(); }

void ArmatureAnimation::resume() {
    if (_movementData && !_isComplete) {
        ProcessBase::resume();
    }
}

void ArmatureAnimation::stop() {
    ProcessBase::stop();
    _onMovementList = false;
}

void ArmatureAnimation::update(float dt) {
    if (!_isPlaying || !_movementData) {
        return;
    }
    _currentFrame += dt * 60.0f * _speedScale * _movementData->scale;
    const auto duration = static_cast<float>(_rawDuration);
    if (_currentFrame >= duration) {
        if (_loop && _rawDuration > 0) {
            _currentFrame = std::fmod(_currentFrame, duration);
            updateTweens(true);
            movementEvent(MovementEventType::LOOP_COMPLETE, _movementID);
            return;
        }
        _currentFrame = duration;
        _isPlaying = false;
        _isComplete = true;
        updateTweens(false);
        movementEvent(MovementEventType::COMPLETE, _movementID);
        if (_onMovementList) {
            playNextInList();
        }
        return;
    }
    updateTweens(false);
}

void ArmatureAnimation::updateTweens(bool wrapped) {
    if (!_armature) {
        return;
    }
    for (Bone* bone : _armature->getBoneOrder()) {
        if (Tween* tween = bone->getTween()) {
            tween->updateToFrame(_currentFrame, wrapped);
        }
    }
}

void ArmatureAnimation::movementEvent(MovementEventType type, const std::string& movementID) {
    _events.push_back(Event{true, type, movementID, nullptr, 0, 0});
}

void ArmatureAnimation::frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex,
                                   int currentFrameIndex) {
    DUROZ_SAFE_RETAIN(bone);
    _events.push_back(Event{false, MovementEventType::START, frameEventName, bone, originFrameIndex,
                            currentFrameIndex});
}

void ArmatureAnimation::dispatchEvents() {
    if (_events.empty()) {
        return;
    }
    // A callback may play another movement or drop the armature: the events
    // of this report are taken first, and the armature held while they go.
    std::vector<Event> events;
    events.swap(_events);
    Armature* armature = _armature;
    DUROZ_SAFE_RETAIN(armature);
    retain();
    for (const Event& event : events) {
        if (event.movement) {
            if (_movementCallback) {
                MovementCallback callback = _movementCallback;
                callback(armature, event.type, event.name);
            }
        } else {
            if (_frameCallback) {
                FrameCallback callback = _frameCallback;
                callback(event.bone, event.name, event.originFrame, event.currentFrame);
            }
            DUROZ_SAFE_RELEASE(event.bone);
        }
    }
    release();
    DUROZ_SAFE_RELEASE(armature);
}

}  // namespace durozstudio
