#pragma once
#include <vector>

#include "engine/base/GLTypes.h"
#include "engine/base/Types.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class PointArray;

// Immediate drawing, for the draw functions of custom-drawn nodes: each
// call draws at once through the built-in program of one uniform colour
// (GLProgram::SHADER_NAME_POSITION_U_COLOR) under the director's current
// model-view and projection matrices. Outlines, points and solid circles
// take the draw colour; solid rectangles and polygons the colour given.
// Without a GL context nothing is drawn.
namespace DrawPrimitives {

void drawPoint(const Vec2& point);
void drawPoints(const Vec2* points, unsigned int numberOfPoints);
void drawLine(const Vec2& origin, const Vec2& destination);
void drawRect(const Vec2& origin, const Vec2& destination);
void drawSolidRect(const Vec2& origin, const Vec2& destination, Color4F color);
void drawPoly(const Vec2* vertices, unsigned int numberOfPoints, bool closePolygon);
void drawSolidPoly(const Vec2* vertices, unsigned int numberOfPoints, Color4F color);
// segments points on the ellipse of the radius scaled by scaleX and
// scaleY, the first at `angle` radians; with drawLineToCenter a line from
// the last point back to the centre.
void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY);
void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                     float scaleY);
void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments);
void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned int segments);
void drawCatmullRom(PointArray* points, unsigned int segments);
void drawCardinalSpline(PointArray* config, float tension, unsigned int segments);

void setDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void setDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// The width in pixels of the points drawPoint and drawPoints draw.
void setPointSize(GLfloat pointSize);

// What the setters last set (opaque white and 1 at first).
Color4F getDrawColor();
GLfloat getPointSize();

// The points the curves are drawn through, shared with the draw node;
// segments is at least 1. Ellipses have `segments` points, the first at
// `angle`; the other curves segments + 1 from start to end.
std::vector<Vec2> ellipsePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                                float scaleY);
std::vector<Vec2> quadBezierPoints(const Vec2& origin, const Vec2& control, const Vec2& destination,
                                   unsigned int segments);
std::vector<Vec2> cubicBezierPoints(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                                    const Vec2& destination, unsigned int segments);
// Through the array's points (at least 2).
std::vector<Vec2> cardinalSplinePoints(const PointArray& config, float tension, unsigned int segments);

}  // namespace DrawPrimitives
}  // namespace duroz2d
