#include "engine/2d/AutoPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/2d/Director.h"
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

// ---- Tracing ----

namespace {

// A corner of the pixel grid: pixel (x, y) spans corners (x, y) to (x + 1, y + 1).
struct Corner {
    int x = 0;
    int y = 0;
    bool operator==(const Corner& other) const { return x == other.x && y == other.y; }
};
using Outline = std::vector<Corner>;

// Which pixels of the traced rectangle are solid, row by row from its top left.
class Grid {
public:
    Grid(int width, int height)
        : _width(width), _height(height), _cells(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

    int width() const { return _width; }
    int height() const { return _height; }
    // Outside the grid nothing is solid.
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height && _cells[index(x, y)]; }
    void set(int x, int y) { _cells[index(x, y)] = 1; }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x); }

    int _width;
    int _height;
    std::vector<unsigned char> _cells;
};

// Along one axis, whether a solid cell lies within `reach` cells; the other
// axis is walked over. Two passes grow solid pixels by a square.
Grid grownAlong(const Grid& grid, int reach, bool alongRows) {
    Grid out(grid.width(), grid.height());
    const int length = alongRows ? grid.width() : grid.height();
    const int lines = alongRows ? grid.height() : grid.width();
    std::vector<int> before(static_cast<size_t>(length) + 1);
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            const bool solid = alongRows ? grid.at(i, line) : grid.at(line, i);
            before[static_cast<size_t>(i) + 1] = before[static_cast<size_t>(i)] + (solid ? 1 : 0);
        }
        for (int i = 0; i < length; ++i) {
            const int from = std::max(0, i - reach);
            const int to = std::min(length, i + reach + 1);
            if (before[static_cast<size_t>(to)] > before[static_cast<size_t>(from)]) {
                alongRows ? out.set(i, line) : out.set(line, i);
            }
        }
    }
    return out;
}

Grid grown(const Grid& grid, int reach) { return grownAlong(grownAlong(grid, reach, true), reach, false); }

// Two solid pixels that touch only at a corner make the outline meet
// itself there; filling their 2 x 2 block makes every corner of the grid
// lie on the outline at most once. A fill can make a new such block only
// among the blocks overlapping it, so only those are looked at again.
void fillCornerTouches(Grid& grid) {
    auto touchesAtCorner = [&](int x, int y) {
        const bool tl = grid.at(x, y), tr = grid.at(x + 1, y);
        const bool bl = grid.at(x, y + 1), br = grid.at(x + 1, y + 1);
        return (tl && br && !tr && !bl) || (tr && bl && !tl && !br);
    };
    std::vector<Corner> blocks;
    for (int y = 0; y + 1 < grid.height(); ++y) {
        for (int x = 0; x + 1 < grid.width(); ++x) {
            if (touchesAtCorner(x, y)) {
                blocks.push_back({x, y});
            }
        }
    }
    while (!blocks.empty()) {
        const Corner block = blocks.back();
        blocks.pop_back();
        if (!touchesAtCorner(block.x, block.y)) {
            continue;
        }
        grid.set(block.x, block.y);
        grid.set(block.x + 1, block.y);
        grid.set(block.x, block.y + 1);
        grid.set(block.x + 1, block.y + 1);
        for (int y = std::max(0, block.y - 1); y <= std::min(grid.height() - 2, block.y + 1); ++y) {
            for (int x = std::max(0, block.x - 1); x <= std::min(grid.width() - 2, block.x + 1); ++x) {
                if (touchesAtCorner(x, y)) {
                    blocks.push_back({x, y});
                }
            }
        }
    }
}

bool firstSolid(const Grid& grid, Corner& pixel) {
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            if (grid.at(x, y)) {
                pixel = {x, y};
                return true;
            }
        }
    }
    return false;
}

// Marching squares along the pixel edges with the solid pixels on the
// left, from the top-left corner of the first solid pixel (whose pixels
// above and to the left are clear). Only the corners where the outline
// turns are kept. Empty for a grid with pixels touching at a corner.
Outline traceOutline(const Grid& grid, Corner start) {
    // The step from a corner by which of its four pixels are solid: 1 top
    // left, 2 top right, 4 bottom left, 8 bottom right. Clear, full and
    // corner-touching corners have no step.
    static const Corner kStep[16] = {{0, 0},  {0, -1}, {1, 0}, {1, 0},  {-1, 0}, {0, -1}, {0, 0},  {1, 0},
                                     {0, 1},  {0, 0},  {0, 1}, {0, 1},  {-1, 0}, {0, -1}, {-1, 0}, {0, 0}};
    Outline outline;
    Corner at = start;
    Corner heading{0, 0};
    const size_t mostSteps = 2 * (static_cast<size_t>(grid.width()) + 1) * (static_cast<size_t>(grid.height()) + 1);
    for (size_t steps = 0; steps < mostSteps; ++steps) {
        const int state = (grid.at(at.x - 1, at.y - 1) ? 1 : 0) | (grid.at(at.x, at.y - 1) ? 2 : 0) |
                          (grid.at(at.x - 1, at.y) ? 4 : 0) | (grid.at(at.x, at.y) ? 8 : 0);
        const Corner step = kStep[state];
        if (step == Corner{0, 0}) {
            return {};
        }
        if (!(step == heading)) {
            outline.push_back(at);
            heading = step;
        }
        at = {at.x + step.x, at.y + step.y};
        if (at == start) {
            return outline;
        }
    }
    return {};
}

// The solid pixels 4-connected to `seed`.
Grid islandOf(const Grid& grid, Corner seed) {
    Grid island(grid.width(), grid.height());
    std::vector<Corner> open{seed};
    island.set(seed.x, seed.y);
    while (!open.empty()) {
        const Corner pixel = open.back();
        open.pop_back();
        for (const Corner& next : {Corner{pixel.x + 1, pixel.y}, Corner{pixel.x - 1, pixel.y},
                                   Corner{pixel.x, pixel.y + 1}, Corner{pixel.x, pixel.y - 1}}) {
            if (grid.at(next.x, next.y) && !island.at(next.x, next.y)) {
                island.set(next.x, next.y);
                open.push_back(next);
            }
        }
    }
    return island;
}

// Twice the signed area of the triangle; positive when a, b, c turn the
// way the outline is wound after orientOutline.
int64_t turn(const Corner& a, const Corner& b, const Corner& c) {
    return static_cast<int64_t>(b.x - a.x) * (c.y - a.y) - static_cast<int64_t>(b.y - a.y) * (c.x - a.x);
}

int64_t doubleArea(const Outline& outline) {
    int64_t area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Corner& a = outline[i];
        const Corner& b = outline[(i + 1) % outline.size()];
        area += static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(b.x) * a.y;
    }
    return area;
}

double distanceToSegment(const Corner& p, const Corner& a, const Corner& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Ramer-Douglas-Peucker over points[from..to] (indices taken round the
// outline): marks the points kept between the two ends.
void keepWithin(const Outline& points, size_t from, size_t to, double tolerance, std::vector<bool>& kept) {
    const size_t n = points.size();
    std::vector<std::pair<size_t, size_t>> spans{{from, to}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = -1.0;
        size_t at = first;
        for (size_t i = (first + 1) % n; i != last; i = (i + 1) % n) {
            const double distance = distanceToSegment(points[i], points[first], points[last]);
            if (distance > farthest) {
                farthest = distance;
                at = i;
            }
        }
        if (farthest > tolerance) {
            kept[at] = true;
            spans.push_back({first, at});
            spans.push_back({at, last});
        }
    }
}

// Drops points that make no turn (straight on, or back the way they came),
// in one pass and then round the seam where the outline closes.
Outline withoutStraightPoints(const Outline& points) {
    Outline out;
    for (const Corner& point : points) {
        out.push_back(point);
        while (out.size() >= 3 && turn(out[out.size() - 3], out[out.size() - 2], out.back()) == 0) {
            out.erase(out.end() - 2);
        }
    }
    size_t first = 0;
    for (bool dropped = true; dropped && out.size() - first >= 3;) {
        dropped = true;
        if (turn(out[out.size() - 2], out.back(), out[first]) == 0) {
            out.pop_back();
        } else if (turn(out.back(), out[first], out[first + 1]) == 0) {
            ++first;
        } else {
            dropped = false;
        }
    }
    return Outline(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// The closed outline simplified to within `tolerance`: split at the point
// farthest from the first, each half simplified on its own.
Outline simplified(const Outline& outline, double tolerance) {
    const size_t n = outline.size();
    if (tolerance <= 0.0 || n < 4) {
        return withoutStraightPoints(outline);
    }
    size_t opposite = 0;
    double farthest = -1.0;
    for (size_t i = 1; i < n; ++i) {
        const double distance = std::hypot(outline[i].x - outline[0].x, outline[i].y - outline[0].y);
        if (distance > farthest) {
            farthest = distance;
            opposite = i;
        }
    }
    std::vector<bool> kept(n, false);
    kept[0] = kept[opposite] = true;
    keepWithin(outline, 0, opposite, tolerance, kept);
    keepWithin(outline, opposite, 0, tolerance, kept);
    Outline out;
    for (size_t i = 0; i < n; ++i) {
        if (kept[i]) {
            out.push_back(outline[i]);
        }
    }
    return withoutStraightPoints(out);
}

bool onSegment(const Corner& p, const Corner& a, const Corner& b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd share a point, their ends included.
bool segmentsMeet(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
    const int64_t abc = turn(a, b, c), abd = turn(a, b, d), cda = turn(c, d, a), cdb = turn(c, d, b);
    if (((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0))) {
        return true;
    }
    return (abc == 0 && onSegment(c, a, b)) || (abd == 0 && onSegment(d, a, b)) ||
           (cda == 0 && onSegment(a, c, d)) || (cdb == 0 && onSegment(b, c, d));
}

// No two edges meet but neighbours at their shared corner.
bool isSimple(const Outline& outline) {
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (!neighbours &&
                segmentsMeet(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n])) {
                return false;
            }
        }
    }
    return true;
}

// Whether every solid pixel of `pixels` has its centre inside the outline
// or on it: each row's centre line is cut where the edges cross it.
bool coversCentres(const Outline& outline, const Grid& pixels) {
    std::vector<double> crossings;
    for (int y = 0; y < pixels.height(); ++y) {
        const double centreY = y + 0.5;  // never a corner's row, so no edge ends on it
        crossings.clear();
        for (size_t i = 0; i < outline.size(); ++i) {
            const Corner& a = outline[i];
            const Corner& b = outline[(i + 1) % outline.size()];
            if ((a.y < centreY) != (b.y < centreY)) {
                crossings.push_back(a.x + (centreY - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (int x = 0; x < pixels.width(); ++x) {
            if (!pixels.at(x, y)) {
                continue;
            }
            const double centreX = x + 0.5;
            const auto past = std::lower_bound(crossings.begin(), crossings.end(), centreX);
            const bool onEdge = past != crossings.end() && *past - centreX < 1e-9;
            if (!onEdge && (past - crossings.begin()) % 2 == 0) {
                return false;
            }
        }
    }
    return true;
}

bool insideOrOn(const Corner& p, const Corner& a, const Corner& b, const Corner& c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

// Ear clipping of a simple outline wound with positive area. Triangles
// are appended as index triples of the same winding. False when no ear is
// left to cut, which a simple outline never leaves.
bool earClip(const Outline& outline, std::vector<unsigned short>& triangles) {
    std::vector<unsigned short> left(outline.size());
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<unsigned short>(i);
    }
    size_t at = 0;
    size_t tried = 0;
    while (left.size() > 3) {
        const size_t n = left.size();
        const size_t before = (at + n - 1) % n, after = (at + 1) % n;
        const Corner& a = outline[left[before]];
        const Corner& b = outline[left[at]];
        const Corner& c = outline[left[after]];
        const int64_t bend = turn(a, b, c);
        bool ear = bend > 0;
        for (size_t k = 0; ear && k < n; ++k) {
            ear = k == before || k == at || k == after || !insideOrOn(outline[left[k]], a, b, c);
        }
        if (ear || bend == 0) {
            if (ear) {
                triangles.insert(triangles.end(), {left[before], left[at], left[after]});
            }
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
            at = before > at ? before - 1 : before;  // the cut may have made its neighbour an ear
            tried = 0;
        } else if (++tried > n) {
            return false;
        } else {
            at = after;
        }
    }
    if (turn(outline[left[0]], outline[left[1]], outline[left[2]]) > 0) {
        triangles.insert(triangles.end(), {left[0], left[1], left[2]});
    }
    return true;
}

// The outline wound so that its area is positive, meshed; false when it
// cannot be, or the triangles do not cover exactly its area.
bool triangulate(Outline& outline, std::vector<unsigned short>& triangles) {
    if (doubleArea(outline) < 0) {
        std::reverse(outline.begin(), outline.end());
    }
    triangles.clear();
    if (outline.size() < 3 || !earClip(outline, triangles)) {
        return false;
    }
    int64_t covered = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        covered += turn(outline[triangles[i]], outline[triangles[i + 1]], outline[triangles[i + 2]]);
    }
    return covered == doubleArea(outline);
}

// The outline of the solid pixels' island, grown and simplified by
// `epsilon`, meshed. The tolerance is halved until the simplified outline
// is simple, holds every solid pixel of the island and meshes; the traced
// outline itself always does unless it has too many corners.
bool traceMesh(const Grid& solid, float epsilon, Outline& outline, std::vector<unsigned short>& triangles) {
    const double tolerance = std::isfinite(epsilon) ? std::clamp(static_cast<double>(epsilon), 0.0,
                                                                 static_cast<double>(AutoPolygon::kMaxEpsilon))
                                                    : 0.0;
    Grid area = grown(solid, static_cast<int>(std::ceil(tolerance)));
    fillCornerTouches(area);
    Corner start;
    if (!firstSolid(area, start)) {
        return false;
    }
    const Outline traced = traceOutline(area, start);
    if (traced.size() < 4) {
        return false;
    }
    const Grid island = islandOf(area, start);
    Grid wanted(solid.width(), solid.height());
    for (int y = 0; y < solid.height(); ++y) {
        for (int x = 0; x < solid.width(); ++x) {
            if (solid.at(x, y) && island.at(x, y)) {
                wanted.set(x, y);
            }
        }
    }
    for (double within = tolerance;; within = within >= 1.0 ? within / 2.0 : 0.0) {
        outline = simplified(traced, within);
        if (outline.size() <= AutoPolygon::kMaxOutlineVertices && isSimple(outline) &&
            coversCentres(outline, wanted) && triangulate(outline, triangles)) {
            return true;
        }
        if (within <= 0.0) {
            return false;
        }
    }
}

}  // namespace

AutoPolygon::AutoPolygon(const std::string& filename) : _filename(filename), _image(new Image()) {
    const bool loaded = _image->initWithImageFile(FileUtils::getInstance()->fullPathForFilename(filename));
    const size_t channels = _image->getRenderFormat() == PixelFormat::RGBA8888 ? 4 : 3;
    const size_t pixels = static_cast<size_t>(std::max(0, _image->getWidth())) *
                          static_cast<size_t>(std::max(0, _image->getHeight()));
    // alphaAt reads every pixel's bytes: an image holding fewer traces as none.
    if (loaded && _image->getDataLen() >= 0 && static_cast<size_t>(_image->getDataLen()) >= pixels * channels) {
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

namespace {

// A coordinate as a whole pixel from 0 to `side`; nothing else (NaN
// among them) reaches the integer conversion.
int pixelAt(float coordinate, int side) {
    return std::isfinite(coordinate) ? static_cast<int>(std::clamp(coordinate, 0.0f, static_cast<float>(side))) : 0;
}

}  // namespace

AutoPolygon::Bounds AutoPolygon::boundsOf(const Rect& rect) const {
    const Rect area =
        rect.equals(Rect::ZERO) ? Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)) : rect;
    Bounds bounds;
    bounds.x0 = pixelAt(area.getMinX(), _width);
    bounds.y0 = pixelAt(area.getMinY(), _height);
    bounds.x1 = std::max(bounds.x0, pixelAt(std::ceil(area.getMaxX()), _width));
    bounds.y1 = std::max(bounds.y0, pixelAt(std::ceil(area.getMaxY()), _height));
    return bounds;
}

Rect AutoPolygon::getOpaqueRect(const Rect& rect, float threshold) const {
    const Bounds b = boundsOf(rect);
    const float limit = std::clamp(threshold, 0.0f, 1.0f) * 255.0f;
    int minX = b.x1, minY = b.y1, maxX = b.x0 - 1, maxY = b.y0 - 1;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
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

// Vertices in points with y up from the area's bottom; texture coordinates
// with v down, as the image's rows run.
PolygonInfo AutoPolygon::meshOf(const std::vector<Vec2>& outline, const std::vector<unsigned short>& indices,
                                const Rect& area) const {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    std::vector<V3F_C4B_T2F> verts(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2& p = outline[i];
        verts[i].vertices = Vec3((p.x - area.getMinX()) / scale, (area.getMaxY() - p.y) / scale, 0.0f);
        verts[i].colors = Color4B::WHITE;
        verts[i].texCoords = Tex2F(p.x / w, p.y / h);
    }
    std::vector<unsigned short> triangles(indices);
    PolygonInfo info;
    info.setFilename(_filename);
    info.setRect(Rect(area.origin.x / scale, area.origin.y / scale, area.size.width / scale,
                      area.size.height / scale));
    info.setTriangles({verts.data(), triangles.data(), static_cast<int>(verts.size()),
                       static_cast<int>(triangles.size())});
    return info;
}

PolygonInfo AutoPolygon::generateTriangles(const Rect& rect, float epsilon, float threshold) const {
    const Rect opaque = getOpaqueRect(rect, threshold);
    if (opaque.size.width <= 0 || opaque.size.height <= 0) {
        PolygonInfo empty;
        empty.setFilename(_filename);
        return empty;
    }
    const Bounds b = boundsOf(rect);
    const float limit = std::clamp(threshold, 0.0f, 1.0f) * 255.0f;
    Grid solid(b.x1 - b.x0, b.y1 - b.y0);
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            if (static_cast<float>(alphaAt(x, y)) > limit) {
                solid.set(x - b.x0, y - b.y0);
            }
        }
    }
    Outline outline;
    std::vector<unsigned short> triangles;
    if (traceMesh(solid, epsilon, outline, triangles)) {
        std::vector<Vec2> points;
        for (const Corner& corner : outline) {
            points.emplace_back(static_cast<float>(corner.x + b.x0), static_cast<float>(corner.y + b.y0));
        }
        // Wound with positive area as rows run down, counter-clockwise once y is up.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            std::swap(triangles[i + 1], triangles[i + 2]);
        }
        return meshOf(points, triangles, Rect(static_cast<float>(b.x0), static_cast<float>(b.y0),
                                              static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)));
    }
    log("AutoPolygon: the outline of \"%s\" cannot be meshed; its opaque rectangle is drawn", _filename.c_str());
    // tl bl tr, then tr bl br, as a quad's two triangles.
    const std::vector<Vec2> corners = {{opaque.getMinX(), opaque.getMinY()}, {opaque.getMinX(), opaque.getMaxY()},
                                       {opaque.getMaxX(), opaque.getMinY()}, {opaque.getMaxX(), opaque.getMaxY()}};
    return meshOf(corners, {0, 1, 2, 2, 1, 3}, opaque);
}

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float epsilon,
                                         float threshold) {
    AutoPolygon tracer(filename);
    return tracer.generateTriangles(rect, epsilon, threshold);
}

}  // namespace duroz2d
