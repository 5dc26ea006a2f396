#include "engine/2d/DrawNode.h"

#include <GL/glew.h>

#include <cmath>
#include <cstddef>

#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {

namespace {

// Outlines and points are drawn by a program that does not premultiply.
Color4B premultiplied(const Color4F& color) {
    return Color4B(Color4F(color.r * color.a, color.g * color.a, color.b * color.a, color.a));
}

V2F_C4B_T2F vertex(const Vec2& position, const Color4B& color, const Tex2F& texCoord = Tex2F()) {
    return V2F_C4B_T2F{position, color, texCoord};
}


}  // namespace

DrawNode* DrawNode::create(GLfloat defaultLineWidth) { return initAndAutorelease(new DrawNode(defaultLineWidth)); }

bool DrawNode::init() {
    if (!Node::init()) {
        return false;
    }
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));
    return true;
}

void DrawNode::clear() {
    _triangles.clear();
    _lines.clear();
    _points.clear();
}

// ---- Building blocks ----

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    for (const Vec2* corner : {&a, &b, &c}) {
        _triangles.push_back(vertex(*corner, color));
    }
}

void DrawNode::addLine(const Vec2& from, const Vec2& to, const Color4B& color) {
    _lines.push_back(vertex(from, color));
    _lines.push_back(vertex(to, color));
}

void DrawNode::addPolyline(const std::vector<Vec2>& points, bool close, const Color4F& color) {
    const Color4B lineColor = premultiplied(color);
    for (size_t i = 1; i < points.size(); ++i) {
        addLine(points[i - 1], points[i], lineColor);
    }
    if (close && points.size() > 2) {
        addLine(points.back(), points.front(), lineColor);
    }
}

std::vector<Vec2> DrawNode::circlePoints(const Vec2& center, float radius, float angle, unsigned int segments,
                                         float scaleX, float scaleY) {
    return DrawPrimitives::ellipsePoints(center, radius, angle, segments > 0 ? segments : 1, scaleX, scaleY);
}

// ---- Points and outlines ----

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    _points.push_back(vertex(point, premultiplied(color), Tex2F(pointSize, 0)));
}

void DrawNode::drawPoints(const Vec2* positions, unsigned int numberOfPoints, const Color4F& color) {
    drawPoints(positions, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* positions, unsigned int numberOfPoints, float pointSize, const Color4F& color) {
    for (unsigned int i = 0; positions && i < numberOfPoints; ++i) {
        drawPoint(positions[i], pointSize, color);
    }
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addLine(origin, destination, premultiplied(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    addPolyline({p1, p2, p3, p4}, true, color);
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color) {
    if (!poli) {
        return;
    }
    addPolyline(std::vector<Vec2>(poli, poli + numberOfPoints), closePolygon, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    addPolyline(points, true, color);
    if (drawLineToCenter) {
        addLine(points.front(), center, premultiplied(color));
    }
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4F& color) {
    addPolyline(DrawPrimitives::quadBezierPoints(origin, control, destination, segments > 0 ? segments : 1), false,
                color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4F& color) {
    addPolyline(DrawPrimitives::cubicBezierPoints(origin, control1, control2, destination, segments > 0 ? segments : 1),
                false, color);
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    if (!config || config->count() < 2) {
        return;
    }
    addPolyline(DrawPrimitives::cardinalSplinePoints(*config, tension, segments > 0 ? segments : 1), false, color);
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    drawCardinalSpline(points, 0.5f, segments, color);
}

// ---- Filled shapes ----

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    // One quad whose texture coordinates run from -1 to 1: the program
    // keeps what lies within length 1, the circle.
    const Color4B c(color);
    const V2F_C4B_T2F corners[4] = {
        vertex(Vec2(pos.x - radius, pos.y - radius), c, Tex2F(-1, -1)),
        vertex(Vec2(pos.x - radius, pos.y + radius), c, Tex2F(-1, 1)),
        vertex(Vec2(pos.x + radius, pos.y + radius), c, Tex2F(1, 1)),
        vertex(Vec2(pos.x + radius, pos.y - radius), c, Tex2F(1, -1)),
    };
    for (int index : {0, 1, 2, 0, 2, 3}) {
        _triangles.push_back(corners[index]);
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 direction(to.x - from.x, to.y - from.y);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length == 0) {
        drawDot(from, radius, color);
        return;
    }
    const Vec2 normal(-direction.y / length * radius, direction.x / length * radius);
    const Vec2 a(from.x + normal.x, from.y + normal.y);
    const Vec2 b(from.x - normal.x, from.y - normal.y);
    const Vec2 c(to.x - normal.x, to.y - normal.y);
    const Vec2 d(to.x + normal.x, to.y + normal.y);
    const Color4B fill(color);
    addTriangle(a, b, c, fill);
    addTriangle(a, c, d, fill);
    // Round ends.
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count < 3) {
        return;
    }
    const Color4B fill(fillColor);
    for (int i = 1; i + 1 < count; ++i) {
        addTriangle(verts[0], verts[i], verts[i + 1], fill);
    }
    if (borderWidth > 0) {
        for (int i = 0; i < count; ++i) {
            drawSegment(verts[i], verts[(i + 1) % count], borderWidth, borderColor);
        }
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0, color);
}

void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    drawPolygon(poli, static_cast<int>(numberOfPoints), color, 0, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    drawPolygon(points.data(), static_cast<int>(points.size()), color, 0, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, Color4B(color));
}

// ---- Drawing ----

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || (_triangles.empty() && _lines.empty() && _points.empty())) {
        return;
    }
    _customCommand.init(getGlobalZOrder(), transform, flags);
    _customCommand.func = [this, renderer, transform, flags] {
        _drawingRenderer = renderer;
        onDraw(transform, flags);
        onDrawGLLine(transform, flags);
        onDrawGLPoint(transform, flags);
        _drawingRenderer = nullptr;
    };
    renderer->addCommand(&_customCommand);
}

namespace {

// Draws one kind of vertices with a built-in program.
void drawKind(Renderer* renderer, const Mat4& transform, const char* programName, GLenum mode,
              const std::vector<V2F_C4B_T2F>& vertices) {
    if (vertices.empty()) {
        return;
    }
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(programName);
    if (!state) {
        return;
    }
    state->apply(transform);
    GL::pointInterleavedVertices(vertices.data(), sizeof(V2F_C4B_T2F), 2, offsetof(V2F_C4B_T2F, colors),
                                 offsetof(V2F_C4B_T2F, texCoords));
    GL::drawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    if (renderer) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(static_cast<ptrdiff_t>(vertices.size()));
    }
}

}  // namespace

Renderer* DrawNode::countingRenderer() const {
    return _drawingRenderer ? _drawingRenderer : Director::getInstance()->getRenderer();
}

void DrawNode::onDraw(const Mat4& transform, uint32_t /*flags*/) {
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    drawKind(countingRenderer(), transform, GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR,
             GL_TRIANGLES, _triangles);
}

void DrawNode::onDrawGLLine(const Mat4& transform, uint32_t /*flags*/) {
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    GL::lineWidth(_lineWidth);
    drawKind(countingRenderer(), transform, GLProgram::SHADER_NAME_POSITION_COLOR, GL_LINES,
             _lines);
}

void DrawNode::onDrawGLPoint(const Mat4& transform, uint32_t /*flags*/) {
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    GL::enable(GL_VERTEX_PROGRAM_POINT_SIZE);
    drawKind(countingRenderer(), transform, GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE,
             GL_POINTS, _points);
    GL::disable(GL_VERTEX_PROGRAM_POINT_SIZE);
}

}  // namespace duroz2d
