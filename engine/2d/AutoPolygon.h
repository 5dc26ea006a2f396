#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Image;

// The mesh a sprite is drawn with: vertices with texture coordinates and
// the triangles over them, the rectangle of the texture it covers and the
// file it came from. A plain value: copies own their mesh.
class PolygonInfo {
public:
    // A view of vertex and index arrays, as the draw command takes them.
    using Triangles = TrianglesCommand::Triangles;

    PolygonInfo();
    PolygonInfo(const PolygonInfo& other);
    PolygonInfo& operator=(const PolygonInfo& other);
    ~PolygonInfo() = default;

    // The mesh becomes the quad's two triangles.
    void setQuad(V3F_C4B_T2F_Quad* quad);
    // Two triangles per quad; null or a count below one leaves no mesh.
    void setQuads(V3F_C4B_T2F_Quad* quads, int numberOfQuads);
    // The arrays are copied; indices past the vertices drop the mesh.
    void setTriangles(const Triangles& triangles);
    const Triangles& getTriangles() const { return triangles; }

    unsigned int getVertCount() const { return static_cast<unsigned int>(triangles.vertCount); }
    unsigned int getTrianglesCount() const { return static_cast<unsigned int>(triangles.indexCount / 3); }
    // The area the triangles cover, in vertex units.
    float getArea() const;

    const Rect& getRect() const { return rect; }
    void setRect(const Rect& newRect) { rect = newRect; }
    const std::string& getFilename() const { return filename; }
    void setFilename(const std::string& newFilename) { filename = newFilename; }

    // Public for the script variables "rect" and "filename".
    Rect rect;
    std::string filename;

private:
    void adoptMesh();

    Triangles triangles;
    std::vector<V3F_C4B_T2F> _verts;
    std::vector<unsigned short> _indices;
};

// Traces the part of an image file worth drawing, so that a sprite draws
// fewer transparent pixels than its full quad.
//
// The outline follows the pixels whose alpha passes the threshold (alpha
// above threshold x 255), traced by marching squares from the first such
// pixel in row order, around those pixels grown by epsilon and clamped to
// the rectangle, then simplified to within epsilon: the simplified outline
// never cuts into a pixel it traces. Concave outlines are meshed too.
//
// Only the island of the first such pixel is traced: opaque pixels farther
// than about twice epsilon from it, with transparency all around them, are
// left out, and holes inside the island are drawn over. When no outline
// can be meshed the mesh is the tightest rectangle around the pixels.
class AutoPolygon {
public:
    // The outline is simplified to within this many pixels at most.
    static constexpr float kMaxEpsilon = 32.0f;
    // The most vertices an outline is meshed with.
    static constexpr size_t kMaxOutlineVertices = 1024;

    // An image that does not load logs a line and traces as empty.
    explicit AutoPolygon(const std::string& filename);
    ~AutoPolygon();
    AutoPolygon(const AutoPolygon&) = delete;
    AutoPolygon& operator=(const AutoPolygon&) = delete;

    // The rectangle in pixels (origin top left, as the image's rows run)
    // around the pixels of `rect` (the whole image when zero) with an alpha
    // above threshold (0 to 1); zero when there is none.
    Rect getOpaqueRect(const Rect& rect = Rect::ZERO, float threshold = 0.0f) const;
    // The mesh of the outline within `rect` (pixels, origin top left; the
    // whole image when zero). Its rectangle is `rect` clipped to the image
    // and its vertices are in points, y up from that rectangle's bottom
    // left, with texture coordinates over the whole image. The fallback
    // rectangle's mesh has the opaque rectangle as its rectangle. Empty
    // when no pixel passes the threshold.
    PolygonInfo generateTriangles(const Rect& rect = Rect::ZERO, float epsilon = 2.0f, float threshold = 0.0f) const;

    static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect::ZERO,
                                       float epsilon = 2.0f, float threshold = 0.0f);

private:
    struct Bounds {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };
    unsigned char alphaAt(int x, int y) const;
    // `rect` in whole pixels, clipped to the image.
    Bounds boundsOf(const Rect& rect) const;
    // The mesh of an outline given in image pixels, over `area` in pixels.
    PolygonInfo meshOf(const std::vector<Vec2>& outline, const std::vector<unsigned short>& indices,
                       const Rect& area) const;

    std::string _filename;
    Image* _image = nullptr;
    int _width = 0;
    int _height = 0;
};

}  // namespace duroz2d
