#include "engine/2d/DrawPrimitives.h"

#include <GL/glew.h>

#include <cmath>
#include <vector>

#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {
namespace DrawPrimitives {

namespace {

Color4F s_drawColor(1, 1, 1, 1);
GLfloat s_pointSize = 1;

const float kPi = 3.14159265358979f;

// Draws the points as the primitive, in the colour, through the program of
// one uniform colour under the director's matrices.
void drawVertices(GLenum mode, const Vec2* points, size_t count, const Color4F& color) {
    if (count == 0 || !points || !GL::isContextCurrent()) {
        return;
    }
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    if (!program) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocation("u_color"), color.r, color.g, color.b, color.a);
    program->setUniformLocationWith1f(program->getUniformLocation("u_pointSize"), s_pointSize);
    if (mode == GL_POINTS) {
        GL::enable(GL_VERTEX_PROGRAM_POINT_SIZE);
    }
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, false, sizeof(Vec2), points);
    GL::drawArrays(mode, 0, static_cast<GLsizei>(count));
    if (mode == GL_POINTS) {
        GL::disable(GL_VERTEX_PROGRAM_POINT_SIZE);
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(static_cast<ptrdiff_t>(count));
}

void drawVertices(GLenum mode, const std::vector<Vec2>& points, const Color4F& color) {
    drawVertices(mode, points.data(), points.size(), color);
}

}  // namespace

void drawPoint(const Vec2& point) { drawVertices(GL_POINTS, &point, 1, s_drawColor); }

void drawPoints(const Vec2* points, unsigned int numberOfPoints) {
    drawVertices(GL_POINTS, points, numberOfPoints, s_drawColor);
}

void drawLine(const Vec2& origin, const Vec2& destination) {
    const Vec2 points[2] = {origin, destination};
    drawVertices(GL_LINES, points, 2, s_drawColor);
}

void drawRect(const Vec2& origin, const Vec2& destination) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawVertices(GL_LINE_LOOP, corners, 4, s_drawColor);
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, Color4F color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawVertices(GL_TRIANGLE_FAN, corners, 4, color);
}

void drawPoly(const Vec2* vertices, unsigned int numberOfPoints, bool closePolygon) {
    drawVertices(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, numberOfPoints, s_drawColor);
}

void drawSolidPoly(const Vec2* vertices, unsigned int numberOfPoints, Color4F color) {
    drawVertices(GL_TRIANGLE_FAN, vertices, numberOfPoints, color);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY) {
    if (segments == 0) {
        return;
    }
    std::vector<Vec2> points = ellipsePoints(center, radius, angle, segments, scaleX, scaleY);
    points.push_back(points.front());
    if (drawLineToCenter) {
        points.push_back(center);
    }
    drawVertices(GL_LINE_STRIP, points, s_drawColor);
}

void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                     float scaleY) {
    if (segments == 0) {
        return;
    }
    drawVertices(GL_TRIANGLE_FAN, ellipsePoints(center, radius, angle, segments, scaleX, scaleY), s_drawColor);
}

void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments) {
    if (segments > 0) {
        drawVertices(GL_LINE_STRIP, quadBezierPoints(origin, control, destination, segments), s_drawColor);
    }
}

void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned int segments) {
    if (segments > 0) {
        drawVertices(GL_LINE_STRIP, cubicBezierPoints(origin, control1, control2, destination, segments),
                     s_drawColor);
    }
}

void drawCatmullRom(PointArray* points, unsigned int segments) { drawCardinalSpline(points, 0.5f, segments); }

void drawCardinalSpline(PointArray* config, float tension, unsigned int segments) {
    if (config && config->count() >= 2 && segments > 0) {
        drawVertices(GL_LINE_STRIP, cardinalSplinePoints(*config, tension, segments), s_drawColor);
    }
}

void setDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    s_drawColor = Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void setDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { s_drawColor = Color4F(r, g, b, a); }

void setPointSize(GLfloat pointSize) { s_pointSize = pointSize; }

Color4F getDrawColor() { return s_drawColor; }

GLfloat getPointSize() { return s_pointSize; }

std::vector<Vec2> ellipsePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                                float scaleY) {
    std::vector<Vec2> points;
    points.reserve(segments + 2);
    for (unsigned int i = 0; i < segments; ++i) {
        const float rads = static_cast<float>(i) * 2 * kPi / static_cast<float>(segments) + angle;
        points.emplace_back(center.x + radius * std::cos(rads) * scaleX, center.y + radius * std::sin(rads) * scaleY);
    }
    return points;
}

std::vector<Vec2> quadBezierPoints(const Vec2& origin, const Vec2& control, const Vec2& destination,
                                   unsigned int segments) {
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float u = 1 - t;
        points.emplace_back(u * u * origin.x + 2 * u * t * control.x + t * t * destination.x,
                            u * u * origin.y + 2 * u * t * control.y + t * t * destination.y);
    }
    return points;
}

std::vector<Vec2> cubicBezierPoints(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                                    const Vec2& destination, unsigned int segments) {
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float u = 1 - t;
        const float a = u * u * u;
        const float b = 3 * u * u * t;
        const float c = 3 * u * t * t;
        const float d = t * t * t;
        points.emplace_back(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                            a * origin.y + b * control1.y + c * control2.y + d * destination.y);
    }
    return points;
}

std::vector<Vec2> cardinalSplinePoints(const PointArray& config, float tension, unsigned int segments) {
    const ssize_t last = config.count() - 1;
    const float deltaT = 1.0f / static_cast<float>(last);
    auto at = [&](ssize_t index) { return config.getControlPointAtIndex(index < 0 ? 0 : (index > last ? last : index)); };
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        const float dt = static_cast<float>(i) / static_cast<float>(segments);
        const ssize_t p = dt >= 1.0f ? last : static_cast<ssize_t>(dt / deltaT);
        const float lt = dt >= 1.0f ? 1.0f : (dt - deltaT * static_cast<float>(p)) / deltaT;
        points.push_back(ccCardinalSplineAt(at(p - 1), at(p), at(p + 1), at(p + 2), tension, lt));
    }
    return points;
}

}  // namespace DrawPrimitives
}  // namespace duroz2d
