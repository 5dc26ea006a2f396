#pragma once
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// The control points of a spline, in order.
class PointArray : public Ref, public Clonable {
public:
    static PointArray* create(ssize_t capacity);

    PointArray() = default;

    bool initWithCapacity(ssize_t capacity);
    void addControlPoint(const Vec2& controlPoint);
    void insertControlPoint(const Vec2& controlPoint, ssize_t index);
    void replaceControlPoint(const Vec2& controlPoint, ssize_t index);
    // Indices outside the array read its nearest end; an empty array reads (0, 0).
    Vec2 getControlPointAtIndex(ssize_t index) const;
    void removeControlPointAtIndex(ssize_t index);
    ssize_t count() const { return static_cast<ssize_t>(_controlPoints.size()); }

    PointArray* reverse() const;
    void reverseInline();

    PointArray* clone() const override;

    const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }
    void setControlPoints(std::vector<Vec2> controlPoints) { _controlPoints = std::move(controlPoints); }

private:
    std::vector<Vec2> _controlPoints;
};
DUROZ_REF_AT_OFFSET_ZERO(PointArray);

// The cardinal spline through p1 and p2 with the neighbours p0 and p3 at
// t from 0 (p1) to 1 (p2); a tension of 0.5 gives the Catmull-Rom curve.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

// Moves the node along a cardinal spline through the points. The points
// are refused when there are fewer than two, since a curve runs between two.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);

    CardinalSplineTo() = default;
    ~CardinalSplineTo() override;

    bool initWithDuration(float duration, PointArray* points, float tension);
    PointArray* getPoints() { return _points; }
    void setPoints(PointArray* points);
    // Puts the node at a point of the curve.
    virtual void updatePosition(Vec2& newPos);

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    PointArray* _points = nullptr;
    float _deltaT = 0.0f;
    float _tension = 0.0f;
    Vec2 _previousPosition;
    Vec2 _accumulatedDiff;
};
DUROZ_REF_AT_OFFSET_ZERO(CardinalSplineTo);

// The same curve with its points relative to where the node starts.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    CardinalSplineBy() = default;

    void startWithTarget(Node* target) override;
    void updatePosition(Vec2& newPos) override;
    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;

protected:
    Vec2 _startPosition;
};
DUROZ_REF_AT_OFFSET_ZERO(CardinalSplineBy);

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float dt, PointArray* points);

    CatmullRomTo() = default;

    bool initWithDuration(float dt, PointArray* points);

    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(CatmullRomTo);

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float dt, PointArray* points);

    CatmullRomBy() = default;

    bool initWithDuration(float dt, PointArray* points);

    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(CatmullRomBy);

}  // namespace duroz2d
