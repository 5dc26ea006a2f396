#include "engine/2d/AutoPolygon.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace duroz2d {

PolygonInfo::PolygonInfo() = default;

PolygonInfo::PolygonInfo(const PolygonInfo& other)
    : rect(other.rect), filename(other.filename), _verts(other._verts), _indices(other._indices) {
    adoptMesh();
}

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other) {
    if (this != &other) {
        rect = other.rect;
        filename = other.filename;
        _verts = other._verts;
        _indices = other._indices;
        adoptMesh();
    }
    return *this;
}

// The view points into this object's own arrays, never into another's.
void PolygonInfo::adoptMesh() {
    triangles.verts = _verts.empty() ? nullptr : _verts.data();
    triangles.indices = _indices.empty() ? nullptr : _indices.data();
    triangles.vertCount = static_cast<int>(_verts.size());
    triangles.indexCount = static_cast<int>(_indices.size());
}

void PolygonInfo::setQuad(V3F_C4B_T2F_Quad* quad) { setQuads(quad, 1); }

void PolygonInfo::setQuads(V3F_C4B_T2F_Quad* quads, int numberOfQuads) {
    _verts.clear();
    _indices.clear();
    if (quads && numberOfQuads > 0 && numberOfQuads <= 65536 / 4) {
        for (int q = 0; q < numberOfQuads; ++q) {
            const V3F_C4B_T2F* corners = &quads[q].tl;
            const auto base = static_cast<unsigned short>(q * 4);
            _verts.insert(_verts.end(), corners, corners + 4);
            // tl bl tr, then tr bl br: the quad's corner order.
            for (unsigned short corner : {0, 1, 2, 2, 1, 3}) {
                _indices.push_back(static_cast<unsigned short>(base + corner));
            }
        }
    }
    adoptMesh();
}

void PolygonInfo::setTriangles(const Triangles& mesh) {
    _verts.clear();
    _indices.clear();
    bool whole = mesh.verts && mesh.indices && mesh.vertCount > 0 && mesh.indexCount > 0;
    if (whole) {
        _verts.assign(mesh.verts, mesh.verts + mesh.vertCount);
        _indices.assign(mesh.indices, mesh.indices + mesh.indexCount);
        whole = std::all_of(_indices.begin(), _indices.end(), [&](unsigned short i) { return i < mesh.vertCount; });
        if (!whole) {
            log("PolygonInfo: a triangle names a vertex past the %d given; the mesh is dropped", mesh.vertCount);
            _verts.clear();
            _indices.clear();
        }
    }
    adoptMesh();
}

float PolygonInfo::getArea() const {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const Vec3& a = _verts[_indices[i]].vertices;
        const Vec3& b = _verts[_indices[i + 1]].vertices;
        const Vec3& c = _verts[_indices[i + 2]].vertices;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

AutoPolygon::AutoPolygon(const std::string& filename) : _filename(filename), _image(new Image()) {
    if (_image->initWithImageFile(FileUtils::getInstance()->fullPathForFilename(filename))) {
        _width = _image->getWidth();
        _height = _image->getHeight();
    } else {
        log("AutoPolygon: \"%s\" is no image to trace", filename.c_str());
    }
}

AutoPolygon::~AutoPolygon() { _image->release(); }

unsigned char AutoPolygon::alphaAt(int x, int y) const {
    if (_image->getRenderFormat() != PixelFormat::RGBA8888) {
        return 255;
    }
    return _image->getData()[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4 + 3];
}

Rect AutoPolygon::getOpaqueRect(const Rect& rect, float threshold) const {
    Rect area = rect.equals(Rect::ZERO) ? Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)) : rect;
    int x0 = std::max(0, static_cast<int>(area.getMinX()));
    int y0 = std::max(0, static_cast<int>(area.getMinY()));
    int x1 = std::min(_width, static_cast<int>(std::ceil(area.getMaxX())));
    int y1 = std::min(_height, static_cast<int>(std::ceil(area.getMaxY())));
    const float limit = std::clamp(threshold, 0.0f, 1.0f) * 255.0f;
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (static_cast<float>(alphaAt(x, y)) > limit) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < minX) {
        return Rect::ZERO;
    }
    return Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                static_cast<float>(maxY - minY + 1));
}

PolygonInfo AutoPolygon::generateTriangles(const Rect& rect, float, float threshold) const {
    PolygonInfo info;
    info.setFilename(_filename);
    Rect opaque = getOpaqueRect(rect, threshold);
    if (opaque.size.width <= 0 || opaque.size.height <= 0) {
        return info;
    }
    info.setRect(opaque);
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    // Vertices in points with y up from the rectangle's bottom; texture
    // coordinates with v down, as the image's rows run.
    auto corner = [&](float x, float y) {
        V3F_C4B_T2F vertex;
        vertex.vertices = Vec3(x - opaque.getMinX(), opaque.getMaxY() - y, 0.0f);
        vertex.colors = Color4B::WHITE;
        vertex.texCoords = Tex2F(x / w, y / h);
        return vertex;
    };
    V3F_C4B_T2F_Quad quad;
    quad.tl = corner(opaque.getMinX(), opaque.getMinY());
    quad.bl = corner(opaque.getMinX(), opaque.getMaxY());
    quad.tr = corner(opaque.getMaxX(), opaque.getMinY());
    quad.br = corner(opaque.getMaxX(), opaque.getMaxY());
    info.setQuad(&quad);
    return info;
}

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float epsilon,
                                         float threshold) {
    AutoPolygon tracer(filename);
    return tracer.generateTriangles(rect, epsilon, threshold);
}

}  // namespace duroz2d
