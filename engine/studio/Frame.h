#pragma once
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TweenFunction.h"
#include "engine/base/Types.h"

namespace durozstudio {
namespace timeline {

class Timeline;

// A key frame of a timeline: from its index on, the property it names has
// the frame's value; while the play position lies between it and the next
// key frame, a tweened frame moves the property toward the next frame's
// value along its tween curve, an untweened one holds its own value.
class Frame : public duroz2d::Ref {
public:
    ~Frame() override = default;

    virtual void setFrameIndex(unsigned int frameIndex) { _frameIndex = frameIndex; }
    virtual unsigned int getFrameIndex() const { return _frameIndex; }
    // The timeline that holds the frame (not retained: it holds the frame).
    virtual void setTimeline(Timeline* timeline) { _timeline = timeline; }
    virtual Timeline* getTimeline() const { return _timeline; }
    // The node the frame's value goes to (not retained: the timeline's
    // action runs on the tree that holds it).
    virtual void setNode(duroz2d::Node* node) { _node = node; }
    virtual duroz2d::Node* getNode() const { return _node; }
    virtual void setTween(bool tween) { _tween = tween; }
    virtual bool isTween() const { return _tween; }
    virtual void setTweenType(const duroz2d::tweenfunc::TweenType& tweenType) { _tweenType = tweenType; }
    virtual duroz2d::tweenfunc::TweenType getTweenType() const { return _tweenType; }
    virtual void setEasingParams(const std::vector<float>& easingParams) { _easingParams = easingParams; }
    virtual const std::vector<float>& getEasingParams() const { return _easingParams; }
    // Whether the frame takes effect when the play position passes it by
    // without stopping on it (event frames do).
    virtual bool isEnterWhenPassed() { return _enterWhenPassed; }

    // The play position reached the frame: `nextFrame` (or null) is the
    // key frame that follows it, toward whose value apply() tweens.
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex);
    // Sets the node's property: the frame's value, moved by the eased
    // `percent` (0..1) of the way toward the next frame's when tweened.
    virtual void apply(float percent);
    // A new frame of the same kind with the same values.
    virtual Frame* clone() = 0;

protected:
    Frame() = default;

    float tweenPercent(float percent) const;
    // Sets the property `eased` of the way toward the next frame.
    virtual void onApply(float eased) = 0;
    // Takes the distance to the next frame's value (the next frame is of
    // this frame's kind, or null).
    virtual void onNextFrame(Frame* nextFrame) {}
    void cloneProperty(Frame* source);
    template <class T>
    static T* make() {
        T* frame = new T();
        frame->autorelease();
        return frame;
    }

    unsigned int _frameIndex = 0;
    bool _tween = true;
    duroz2d::tweenfunc::TweenType _tweenType = duroz2d::tweenfunc::Linear;
    std::vector<float> _easingParams;
    bool _enterWhenPassed = false;
    Timeline* _timeline = nullptr;
    duroz2d::Node* _node = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Frame);

class VisibleFrame : public Frame {
public:
    static VisibleFrame* create();
    VisibleFrame() = default;
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    bool _visible = true;
};
DUROZ_REF_AT_OFFSET_ZERO(VisibleFrame);

// Sets a sprite's texture by file name; other nodes have none to set.
class TextureFrame : public Frame {
public:
    static TextureFrame* create();
    TextureFrame() = default;
    std::string getTextureName() const { return _textureName; }
    void setTextureName(std::string textureName) { _textureName = textureName; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    std::string _textureName;
    std::string _applied;  // what the node was last given
};
DUROZ_REF_AT_OFFSET_ZERO(TextureFrame);

class RotationFrame : public Frame {
public:
    static RotationFrame* create();
    RotationFrame() = default;
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    void onNextFrame(Frame* nextFrame) override;
    float _rotation = 0.0f;
    float _between = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(RotationFrame);

class SkewFrame : public Frame {
public:
    static SkewFrame* create();
    SkewFrame() = default;
    void setSkewX(float skewX) { _skewX = skewX; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skewY) { _skewY = skewY; }
    float getSkewY() const { return _skewY; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    void onNextFrame(Frame* nextFrame) override;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _betweenX = 0.0f;
    float _betweenY = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(SkewFrame);

// The skew values as the node's rotation skew.
class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create();
    RotationSkewFrame() = default;
    Frame* clone() override;

protected:
    void onApply(float eased) override;
};
DUROZ_REF_AT_OFFSET_ZERO(RotationSkewFrame);

class PositionFrame : public Frame {
public:
    static PositionFrame* create();
    PositionFrame() = default;
    void setPosition(const duroz2d::Vec2& position) { _position = position; }
    duroz2d::Vec2 getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    void setY(float y) { _position.y = y; }
    float getX() const { return _position.x; }
    float getY() const { return _position.y; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    void onNextFrame(Frame* nextFrame) override;
    duroz2d::Vec2 _position;
    duroz2d::Vec2 _between;
};
DUROZ_REF_AT_OFFSET_ZERO(PositionFrame);

class ScaleFrame : public Frame {
public:
    static ScaleFrame* create();
    ScaleFrame() = default;
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    void onNextFrame(Frame* nextFrame) override;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _betweenX = 0.0f;
    float _betweenY = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(ScaleFrame);

class AnchorPointFrame : public Frame {
public:
    static AnchorPointFrame* create();
    AnchorPointFrame() = default;
    void setAnchorPoint(const duroz2d::Vec2& point) { _anchorPoint = point; }
    duroz2d::Vec2 getAnchorPoint() const { return _anchorPoint; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    duroz2d::Vec2 _anchorPoint;
};
DUROZ_REF_AT_OFFSET_ZERO(AnchorPointFrame);

enum InnerActionType { LoopAction, NoLoopAction, SingleFrame };

// Drives the timeline action that its node runs itself (a nested scene):
// looped or once over a range or a named animation, or held at one frame.
class InnerActionFrame : public Frame {
public:
    static InnerActionFrame* create();
    InnerActionFrame() = default;
    void setInnerActionType(InnerActionType type) { _innerActionType = type; }
    InnerActionType getInnerActionType() const { return _innerActionType; }
    void setStartFrameIndex(int index) { _startFrameIndex = index; }
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int index) { _endFrameIndex = index; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setSingleFrameIndex(int index) { _singleFrameIndex = index; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }
    void setEnterWithName(bool isEnterWithName) { _enterWithName = isEnterWithName; }
    void setAnimationName(const std::string& animationName) { _animationName = animationName; }
    const std::string& getAnimationName() const { return _animationName; }
    Frame* clone() override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;

protected:
    void onApply(float eased) override {}
    InnerActionType _innerActionType = LoopAction;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
    bool _enterWithName = false;
    std::string _animationName;
};
DUROZ_REF_AT_OFFSET_ZERO(InnerActionFrame);

class ColorFrame : public Frame {
public:
    static ColorFrame* create();
    ColorFrame() = default;
    void setColor(const duroz2d::Color3B& color) { _color = color; }
    duroz2d::Color3B getColor() const { return _color; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    void onNextFrame(Frame* nextFrame) override;
    duroz2d::Color3B _color = duroz2d::Color3B::WHITE;
    int _betweenR = 0, _betweenG = 0, _betweenB = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ColorFrame);

// The node's opacity.
class AlphaFrame : public Frame {
public:
    static AlphaFrame* create();
    AlphaFrame() = default;
    void setAlpha(GLubyte alpha) { _alpha = alpha; }
    GLubyte getAlpha() const { return _alpha; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    void onNextFrame(Frame* nextFrame) override;
    GLubyte _alpha = 255;
    int _between = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(AlphaFrame);

// Reports its event name to the action timeline's frame-event callback
// when the play position reaches or passes it.
class EventFrame : public Frame {
public:
    static EventFrame* create();
    EventFrame();
    void init();
    void setEvent(std::string event) { _event = event; }
    std::string getEvent() const { return _event; }
    Frame* clone() override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;

protected:
    void onApply(float eased) override {}
    std::string _event;
};
DUROZ_REF_AT_OFFSET_ZERO(EventFrame);

class ZOrderFrame : public Frame {
public:
    static ZOrderFrame* create();
    ZOrderFrame() = default;
    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    int _zorder = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ZOrderFrame);

// The blend function of a node that blends (sprites, colour layers ...).
class BlendFuncFrame : public Frame {
public:
    static BlendFuncFrame* create();
    BlendFuncFrame() = default;
    duroz2d::BlendFunc getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(duroz2d::BlendFunc blendFunc) { _blendFunc = blendFunc; }
    Frame* clone() override;

protected:
    void onApply(float eased) override;
    duroz2d::BlendFunc _blendFunc = duroz2d::BlendFunc::ALPHA_PREMULTIPLIED;
};
DUROZ_REF_AT_OFFSET_ZERO(BlendFuncFrame);

// Starts ("start") or stops ("stop") a node that plays (particle emitters).
class PlayableFrame : public Frame {
public:
    static PlayableFrame* create();
    PlayableFrame() = default;
    void setPlayableAct(std::string playableAct) { _playableAct = playableAct; }
    std::string getPlayableAct() const { return _playableAct; }
    Frame* clone() override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;

protected:
    void onApply(float eased) override {}
    std::string _playableAct;
};
DUROZ_REF_AT_OFFSET_ZERO(PlayableFrame);

}  // namespace timeline
}  // namespace durozstudio
