#include "engine/2d/ActionCatmullRom.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace duroz2d {

namespace {

constexpr float kCatmullRomTension = 0.5f;

template <class T, class... Args>
T* createSpline(Args... args) {
    auto* action = new T();
    if (!action->initWithDuration(args...)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

// Absolute points to the differences between neighbours, the first kept.
PointArray* relativeReverse(const PointArray* points) {
    PointArray* copy = points->clone();
    Vec2 previous = copy->getControlPointAtIndex(0);
    for (ssize_t i = 1; i < copy->count(); ++i) {
        const Vec2 current = copy->getControlPointAtIndex(i);
        copy->replaceControlPoint(current - previous, i);
        previous = current;
    }
    // The differences walked backwards, summed up from the far end.
    PointArray* reversed = copy->reverse();
    Vec2 p = -reversed->getControlPointAtIndex(reversed->count() - 1);
    reversed->removeControlPointAtIndex(reversed->count() - 1);
    reversed->insertControlPoint(p, 0);
    for (ssize_t i = 1; i < reversed->count(); ++i) {
        const Vec2 absolute = p - reversed->getControlPointAtIndex(i);
        reversed->replaceControlPoint(absolute, i);
        p = absolute;
    }
    return reversed;
}

}  // namespace

// PointArray

PointArray* PointArray::create(ssize_t capacity) {
    auto* points = new PointArray();
    points->initWithCapacity(capacity);
    points->autorelease();
    return points;
}

bool PointArray::initWithCapacity(ssize_t capacity) {
    _controlPoints.clear();
    _controlPoints.reserve(static_cast<size_t>(std::max<ssize_t>(0, std::min<ssize_t>(capacity, 1 << 16))));
    return true;
}

void PointArray::addControlPoint(const Vec2& controlPoint) { _controlPoints.push_back(controlPoint); }

void PointArray::insertControlPoint(const Vec2& controlPoint, ssize_t index) {
    const ssize_t at = std::max<ssize_t>(0, std::min(index, count()));
    _controlPoints.insert(_controlPoints.begin() + at, controlPoint);
}

void PointArray::replaceControlPoint(const Vec2& controlPoint, ssize_t index) {
    if (index >= 0 && index < count()) {
        _controlPoints[static_cast<size_t>(index)] = controlPoint;
    }
}

Vec2 PointArray::getControlPointAtIndex(ssize_t index) const {
    if (_controlPoints.empty()) {
        return Vec2::ZERO;
    }
    const ssize_t at = std::max<ssize_t>(0, std::min(index, count() - 1));
    return _controlPoints[static_cast<size_t>(at)];
}

void PointArray::removeControlPointAtIndex(ssize_t index) {
    if (index >= 0 && index < count()) {
        _controlPoints.erase(_controlPoints.begin() + index);
    }
}

PointArray* PointArray::reverse() const {
    PointArray* reversed = create(count());
    reversed->_controlPoints.assign(_controlPoints.rbegin(), _controlPoints.rend());
    return reversed;
}

void PointArray::reverseInline() { std::reverse(_controlPoints.begin(), _controlPoints.end()); }

PointArray* PointArray::clone() const {
    PointArray* copy = create(count());
    copy->_controlPoints = _controlPoints;
    return copy;
}

Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights of the four points.
    const float s = (1.0f - tension) / 2.0f;
    const float b1 = s * ((-t3 + (2.0f * t2)) - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

// CardinalSplineTo

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return createSpline<CardinalSplineTo>(duration, points, tension);
}

CardinalSplineTo::~CardinalSplineTo() { DUROZ_SAFE_RELEASE(_points); }

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    if (!points || points->count() < 2) {
        log("CardinalSplineTo: a spline needs at least two points");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    setPoints(points);
    _tension = tension;
    return true;
}

void CardinalSplineTo::setPoints(PointArray* points) {
    if (points != _points) {
        DUROZ_SAFE_RETAIN(points);
        DUROZ_SAFE_RELEASE(_points);
        _points = points;
    }
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    return _points ? create(_duration, _points->clone(), _tension) : nullptr;
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return _points ? create(_duration, _points->reverse(), _tension) : nullptr;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_points && _points->count() > 1) {
        _deltaT = 1.0f / static_cast<float>(_points->count() - 1);
    }
    if (target) {
        _previousPosition = target->getPosition();
    }
    _accumulatedDiff = Vec2::ZERO;
}

void CardinalSplineTo::update(float time) {
    if (!_target || !_points || _points->count() < 2 || _deltaT <= 0.0f) {
        return;
    }
    // The segment the time falls in, and the time within it.
    ssize_t p = 0;
    float lt = 0.0f;
    if (time >= 1.0f) {
        p = _points->count() - 1;
        lt = 1.0f;
    } else {
        p = static_cast<ssize_t>(time / _deltaT);
        lt = (time - _deltaT * static_cast<float>(p)) / _deltaT;
    }
    Vec2 newPos = ccCardinalSplineAt(_points->getControlPointAtIndex(p - 1), _points->getControlPointAtIndex(p),
                                     _points->getControlPointAtIndex(p + 1), _points->getControlPointAtIndex(p + 2),
                                     _tension, lt);
    // A move the node made meanwhile stays with it.
    const Vec2 diff = _target->getPosition() - _previousPosition;
    if (diff.x != 0.0f || diff.y != 0.0f) {
        _accumulatedDiff += diff;
        newPos += _accumulatedDiff;
    }
    updatePosition(newPos);
}

void CardinalSplineTo::updatePosition(Vec2& newPos) {
    if (_target) {
        _target->setPosition(newPos);
    }
    _previousPosition = newPos;
}

// CardinalSplineBy

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return createSpline<CardinalSplineBy>(duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    if (target) {
        _startPosition = target->getPosition();
    }
}

void CardinalSplineBy::updatePosition(Vec2& newPos) {
    const Vec2 p = newPos + _startPosition;
    if (_target) {
        _target->setPosition(p);
    }
    _previousPosition = p;
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    return _points ? create(_duration, _points->clone(), _tension) : nullptr;
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
    return _points ? create(_duration, relativeReverse(_points), _tension) : nullptr;
}

// CatmullRomTo, CatmullRomBy

CatmullRomTo* CatmullRomTo::create(float dt, PointArray* points) { return createSpline<CatmullRomTo>(dt, points); }

bool CatmullRomTo::initWithDuration(float dt, PointArray* points) {
    return CardinalSplineTo::initWithDuration(dt, points, kCatmullRomTension);
}

CatmullRomTo* CatmullRomTo::clone() const { return _points ? create(_duration, _points->clone()) : nullptr; }

CatmullRomTo* CatmullRomTo::reverse() const { return _points ? create(_duration, _points->reverse()) : nullptr; }

CatmullRomBy* CatmullRomBy::create(float dt, PointArray* points) { return createSpline<CatmullRomBy>(dt, points); }

bool CatmullRomBy::initWithDuration(float dt, PointArray* points) {
    return CardinalSplineTo::initWithDuration(dt, points, kCatmullRomTension);
}

CatmullRomBy* CatmullRomBy::clone() const { return _points ? create(_duration, _points->clone()) : nullptr; }

CatmullRomBy* CatmullRomBy::reverse() const {
    return _points ? create(_duration, relativeReverse(_points)) : nullptr;
}

}  // namespace duroz2d
