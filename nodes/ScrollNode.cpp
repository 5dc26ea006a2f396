#include "nodes/ScrollNode.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "engine/2d/Director.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {
namespace brinmar {

namespace {

// One unit in the last place below the float nearest pi, as the easing of
// the move-and-scale animation has always used.
constexpr float kQuarterSinePi = 3.1415925f;

bool g_scrollDirectionDecided = false;

bool inTable(int id) { return id >= 0 && id < TouchNode::kMaxTouches; }

float clampTo(float value, float low, float high) { return std::max(low, std::min(high, value)); }

float distanceBetween(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// How far a position lies beyond the bounds (0 inside them).
float beyondBounds(float position, float upper, float lower) {
    if (position > upper) {
        return position - upper;
    }
    if (position < lower) {
        return position - lower;
    }
    return 0.0f;
}

Rect intersectionOf(const Rect& a, const Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    if (right <= left || top <= bottom) {
        return Rect(0, 0, 0, 0);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

ScrollNode::ScrollNode() { _throwOnBegan = true; }

ScrollNode* ScrollNode::create(const Size& size, int priority, bool horizontal, bool vertical) {
    return initAndAutorelease(
        new ScrollNode(), [&](ScrollNode* node) { return node->initScrollNode(size, priority, horizontal, vertical); });
}

ScrollNode::~ScrollNode() { _scriptHandler.set(nullptr); }

bool ScrollNode::isScrollDirectionDecided() { return g_scrollDirectionDecided; }

bool ScrollNode::initScrollNode(const Size& size, int priority, bool horizontal, bool vertical) {
    if (!initTouchNode(priority, true)) {
        return false;
    }
    _horizontalScroll = horizontal;
    _verticalScroll = vertical;
    _scrollNode = Node::create();
    _scrollNode->setPosition(Vec2(0, 0));
    _scrollNode->setCascadeOpacityEnabled(true);
    addChild(_scrollNode);
    setDelegate(this);
    setContentSize(size);
    setScrollContentRect(Rect(0, 0, size.width, size.height));
    _animScaleStart = 1.0f;
    return true;
}

// ---- settings --------------------------------------------------------------

void ScrollNode::setScrollContentRect(const Rect& rect) {
    _minScrollPosition = Vec2(-rect.getMaxX(), -rect.getMaxY());
    _maxScrollPosition = Vec2(-rect.getMinX(), -rect.getMinY());
    if (_minScrollPosition.x > -getContentSize().width) {
        _minScrollPosition.x = -getContentSize().width;
    }
}

void ScrollNode::setInertia(bool enable) {
    _inertiaEnabled = enable;
    _updateWanted = true;
}

void ScrollNode::setElastic(bool enable) {
    _elasticEnabled = enable;
    _edgesFree = false;
    _updateWanted = true;
}

void ScrollNode::setScaleEnable(bool enable, float minScale, float maxScale, float pinchMinScale, float pinchMaxScale) {
    _scaleEnabled = enable;
    _minScale = minScale;
    _maxScale = maxScale;
    _pinchMinScale = pinchMinScale;
    _pinchMaxScale = pinchMaxScale;
    const float scale = _scrollNode->getScaleX();
    if (scale < minScale || scale > maxScale) {
        scrollScaleTo(scale, getContentSize().width / 2, getContentSize().height / 2);
    }
    _updateWanted = true;
}

void ScrollNode::setSingleTouchState(uint8_t state) {
    _singleTouchState = state;
    if (state == 2) {
        _pinching = true;
    }
}

void ScrollNode::setClip(bool clip) {
    _clipEnabled = clip;
    setGroupMode(clip);
}

bool ScrollNode::acceptThrownTouch(Touch* touch) { return dispatchTouch(0, touch) == 1; }

// ---- touches ---------------------------------------------------------------

Vec2 ScrollNode::meanOfScrollingPoints() const {
    Vec2 sum;
    for (unsigned int i = 0; i < _pointCount; ++i) {
        sum = sum + _touchPoints[static_cast<size_t>(_touchIds[i])];
    }
    return _pointCount ? sum * (1.0f / static_cast<float>(_pointCount)) : sum;
}

bool ScrollNode::onTouchBegin(int id, const Vec2& position) {
    if (!_scrollEnabled || !inTable(id) || _touchCount >= static_cast<unsigned int>(kMaxTouches)) {
        return false;
    }
    _touchIds[_touchCount++] = id;
    if (_touchCount == 1) {
        _scrollStarted = 0;
        if (_inertiaEnabled) {
            _inertiaTracking = false;
        }
    }
    if (_pinching) {
        _pinchPoints[static_cast<size_t>(id)] = position;
        return true;
    }
    _touchPoints[static_cast<size_t>(id)] = position;
    ++_pointCount;
    _centroid = meanOfScrollingPoints();
    if (_inertiaEnabled && _inertiaTracking) {
        _lastCentroid = _centroid;
    }
    if (_pointCount == 1) {
        onSingleTouchBegin(_centroid);
    } else {
        setSingleTouchState(0);
        if (_scaleEnabled && _pointCount == 2) {
            _pinching = true;
            _pinchDistance = distanceBetween(_touchPoints[static_cast<size_t>(_touchIds[0])], position);
            _animating = false;
        }
    }
    return true;
}

void ScrollNode::onTouchMove(int id, const Vec2& position) {
    if (!inTable(id)) {
        return;
    }
    if (_scrollStarted == 0) {
        _scrollStarted = 1;
        _scriptHandler.invoke({LuaValue::fromString("onEvent"), LuaValue::fromString("scroll"), LuaValue::fromInt(1)});
    }
    if (_pinching) {
        for (unsigned int i = _pointCount; i < _touchCount; ++i) {
            if (_touchIds[i] == id) {
                _pinchPoints[static_cast<size_t>(id)] = position;
                return;
            }
        }
    }
    _touchPoints[static_cast<size_t>(id)] = position;
    if (_singleTouchState != 0) {
        onSingleTouchMove(position - _centroid);
        return;
    }
    const Vec2 c = meanOfScrollingPoints();
    const Vec2 d = c - _centroid;
    if (!_scrollCrossEnabled && !g_scrollDirectionDecided) {
        const bool mostlyY = std::fabs(d.y) >= std::fabs(d.x);
        const bool mostlyX = std::fabs(d.x) >= std::fabs(d.y);
        if ((_verticalScroll && mostlyY) || (_horizontalScroll && mostlyX)) {
            g_scrollDirectionDecided = true;
            setMoveThrowEnable(false);
        } else if ((_horizontalScroll && mostlyY) || (_verticalScroll && mostlyX)) {
            g_scrollDirectionDecided = true;
            setTouchThrowKept(false);
        }
    }
    scrollBy(d.x, d.y);
    _centroid = c;
    if (_scaleEnabled && _pointCount == 2) {
        const float dist =
            std::max(kMinPinchDistance, distanceBetween(_touchPoints[static_cast<size_t>(_touchIds[0])],
                                                        _touchPoints[static_cast<size_t>(_touchIds[1])]));
        _pinchDistance = std::max(_pinchDistance, kMinPinchDistance);
        scrollScaleTo(_scrollNode->getScaleX() * dist / _pinchDistance, _centroid.x, _centroid.y);
        _pinchDistance = dist;
    }
}

void ScrollNode::onTouchEndOrCancel(int id, const Vec2& position, bool) {
    unsigned int at = 0;
    while (at < _touchCount && _touchIds[at] != id) {
        ++at;
    }
    if (at == _touchCount) {
        return;
    }
    const bool extraExisted = _touchCount > _pointCount;
    --_touchCount;
    _touchIds[at] = _touchIds[_touchCount];
    if (at >= _pointCount) {
        return;
    }
    if (!extraExisted) {
        --_pointCount;
    } else {
        const size_t moved = static_cast<size_t>(_touchIds[at]);
        _touchPoints[moved] = _pinchPoints[moved];
    }
    const float width = getContentSize().width;
    const float height = getContentSize().height;
    if (_pointCount > 0) {
        _centroid = meanOfScrollingPoints();
        if (_inertiaEnabled && _inertiaTracking) {
            _lastCentroid = _centroid;
        }
    } else {
        if (_singleTouchState != 0) {
            onSingleTouchEnd(position);
            setSingleTouchState(0);
        }
        if (_singleTouchState == 0 && !_inertiaEnabled && !_elasticEnabled) {
            onScrollEnd();
            _scrollStarted = 0;
        }
        if (_elasticEnabled) {
            const float s = _scrollNode->getScaleX();
            const Vec2 q = _scrollNode->getPosition();
            const float dx = _horizontalScroll
                                 ? beyondBounds(q.x, _maxScrollPosition.x * s, _minScrollPosition.x * s + width)
                                 : 0.0f;
            const float dy =
                _verticalScroll ? beyondBounds(q.y, _maxScrollPosition.y * s, _minScrollPosition.y * s + height) : 0.0f;
            const bool out = dx != 0 || dy != 0;
            const float tx = width / 2 - q.x + dx;
            const float ty = height / 2 - q.y + dy;
            if (out) {
                moveAndScaleToCenter(s, tx / s, ty / s, 0.2f);
                _animFreeEdges = true;
                if (_inertiaEnabled) {
                    _inertiaTracking = false;
                }
            }
        }
    }
    if (_scaleEnabled) {
        if (_pointCount == 2) {
            _pinchDistance = distanceBetween(_touchPoints[static_cast<size_t>(_touchIds[0])],
                                             _touchPoints[static_cast<size_t>(_touchIds[1])]);
        } else {
            if (!(_singleTouchState == 2 && _pointCount > 0)) {
                _pinching = false;
            }
            const float scale = _scrollNode->getScaleX();
            const Vec2 q = _scrollNode->getPosition();
            if (scale > _maxScale) {
                moveAndScaleToCenter(_maxScale, (width / 2 - q.x) / scale, (height / 2 - q.y) / scale, 0.2f);
            } else if (scale < _minScale) {
                moveAndScaleToCenter(_minScale, (width / 2 - q.x) / scale, (height / 2 - q.y) / scale, 0.2f);
            }
        }
    }
    // A single-touch state of 2 holds the gesture; it ends with the gesture,
    // zoom or not.
    if (_touchCount == 0) {
        _pinching = false;
    }
    g_scrollDirectionDecided = false;
}

// ---- moving and zooming ----------------------------------------------------

float ScrollNode::elasticTarget(float bound, float wanted, float current) const {
    if (!_elasticEnabled) {
        return bound;
    }
    if (_pointCount > 0) {
        return (wanted + current) / 2;
    }
    return _edgesFree ? wanted : bound;
}

float ScrollNode::keptInBounds(float wanted, float current, float upper, float lower) const {
    if (wanted > upper) {
        return elasticTarget(upper, wanted, current);
    }
    if (wanted < lower) {
        return elasticTarget(lower, wanted, current);
    }
    return wanted;
}

void ScrollNode::scrollTo(float x, float y) {
    const float s = _scrollNode->getScaleX();
    const Vec2 q = _scrollNode->getPosition();
    x = _horizontalScroll
            ? keptInBounds(x, q.x, _maxScrollPosition.x * s, _minScrollPosition.x * s + getContentSize().width)
            : q.x;
    y = _verticalScroll
            ? keptInBounds(y, q.y, _maxScrollPosition.y * s, _minScrollPosition.y * s + getContentSize().height)
            : q.y;
    _scrollNode->setPosition(Vec2(x, y));
    sendEvent("scrollTo", x, y);
}

void ScrollNode::scrollBy(float dx, float dy) {
    const Vec2 q = _scrollNode->getPosition();
    scrollTo(q.x + dx, q.y + dy);
}

void ScrollNode::scrollScaleTo(float scale, float x, float y) {
    const bool pinchLimits = _scaleEnabled && _pointCount == 2;
    const float low = pinchLimits ? _pinchMinScale : _minScale;
    const float high = pinchLimits ? _pinchMaxScale : _maxScale;
    const float e = clampTo(scale, low, high);
    const float current = _scrollNode->getScaleX();
    const Vec2 q = _scrollNode->getPosition();
    Vec2 anchor;
    if (_minScale > current || current == 0) {
        anchor = Vec2(-(_minScrollPosition.x + _maxScrollPosition.x) / 2,
                      -(_minScrollPosition.y + _maxScrollPosition.y) / 2);
    } else {
        anchor = Vec2((x - q.x) / current, (y - q.y) / current);
    }
    _scrollNode->setScale(e);
    scrollTo(x - anchor.x * e, y - anchor.y * e);
}

void ScrollNode::moveAndScaleToCenter(float scale, float x, float y, float duration) {
    const float target = clampTo(scale, _minScale, _maxScale);
    _animating = true;
    _animFreeEdges = false;
    const Vec2 goal(getContentSize().width / 2 - x * target, getContentSize().height / 2 - y * target);
    _animScaleStart = _scrollNode->getScaleX();
    _animScaleDelta = target - _animScaleStart;
    _animMove = goal - _scrollNode->getPosition();
    _animElapsed = 0;
    _animDuration = duration;
    // Compared as the float it is: a script's 0.1 jumps.
    if (duration <= 0.1f) {
        _animating = false;
        _scrollNode->setScale(target);
        scrollBy(_animMove.x, _animMove.y);
        onScrollEnd();
    }
}

void ScrollNode::update(float dt) {
    if (_animating) {
        const float before = std::sin(_animElapsed / _animDuration * kQuarterSinePi / 2);
        _animElapsed += dt;
        bool ended = false;
        if (_animElapsed >= _animDuration) {
            _animElapsed = _animDuration;
            _animating = false;
            ended = true;
        }
        const float after = std::sin(_animElapsed / _animDuration * kQuarterSinePi / 2);
        _scrollNode->setScale(_animScaleStart + _animScaleDelta * after);
        _edgesFree = _animFreeEdges;
        scrollBy((after - before) * _animMove.x, (after - before) * _animMove.y);
        _edgesFree = false;
        if (ended) {
            onScrollEnd();
        }
    }
    if (_inertiaEnabled) {
        if (_pointCount > 0) {
            if (_inertiaTracking) {
                _velocity = _centroid - _lastCentroid;
            } else {
                _velocity = Vec2(0, 0);
                _inertiaTracking = true;
            }
            _lastCentroid = _centroid;
            _frameTime = std::max(dt, kMinFrameTime);
        } else if (_inertiaTracking) {
            const Vec2 step = _velocity * (dt / _frameTime);
            const float size = std::fabs(step.x) + std::fabs(step.y);
            if (size < kInertiaStopStep) {
                _inertiaTracking = false;
                onScrollEnd();
            } else {
                scrollBy(step.x, step.y);
                _velocity = _velocity * (size > 500 ? _inertiaCoefficient / 2 : _inertiaCoefficient);
            }
        }
    }
    if (_singleTouchState != 0) {
        onSingleTouchHold(_centroid);
    }
}

// ---- events ----------------------------------------------------------------

void ScrollNode::sendEvent(const char* kind, float x, float y) {
    _scriptHandler.invoke(
        {LuaValue::fromString("onEvent"), LuaValue::fromString(kind), LuaValue::fromFloat(x), LuaValue::fromFloat(y)});
}

void ScrollNode::sendSingleEvent(const char* stage, const Vec2& position) {
    _scriptHandler.invoke({LuaValue::fromString("onEvent"), LuaValue::fromString("single"), LuaValue::fromString(stage),
                           LuaValue::fromFloat(position.x), LuaValue::fromFloat(position.y)});
}

Vec2 ScrollNode::toContentSpace(const Vec2& position) const {
    return _scrollNode->convertToNodeSpace(convertToWorldSpace(position));
}

void ScrollNode::onSingleTouchBegin(const Vec2& position) { sendSingleEvent("begin", toContentSpace(position)); }

void ScrollNode::onSingleTouchMove(const Vec2& offset) { sendSingleEvent("move", offset); }

void ScrollNode::onSingleTouchEnd(const Vec2& position) { sendSingleEvent("end", toContentSpace(position)); }

void ScrollNode::onSingleTouchHold(const Vec2& position) { sendSingleEvent("hold", toContentSpace(position)); }

void ScrollNode::onScrollEnd() {
    const Vec2 q = _scrollNode->getPosition();
    sendEvent("scrollEnd", q.x, q.y);
}

// ---- the stage and drawing -------------------------------------------------

void ScrollNode::onEnter() {
    TouchNode::onEnter();
    if (_updateWanted) {
        scheduleUpdate();
    }
}

void ScrollNode::onExit() {
    unscheduleUpdate();
    TouchNode::onExit();
}

void ScrollNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_clipEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!isVisible() || getChildrenCount() == 0) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    // The view in world points: the origin, the size through every scale
    // down from the scene.
    Vec2 origin = convertToWorldSpace(Vec2(0, 0));
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    for (const Node* node = this; node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    float width = getContentSize().width * scaleX;
    float height = getContentSize().height * scaleY;
    if (width < 0) {
        origin.x += width;
        width = -width;
    }
    if (height < 0) {
        origin.y += height;
        height = -height;
    }
    _clipRect = Rect(origin.x, origin.y, width, height);
    if (renderer) {
        _groupCommand.init(getGlobalZOrder());
        renderer->addCommand(&_groupCommand);
        renderer->pushGroup(_groupCommand.getRenderQueueID());
        _beginScissorCommand.init(-100);
        _beginScissorCommand.func = [this]() { beginScissor(); };
        renderer->addCommand(&_beginScissorCommand);
    }
    sortAllChildren();
    const Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->visit(renderer, _modelViewTransform, parentFlags);
    }
    if (renderer) {
        _endScissorCommand.init(100);
        _endScissorCommand.func = [this]() { endScissor(); };
        renderer->addCommand(&_endScissorCommand);
        renderer->popGroup();
    }
}

void ScrollNode::beginScissor() {
    GLView* view = Director::getInstance()->getOpenGLView();
    _parentScissorOn = false;
    if (!view) {
        return;
    }
    Rect rect = _clipRect;
    if (view->isScissorEnabled()) {
        _parentScissorOn = true;
        _parentScissorRect = view->getScissorRect();
        rect = intersectionOf(_clipRect, _parentScissorRect);
    } else {
        GL::enable(GL_SCISSOR_TEST);
    }
    view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void ScrollNode::endScissor() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        return;
    }
    if (_parentScissorOn) {
        view->setScissorInPoints(_parentScissorRect.origin.x, _parentScissorRect.origin.y,
                                 _parentScissorRect.size.width, _parentScissorRect.size.height);
    } else {
        view->disableScissor();
        GL::disable(GL_SCISSOR_TEST);
    }
}

}  // namespace brinmar
}  // namespace duroz2d
