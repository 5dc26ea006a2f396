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

// Traces the part of an image file worth drawing. It keeps the tightest
// rectangle around the pixels whose alpha passes the threshold and meshes
// it as two triangles: fewer transparent pixels drawn than the full quad,
// though no outline follows concave shapes.
class AutoPolygon {
public:
    // An image that does not load logs a line and traces as empty.
    explicit AutoPolygon(const std::string& filename);
    ~AutoPolygon();
    AutoPolygon(const AutoPolygon&) = delete;
    AutoPolygon& operator=(const AutoPolygon&) = delete;

    // The rectangle in pixels (origin top left, as the image's rows run)
    // around the pixels of `rect` (the whole image when zero) with an alpha
    // above threshold (0 to 1); zero when there is none.
    Rect getOpaqueRect(const Rect& rect = Rect::ZERO, float threshold = 0.05f) const;
    // The mesh of that rectangle, texture coordinates over the whole image.
    // epsilon, the outline's tolerance, does not matter for a rectangle.
    PolygonInfo generateTriangles(const Rect& rect = Rect::ZERO, float epsilon = 2.0f, float threshold = 0.05f) const;

    static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect::ZERO,
                                       float epsilon = 2.0f, float threshold = 0.05f);

private:
    unsigned char alphaAt(int x, int y) const;

    std::string _filename;
    Image* _image = nullptr;
    int _width = 0;
    int _height = 0;
};

}  // namespace duroz2d
