#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {

namespace {
GLContextAttrs g_glContextAttrs;

std::function<void(Event*)>& eventSink() {
    static std::function<void(Event*)> sink;
    return sink;
}

std::function<void(GLView*)>& designSizeListener() {
    static std::function<void(GLView*)> listener;
    return listener;
}
}  // namespace

void GLView::setGLContextAttrs(GLContextAttrs& glContextAttrs) { g_glContextAttrs = glContextAttrs; }

GLContextAttrs GLView::getGLContextAttrs() { return g_glContextAttrs; }

void GLView::setEventSink(std::function<void(Event*)> sink) { eventSink() = std::move(sink); }

void GLView::setDesignSizeListener(std::function<void(GLView*)> listener) {
    designSizeListener() = std::move(listener);
}

// Called through a copy: the call may install another.
void GLView::designSizeChanged() {
    if (auto listener = designSizeListener()) {
        listener(this);
    }
}

GLView::~GLView() {
    for (auto& active : _touches) {
        active.touch->release();
    }
}

void GLView::setFrameSize(float width, float height) {
    _screenSize = Size(width, height);
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN) {
        // Until a script chooses a design size, the frame is the design:
        // one point a pixel, the whole frame visible.
        _designResolutionSize = _screenSize;
        _scaleX = _scaleY = 1.0f;
        _viewPortRect = Rect(0, 0, width, height);
        designSizeChanged();
        return;
    }
    updateDesignResolutionSize();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("GLView::setDesignResolutionSize: %g x %g is no design size", width, height);
        return;
    }
    if (resolutionPolicy < ResolutionPolicy::EXACT_FIT || resolutionPolicy >= ResolutionPolicy::UNKNOWN) {
        log("GLView::setDesignResolutionSize: unknown resolution policy %d", static_cast<int>(resolutionPolicy));
        return;
    }
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    if (!(_screenSize.width > 0.0f) || !(_screenSize.height > 0.0f) || !(_designResolutionSize.width > 0.0f) ||
        !(_designResolutionSize.height > 0.0f) || _resolutionPolicy == ResolutionPolicy::UNKNOWN) {
        return;
    }
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
            break;
        default:
            break;
    }
    const float viewPortW = _designResolutionSize.width * _scaleX;
    const float viewPortH = _designResolutionSize.height * _scaleY;
    _viewPortRect = Rect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2, viewPortW, viewPortH);
    // The director's window size is the design size; its projection follows.
    designSizeChanged();
}

Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    }
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const {
    Vec2 origin = getVisibleOrigin();
    Size size = getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

namespace {

// GL takes whole pixels; a rectangle's edges are rounded, not its size, so
// that neighbouring rectangles still meet.
void inPixels(const Rect& rect, void (*set)(int x, int y, int width, int height)) {
    const int x = static_cast<int>(std::lround(rect.origin.x));
    const int y = static_cast<int>(std::lround(rect.origin.y));
    set(x, y, static_cast<int>(std::lround(rect.origin.x + rect.size.width)) - x,
        static_cast<int>(std::lround(rect.origin.y + rect.size.height)) - y);
}

Rect zoomed(const Rect& rect, float zoom) {
    return Rect(rect.origin.x * zoom, rect.origin.y * zoom, rect.size.width * zoom, rect.size.height * zoom);
}

}  // namespace

// Points of the design area to pixels of the window, through the scale and
// offset of the resolution policy and then the frame zoom: a zoomed frame
// shows the whole picture in its smaller (or larger) window.
void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    inPixels(zoomed(Rect(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y, w * _scaleX,
                         h * _scaleY),
                    getFrameZoomFactor()),
             GL::viewport);
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    _scissorRect = Rect(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y, w * _scaleX,
                        h * _scaleY);
    _scissorEnabled = true;
    inPixels(zoomed(_scissorRect, getFrameZoomFactor()), GL::scissor);
}

Rect GLView::getScissorRect() const {
    if (_scaleX == 0.0f || _scaleY == 0.0f) {
        return Rect::ZERO;
    }
    return Rect((_scissorRect.origin.x - _viewPortRect.origin.x) / _scaleX,
                (_scissorRect.origin.y - _viewPortRect.origin.y) / _scaleY, _scissorRect.size.width / _scaleX,
                _scissorRect.size.height / _scaleY);
}

// ---- touches -------------------------------------------------------------

Vec2 GLView::toPoints(float x, float y) const {
    return Vec2((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    dispatchTouches(TouchPhase::BEGAN, num, ids, xs, ys);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    dispatchTouches(TouchPhase::MOVED, num, ids, xs, ys);
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    dispatchTouches(TouchPhase::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    dispatchTouches(TouchPhase::CANCELLED, num, ids, xs, ys);
}

std::vector<Touch*> GLView::getAllTouches() const {
    std::vector<Touch*> touches;
    for (const auto& active : _touches) {
        touches.push_back(active.touch);
    }
    return touches;
}

void GLView::dispatchTouches(TouchPhase phase, int num, intptr_t ids[], float xs[], float ys[]) {
    std::vector<Touch*> touches;
    std::vector<Touch*> finished;
    for (int i = 0; i < num && static_cast<int>(touches.size()) < EventTouch::MAX_TOUCHES; ++i) {
        auto found = std::find_if(_touches.begin(), _touches.end(),
                                  [&](const ActiveTouch& active) { return active.id == ids[i]; });
        Vec2 point = toPoints(xs[i], ys[i]);
        if (phase == TouchPhase::BEGAN) {
            if (found != _touches.end() || static_cast<int>(_touches.size()) >= EventTouch::MAX_TOUCHES) {
                continue;  // already down, or no room for another finger
            }
            auto* touch = new Touch();
            touch->setTouchInfo(static_cast<int>(ids[i]), point.x, point.y);
            _touches.push_back({ids[i], touch});
            touches.push_back(touch);
            continue;
        }
        if (found == _touches.end()) {
            continue;
        }
        found->touch->setTouchInfo(found->touch->getID(), point.x, point.y);
        touches.push_back(found->touch);
        if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED) {
            finished.push_back(found->touch);
            _touches.erase(found);
        }
    }
    if (touches.empty()) {
        return;
    }
    auto* event = new EventTouch();
    static const EventTouch::EventCode codes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                  EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
    event->setEventCode(codes[static_cast<int>(phase)]);
    event->setTouches(touches);
    if (auto sink = eventSink()) {
        sink(event);
    }
    event->release();
    for (Touch* touch : finished) {
        touch->release();
    }
}

}  // namespace duroz2d
