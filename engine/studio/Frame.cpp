#include "engine/studio/Frame.h"

#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/base/Protocols.h"
#include "engine/studio/ActionTimeline.h"

using duroz2d::Node;
namespace tweenfunc = duroz2d::tweenfunc;

namespace durozstudio {
namespace timeline {

namespace {

// Frames of another kind leave the distance at 0: the property holds.
template <class T>
T* sameKind(Frame* next) {
    return dynamic_cast<T*>(next);
}

}  // namespace

void Frame::onEnter(Frame* nextFrame, int currentFrameIndex) { onNextFrame(_tween ? nextFrame : nullptr); }

void Frame::apply(float percent) {
    if (!_node) {
        return;
    }
    onApply(_tween ? tweenPercent(percent) : 0.0f);
}

float Frame::tweenPercent(float percent) const {
    if (percent <= 0.0f) {
        return 0.0f;
    }
    if (percent >= 1.0f) {
        return 1.0f;
    }
    return tweenfunc::tweenTo(percent, _tweenType, _easingParams.empty() ? nullptr : _easingParams.data(),
                              static_cast<int>(_easingParams.size()));
}

void Frame::cloneProperty(Frame* source) {
    _frameIndex = source->_frameIndex;
    _tween = source->_tween;
    _tweenType = source->_tweenType;
    _easingParams = source->_easingParams;
    _enterWhenPassed = source->_enterWhenPassed;
}

#define DUROZ_FRAME_CREATE(Kind) \
    Kind* Kind::create() { return make<Kind>(); }

DUROZ_FRAME_CREATE(VisibleFrame)
DUROZ_FRAME_CREATE(TextureFrame)
DUROZ_FRAME_CREATE(RotationFrame)
DUROZ_FRAME_CREATE(SkewFrame)
DUROZ_FRAME_CREATE(RotationSkewFrame)
DUROZ_FRAME_CREATE(PositionFrame)
DUROZ_FRAME_CREATE(ScaleFrame)
DUROZ_FRAME_CREATE(AnchorPointFrame)
DUROZ_FRAME_CREATE(InnerActionFrame)
DUROZ_FRAME_CREATE(ColorFrame)
DUROZ_FRAME_CREATE(AlphaFrame)
DUROZ_FRAME_CREATE(EventFrame)
DUROZ_FRAME_CREATE(ZOrderFrame)
DUROZ_FRAME_CREATE(BlendFuncFrame)
DUROZ_FRAME_CREATE(PlayableFrame)

// ---- visible, texture, anchor point, z order, blend function: no tween

Frame* VisibleFrame::clone() {
    VisibleFrame* frame = create();
    frame->cloneProperty(this);
    frame->_visible = _visible;
    return frame;
}

void VisibleFrame::onApply(float) { _node->setVisible(_visible); }

Frame* TextureFrame::clone() {
    TextureFrame* frame = create();
    frame->cloneProperty(this);
    frame->_textureName = _textureName;
    return frame;
}

void TextureFrame::onApply(float) {
    auto* sprite = dynamic_cast<duroz2d::Sprite*>(_node);
    if (sprite && !_textureName.empty() && _applied != _textureName) {
        sprite->setTexture(_textureName);
        _applied = _textureName;
    }
}

Frame* AnchorPointFrame::clone() {
    AnchorPointFrame* frame = create();
    frame->cloneProperty(this);
    frame->_anchorPoint = _anchorPoint;
    return frame;
}

void AnchorPointFrame::onApply(float) { _node->setAnchorPoint(_anchorPoint); }

Frame* ZOrderFrame::clone() {
    ZOrderFrame* frame = create();
    frame->cloneProperty(this);
    frame->_zorder = _zorder;
    return frame;
}

void ZOrderFrame::onApply(float) {
    if (_node->getLocalZOrder() != _zorder) {
        _node->setLocalZOrder(_zorder);
    }
}

Frame* BlendFuncFrame::clone() {
    BlendFuncFrame* frame = create();
    frame->cloneProperty(this);
    frame->_blendFunc = _blendFunc;
    return frame;
}

void BlendFuncFrame::onApply(float) {
    if (auto* blending = dynamic_cast<duroz2d::BlendProtocol*>(_node)) {
        blending->setBlendFunc(_blendFunc);
    }
}

// ---- rotation, skew, position, scale, colour, alpha: tweened

Frame* RotationFrame::clone() {
    RotationFrame* frame = create();
    frame->cloneProperty(this);
    frame->_rotation = _rotation;
    return frame;
}

void RotationFrame::onNextFrame(Frame* next) {
    auto* other = sameKind<RotationFrame>(next);
    _between = other ? other->_rotation - _rotation : 0.0f;
}

void RotationFrame::onApply(float eased) { _node->setRotation(_rotation + _between * eased); }

Frame* SkewFrame::clone() {
    SkewFrame* frame = create();
    frame->cloneProperty(this);
    frame->_skewX = _skewX;
    frame->_skewY = _skewY;
    return frame;
}

void SkewFrame::onNextFrame(Frame* next) {
    auto* other = sameKind<SkewFrame>(next);
    _betweenX = other ? other->_skewX - _skewX : 0.0f;
    _betweenY = other ? other->_skewY - _skewY : 0.0f;
}

void SkewFrame::onApply(float eased) {
    _node->setSkewX(_skewX + _betweenX * eased);
    _node->setSkewY(_skewY + _betweenY * eased);
}

Frame* RotationSkewFrame::clone() {
    RotationSkewFrame* frame = create();
    frame->cloneProperty(this);
    frame->_skewX = _skewX;
    frame->_skewY = _skewY;
    return frame;
}

void RotationSkewFrame::onApply(float eased) {
    _node->setRotationSkewX(_skewX + _betweenX * eased);
    _node->setRotationSkewY(_skewY + _betweenY * eased);
}

Frame* PositionFrame::clone() {
    PositionFrame* frame = create();
    frame->cloneProperty(this);
    frame->_position = _position;
    return frame;
}

void PositionFrame::onNextFrame(Frame* next) {
    auto* other = sameKind<PositionFrame>(next);
    _between = other ? other->_position - _position : duroz2d::Vec2::ZERO;
}

void PositionFrame::onApply(float eased) { _node->setPosition(_position + _between * eased); }

Frame* ScaleFrame::clone() {
    ScaleFrame* frame = create();
    frame->cloneProperty(this);
    frame->_scaleX = _scaleX;
    frame->_scaleY = _scaleY;
    return frame;
}

void ScaleFrame::onNextFrame(Frame* next) {
    auto* other = sameKind<ScaleFrame>(next);
    _betweenX = other ? other->_scaleX - _scaleX : 0.0f;
    _betweenY = other ? other->_scaleY - _scaleY : 0.0f;
}

void ScaleFrame::onApply(float eased) {
    _node->setScaleX(_scaleX + _betweenX * eased);
    _node->setScaleY(_scaleY + _betweenY * eased);
}

Frame* ColorFrame::clone() {
    ColorFrame* frame = create();
    frame->cloneProperty(this);
    frame->_color = _color;
    return frame;
}

void ColorFrame::onNextFrame(Frame* next) {
    auto* other = sameKind<ColorFrame>(next);
    _betweenR = other ? other->_color.r - _color.r : 0;
    _betweenG = other ? other->_color.g - _color.g : 0;
    _betweenB = other ? other->_color.b - _color.b : 0;
}

void ColorFrame::onApply(float eased) {
    auto channel = [eased](GLubyte from, int between) {
        long value = std::lround(from + between * eased);
        return static_cast<GLubyte>(value < 0 ? 0 : value > 255 ? 255 : value);
    };
    _node->setColor(duroz2d::Color3B(channel(_color.r, _betweenR), channel(_color.g, _betweenG),
                                     channel(_color.b, _betweenB)));
}

Frame* AlphaFrame::clone() {
    AlphaFrame* frame = create();
    frame->cloneProperty(this);
    frame->_alpha = _alpha;
    return frame;
}

void AlphaFrame::onNextFrame(Frame* next) {
    auto* other = sameKind<AlphaFrame>(next);
    _between = other ? other->_alpha - _alpha : 0;
}

void AlphaFrame::onApply(float eased) {
    long value = std::lround(_alpha + _between * eased);
    _node->setOpacity(static_cast<GLubyte>(value < 0 ? 0 : value > 255 ? 255 : value));
}

// ---- inner action, event, playable: act when entered

Frame* InnerActionFrame::clone() {
    InnerActionFrame* frame = create();
    frame->cloneProperty(this);
    frame->_innerActionType = _innerActionType;
    frame->_startFrameIndex = _startFrameIndex;
    frame->_endFrameIndex = _endFrameIndex;
    frame->_singleFrameIndex = _singleFrameIndex;
    frame->_enterWithName = _enterWithName;
    frame->_animationName = _animationName;
    return frame;
}

void InnerActionFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    if (!_node) {
        return;
    }
    // The nested scene's own timeline, run on the node by its loader.
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionByTag(_node->getTag()));
    if (!inner || (_timeline && inner == _timeline->getActionTimeline())) {
        return;  // none, or the very timeline this frame belongs to
    }
    if (_innerActionType == SingleFrame) {
        inner->gotoFrameAndPause(_singleFrameIndex);
        return;
    }
    bool loop = _innerActionType == LoopAction;
    if (_enterWithName && inner->IsAnimationInfoExists(_animationName)) {
        inner->play(_animationName, loop);
    } else {
        inner->gotoFrameAndPlay(_startFrameIndex, _endFrameIndex > _startFrameIndex ? _endFrameIndex
                                                                                     : inner->getDuration(),
                                loop);
    }
}

EventFrame::EventFrame() { _enterWhenPassed = true; }

void EventFrame::init() { _enterWhenPassed = true; }

Frame* EventFrame::clone() {
    EventFrame* frame = create();
    frame->cloneProperty(this);
    frame->_event = _event;
    return frame;
}

void EventFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    if (_timeline && _timeline->getActionTimeline()) {
        _timeline->getActionTimeline()->emitFrameEvent(this);
    }
}

Frame* PlayableFrame::clone() {
    PlayableFrame* frame = create();
    frame->cloneProperty(this);
    frame->_playableAct = _playableAct;
    return frame;
}

void PlayableFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    auto* playable = dynamic_cast<duroz2d::PlayableProtocol*>(_node);
    if (!playable) {
        return;
    }
    if (_playableAct == "start") {
        playable->start();
    } else if (_playableAct == "stop") {
        playable->stop();
    }
}

}  // namespace timeline
}  // namespace durozstudio
