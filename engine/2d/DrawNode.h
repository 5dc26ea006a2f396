#pragma once
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

class PointArray;

// Shapes kept in node space until clear(): filled shapes as triangles,
// outlines as lines of the line width, points. Each frame draws the three
// kinds with one custom command, a draw call for each kind that has shapes.
class DrawNode : public Node, public BlendProtocol {
public:
    static DrawNode* create(GLfloat defaultLineWidth = 2);
    bool init() override;
    ~DrawNode() override = default;

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* positions, unsigned int numberOfPoints, const Color4F& color);
    void drawPoints(const Vec2* positions, unsigned int numberOfPoints, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);

    // A filled circle, its edge smoothed.
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A filled band of the radius on both sides of the segment.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A convex polygon, filled, with a border of the width when it is above 0.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);

    void clear();

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setLineWidth(GLfloat lineWidth) { _lineWidth = lineWidth; }
    GLfloat getLineWidth() const { return _lineWidth; }

    // Vertices kept of each kind, for the draw and for tests.
    size_t getTriangleVertexCount() const { return _triangles.size(); }
    size_t getLineVertexCount() const { return _lines.size(); }
    size_t getPointVertexCount() const { return _points.size(); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The three kinds as a frame draws them, with the GL calls made now:
    // the filled shapes, the outlines, the points.
    virtual void onDraw(const Mat4& transform, uint32_t flags);
    virtual void onDrawGLLine(const Mat4& transform, uint32_t flags);
    virtual void onDrawGLPoint(const Mat4& transform, uint32_t flags);

    explicit DrawNode(GLfloat lineWidth = 2) : _lineWidth(lineWidth) {}

protected:
    // The renderer whose frame is drawing the node, else the director's:
    // the one that counts the draw calls.
    Renderer* countingRenderer() const;
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addLine(const Vec2& from, const Vec2& to, const Color4B& color);
    // Outlines through the points, closed back to the first when asked.
    void addPolyline(const std::vector<Vec2>& points, bool close, const Color4F& color);
    static std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments,
                                          float scaleX, float scaleY);

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    GLfloat _lineWidth;
    std::vector<V2F_C4B_T2F> _triangles;
    std::vector<V2F_C4B_T2F> _lines;
    std::vector<V2F_C4B_T2F> _points;
    CustomCommand _customCommand;
    Renderer* _drawingRenderer = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(DrawNode);

}  // namespace duroz2d
