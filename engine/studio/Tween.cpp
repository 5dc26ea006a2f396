#include "engine/studio/Tween.h"

#include "engine/studio/ArmatureAnimation.h"
#include "engine/studio/Bone.h"
#include "engine/studio/DisplayManager.h"

namespace durozstudio {

namespace {
float lerp(float from, float to, float t) { return from + (to - from) * t; }
int lerpInt(int from, int to, float t) { return static_cast<int>(lerp(static_cast<float>(from), static_cast<float>(to), t)); }
}  // namespace

Tween* Tween::create(Bone* bone) {
    auto* tween = new Tween();
    if (!tween->init(bone)) {
        delete tween;
        return nullptr;
    }
    tween->autorelease();
    return tween;
}

Tween::Tween() = default;

Tween::~Tween() { DUROZ_SAFE_RELEASE(_movementBoneData); }

bool Tween::init(Bone* bone) {
    _bone = bone;
    return true;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    (void)tweenEasing;
    _blendFrames = 0;
    if (_bone && movementBoneData && durationTo > 0) {
        _fromPose.BaseData::copy(_bone->getTweenData());
        _blendFrames = durationTo;
    }
    DUROZ_SAFE_RETAIN(movementBoneData);
    DUROZ_SAFE_RELEASE(_movementBoneData);
    _movementBoneData = movementBoneData;
    _durationTween = durationTween;
    _loop = loop != 0;
    _rawDuration = movementBoneData ? static_cast<int>(movementBoneData->duration) : 0;
    _currentFrame = 0;
    _lastFrame = -1;
    _hasEvents = false;
    if (movementBoneData) {
        for (FrameData* frame : movementBoneData->frameList) {
            _hasEvents = _hasEvents || !frame->strEvent.empty();
        }
    }
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
}

void Tween::gotoAndPlay(int frameIndex) {
    _blendFrames = 0;
    _isPlaying = true;
    _isPause = false;
    _isComplete = false;
    _lastFrame = static_cast<float>(frameIndex) - 1;
    updateToFrame(static_cast<float>(frameIndex), false);
}

void Tween::gotoAndPause(int frameIndex) {
    _blendFrames = 0;
    _lastFrame = static_cast<float>(frameIndex);
    applyFrameValues(static_cast<float>(frameIndex));
    _currentFrame = static_cast<float>(frameIndex);
    pause();
}

void Tween::updateToFrame(float frame, bool wrapped) {
    if (!_bone || !_movementBoneData || _movementBoneData->frameList.empty()) {
        _currentFrame = frame;
        return;
    }
    applyFrameValues(frame);
    if (wrapped) {
        fireEventsBetween(_lastFrame, static_cast<float>(_rawDuration), frame);
        fireEventsBetween(-1, frame, frame);
    } else {
        fireEventsBetween(_lastFrame, frame, frame);
    }
    _lastFrame = frame;
    _currentFrame = frame;
}

void Tween::applyFrameValues(float frame) {
    if (!_bone || !_movementBoneData || _movementBoneData->frameList.empty()) {
        return;
    }
    const auto& frames = _movementBoneData->frameList;
    ssize_t k = 0;
    while (k + 1 < frames.size() && static_cast<float>(frames.at(k + 1)->frameID) <= frame) {
        ++k;
    }
    FrameData* from = frames.at(k);
    FrameData* to = k + 1 < frames.size() ? frames.at(k + 1) : nullptr;
    FrameData* out = _bone->getTweenData();
    out->BaseData::copy(from);
    out->displayIndex = from->displayIndex;
    if (from->isTween && to && to->frameID > from->frameID && frame > static_cast<float>(from->frameID)) {
        float t = (frame - static_cast<float>(from->frameID)) / static_cast<float>(to->frameID - from->frameID);
        t = t > 1 ? 1 : t;
        out->x = lerp(from->x, to->x, t);
        out->y = lerp(from->y, to->y, t);
        out->skewX = lerp(from->skewX, to->skewX, t);
        out->skewY = lerp(from->skewY, to->skewY, t);
        out->scaleX = lerp(from->scaleX, to->scaleX, t);
        out->scaleY = lerp(from->scaleY, to->scaleY, t);
        out->a = lerpInt(from->a, to->a, t);
        out->r = lerpInt(from->r, to->r, t);
        out->g = lerpInt(from->g, to->g, t);
        out->b = lerpInt(from->b, to->b, t);
    }
    if (_blendFrames > 0 && frame < static_cast<float>(_blendFrames)) {
        const float t = frame / static_cast<float>(_blendFrames);
        out->x = lerp(_fromPose.x, out->x, t);
        out->y = lerp(_fromPose.y, out->y, t);
        out->skewX = lerp(_fromPose.skewX, out->skewX, t);
        out->skewY = lerp(_fromPose.skewY, out->skewY, t);
        out->scaleX = lerp(_fromPose.scaleX, out->scaleX, t);
        out->scaleY = lerp(_fromPose.scaleY, out->scaleY, t);
    }
    if (from->displayIndex != _lastDisplayIndex || _lastFrame < 0) {
        _lastDisplayIndex = from->displayIndex;
        DisplayManager* displays = _bone->getDisplayManager();
        // A bone without that display keeps what it shows.
        if (displays && from->displayIndex < displays->getDecorativeDisplayList().size()) {
            displays->changeDisplayWithIndex(from->displayIndex, false);
        }
    }
    _bone->updateZOrder();
}

// Key frames with an event whose index lies in (after, upTo].
void Tween::fireEventsBetween(float after, float upTo, float currentFrame) {
    if (!_animation || !_hasEvents) {
        return;
    }
    for (FrameData* frame : _movementBoneData->frameList) {
        const auto index = static_cast<float>(frame->frameID);
        if (!frame->strEvent.empty() && index > after && index <= upTo) {
            _animation->frameEvent(_bone, frame->strEvent, frame->frameID, static_cast<int>(currentFrame));
        }
    }
}

}  // namespace durozstudio
