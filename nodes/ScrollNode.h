#pragma once
#include <array>
#include <cstdint>

#include "engine/platform/GLView.h"
#include "engine/renderer/CustomCommand.h"
#include "nodes/TouchNode.h"

namespace duroz2d {
namespace brinmar {

// The game's scroll and zoom view: a touch node that is its own delegate
// and moves a plain content node (getScrollNode) with one or more fingers,
// zooms it with two, lets it glide on (inertia), pulls it back inside its
// bounds in 0.2 s (elastic) and clips its children to the view with the GL
// scissor. In single-touch mode a script takes a one-finger gesture for
// itself. The per-frame update runs from onEnter to onExit only when
// inertia, elastic edges or zoom were switched on before entering.
//
// Lua events through the script handler (after the callback's id):
//   "onEvent", "single", "begin" | "move" | "hold" | "end", x, y
//   "onEvent", "scroll", 1          the first move of a gesture
//   "onEvent", "scrollTo", x, y     the content's new position
//   "onEvent", "scrollEnd", x, y
class ScrollNode : public TouchNode, public TouchNodeDelegate {
public:
    // A step of the glide under this (|dx| + |dy|) ends it.
    static constexpr float kInertiaStopStep = 2.0f;
    static constexpr float kMinFrameTime = 0.03f;
    static constexpr float kMinPinchDistance = 20.0f;

    static ScrollNode* create(const Size& size, int priority, bool horizontal, bool vertical);
    ~ScrollNode() override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void update(float dt) override;
    bool acceptThrownTouch(Touch* touch) override;
    bool onTouchBegin(int id, const Vec2& position) override;
    void onTouchMove(int id, const Vec2& position) override;
    void onTouchEndOrCancel(int id, const Vec2& position, bool cancelled) override;

    virtual bool initScrollNode(const Size& size, int priority, bool horizontal, bool vertical);
    virtual void scrollTo(float x, float y);
    virtual void scrollBy(float dx, float dy);
    virtual void scrollScaleTo(float scale, float x, float y);
    virtual void onSingleTouchBegin(const Vec2& position);
    virtual void onSingleTouchMove(const Vec2& offset);
    virtual void onSingleTouchEnd(const Vec2& position);
    virtual void onSingleTouchHold(const Vec2& position);
    virtual void onScrollEnd();

    Node* getScrollNode() const { return _scrollNode; }
    void setScrollContentRect(const Rect& rect);
    void setScriptHandler(ScriptCallback* callback) { _scriptHandler.set(callback); }
    void setScrollEnable(bool enable) { _scrollEnabled = enable; }
    void setScrollCrossEnable(bool enable) { _scrollCrossEnabled = enable; }
    void setInertiaCoefficient(float coefficient) { _inertiaCoefficient = coefficient; }
    void setInertia(bool enable);
    void setElastic(bool enable);
    void setScaleEnable(bool enable, float minScale, float maxScale, float pinchMinScale, float pinchMaxScale);
    void setSingleTouchState(uint8_t state);
    void setClip(bool clip);
    void moveAndScaleToCenter(float scale, float x, float y, float duration);

    const Vec2& getMinScrollPosition() const { return _minScrollPosition; }
    const Vec2& getMaxScrollPosition() const { return _maxScrollPosition; }
    bool isAnimating() const { return _animating; }
    bool isPinching() const { return _pinching; }
    bool isInertiaTracking() const { return _inertiaTracking; }
    uint8_t getSingleTouchState() const { return _singleTouchState; }
    unsigned int getTouchCount() const { return _touchCount; }
    // The scissor rectangle of the last clipped draw, in points.
    const Rect& getClipRect() const { return _clipRect; }

    // Whether the direction of the current nested gesture is decided; one
    // flag for all scroll nodes.
    static bool isScrollDirectionDecided();

protected:
    ScrollNode();

private:
    void sendEvent(const char* kind, float x, float y);
    void sendSingleEvent(const char* stage, const Vec2& position);
    Vec2 meanOfScrollingPoints() const;
    float elasticTarget(float bound, float wanted, float current) const;
    // One axis of scrollTo: the wanted position, or where an edge keeps it.
    float keptInBounds(float wanted, float current, float upper, float lower) const;
    Vec2 toContentSpace(const Vec2& position) const;
    void beginScissor();
    void endScissor();

    Vec2 _minScrollPosition;
    Vec2 _maxScrollPosition;
    bool _pinching = false;
    unsigned int _touchCount = 0;
    unsigned int _pointCount = 0;
    std::array<int, kMaxTouches> _touchIds{};
    std::array<Vec2, kMaxTouches> _touchPoints{};
    std::array<Vec2, kMaxTouches> _pinchPoints{};
    Vec2 _centroid;
    Vec2 _lastCentroid;
    Vec2 _velocity;
    float _frameTime = 0;
    bool _inertiaTracking = false;
    float _animElapsed = 0;
    float _animDuration = 0;
    Vec2 _animMove;
    float _animScaleStart = 1.0f;
    float _animScaleDelta = 0;
    bool _animFreeEdges = false;
    float _minScale = 1.0f;
    float _maxScale = 1.0f;
    float _pinchMinScale = 1.0f;
    float _pinchMaxScale = 1.0f;
    float _pinchDistance = 0;
    float _inertiaCoefficient = 0.9f;
    HeldScriptCallback _scriptHandler;
    Node* _scrollNode = nullptr;
    bool _horizontalScroll = false;
    bool _verticalScroll = false;
    uint8_t _singleTouchState = 0;
    bool _scrollEnabled = true;
    bool _scrollCrossEnabled = true;
    bool _inertiaEnabled = true;
    bool _elasticEnabled = false;
    bool _clipEnabled = true;
    bool _scaleEnabled = false;
    bool _updateWanted = false;
    bool _animating = false;
    bool _edgesFree = false;
    int _scrollStarted = 0;
    Rect _parentScissorRect;
    bool _parentScissorOn = false;
    Rect _clipRect;
    CustomCommand _beginScissorCommand;
    CustomCommand _endScissorCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(ScrollNode);

}  // namespace brinmar
}  // namespace duroz2d
