#include "engine/2d/AutoPolygon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

V3F_C4B_T2F vertex(float x, float y) {
    V3F_C4B_T2F v;
    v.vertices = Vec3(x, y, 0);
    return v;
}

TEST(PolygonInfoTest, AQuadIsTwoTrianglesOverItsArea) {
    V3F_C4B_T2F_Quad quad;
    quad.tl = vertex(0, 4);
    quad.bl = vertex(0, 0);
    quad.tr = vertex(3, 4);
    quad.br = vertex(3, 0);
    PolygonInfo info;
    EXPECT_EQ(info.getVertCount(), 0u);
    EXPECT_FLOAT_EQ(info.getArea(), 0.0f);
    info.setQuad(&quad);
    EXPECT_EQ(info.getVertCount(), 4u);
    EXPECT_EQ(info.getTrianglesCount(), 2u);
    EXPECT_FLOAT_EQ(info.getArea(), 12.0f);

    PolygonInfo copy = info;
    EXPECT_NE(copy.getTriangles().verts, info.getTriangles().verts) << "a copy owns its own mesh";
    EXPECT_FLOAT_EQ(copy.getArea(), 12.0f);
    info.setQuads(nullptr, 0);
    EXPECT_EQ(info.getVertCount(), 0u);
    EXPECT_FLOAT_EQ(copy.getArea(), 12.0f);
}

TEST(PolygonInfoTest, TrianglesNamingMissingVerticesAreDropped) {
    LogCapture logs;
    std::vector<V3F_C4B_T2F> verts = {vertex(0, 0), vertex(2, 0), vertex(0, 2)};
    std::vector<unsigned short> indices = {0, 1, 2};
    PolygonInfo info;
    info.setTriangles({verts.data(), indices.data(), 3, 3});
    EXPECT_FLOAT_EQ(info.getArea(), 2.0f);
    indices[2] = 7;
    info.setTriangles({verts.data(), indices.data(), 3, 3});
    EXPECT_EQ(info.getTrianglesCount(), 0u);
    EXPECT_TRUE(logs.contains("names a vertex past the 3 given"));
}

TEST(AutoPolygonTest, WithoutToleranceTheOutlineHugsTheOpaquePixels) {
    TempDir dir;
    PngSpec spec;
    spec.width = 4;
    spec.height = 4;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.samples.assign(4 * 4 * 4, 0);
    for (int y = 1; y <= 2; ++y) {
        for (int x = 2; x <= 3; ++x) {
            spec.samples[static_cast<size_t>((y * 4 + x) * 4 + 3)] = 255;
        }
    }
    std::vector<unsigned char> png = encodePng(spec);
    std::string path = dir.write("shape.png", std::string(png.begin(), png.end()));

    PolygonInfo info = AutoPolygon::generatePolygon(path, Rect::ZERO, 0.0f);
    EXPECT_EQ(info.getFilename(), path);
    EXPECT_EQ(info.getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(info.getVertCount(), 4u);
    EXPECT_EQ(info.getTrianglesCount(), 2u);
    EXPECT_FLOAT_EQ(info.getArea(), 4.0f);
    for (unsigned int i = 0; i < info.getVertCount(); ++i) {
        const V3F_C4B_T2F& v = info.getTriangles().verts[i];
        // Points y up from the bottom; texture coordinates v down over the image.
        EXPECT_FLOAT_EQ(v.texCoords.u, v.vertices.x / 4.0f);
        EXPECT_FLOAT_EQ(v.texCoords.v, 1.0f - v.vertices.y / 4.0f);
        EXPECT_GE(v.texCoords.u, 0.5f);
    }

    EXPECT_EQ(AutoPolygon(path).getOpaqueRect(), Rect(2, 1, 2, 2));
    EXPECT_EQ(AutoPolygon(path).getOpaqueRect(Rect(0, 0, 2, 4)), Rect::ZERO);
}

TEST(AutoPolygonTest, AMissingImageTracesAsEmpty) {
    LogCapture logs;
    PolygonInfo info = AutoPolygon::generatePolygon("/nowhere/none.png");
    EXPECT_EQ(info.getTrianglesCount(), 0u);
    EXPECT_TRUE(logs.contains("AutoPolygon: \"/nowhere/none.png\" is no image to trace"));
}

// ---- Outlines of synthetic shapes ----

using Alpha = std::function<unsigned char(int x, int y)>;

// An RGBA PNG of the size whose alpha the function gives; its path.
std::string writeShape(const TempDir& dir, const std::string& name, int width, int height, const Alpha& alpha) {
    PngSpec picture;
    picture.width = static_cast<uint32_t>(width);
    picture.height = static_cast<uint32_t>(height);
    picture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    picture.samples.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.samples[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
                alpha(x, y);
        }
    }
    const std::vector<unsigned char> png = encodePng(picture);
    return dir.write(name, std::string(png.begin(), png.end()));
}

Alpha box(int x0, int y0, int x1, int y1) {
    return [=](int x, int y) -> unsigned char { return x >= x0 && x < x1 && y >= y0 && y < y1 ? 255 : 0; };
}

Alpha either(const Alpha& a, const Alpha& b) {
    return [=](int x, int y) -> unsigned char { return std::max(a(x, y), b(x, y)); };
}

float cross(const Vec3& a, const Vec3& b, const Vec2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The image pixel's centre, in the mesh's points (y up from the rectangle's bottom).
Vec2 centreInMesh(const PolygonInfo& info, int x, int y) {
    return Vec2(x + 0.5f - info.getRect().getMinX(), info.getRect().getMaxY() - (y + 0.5f));
}

bool insideSomeTriangle(const PolygonInfo& info, const Vec2& p) {
    const PolygonInfo::Triangles& mesh = info.getTriangles();
    for (int i = 0; i + 2 < mesh.indexCount; i += 3) {
        const Vec3& a = mesh.verts[mesh.indices[i]].vertices;
        const Vec3& b = mesh.verts[mesh.indices[i + 1]].vertices;
        const Vec3& c = mesh.verts[mesh.indices[i + 2]].vertices;
        if (cross(a, b, p) >= -1e-4f && cross(b, c, p) >= -1e-4f && cross(c, a, p) >= -1e-4f) {
            return true;
        }
    }
    return false;
}

struct Shape {
    const char* name;
    int width;
    int height;
    Alpha alpha;
    float epsilon;
    float threshold;
    unsigned int mostVertices;
    float mostOfBox;  // the mesh's area at most this share of the opaque pixels' bounding box
};

// Solid pixels: alpha above threshold x 255.
int countSolid(const Shape& shape, int& perimeter) {
    const float limit = shape.threshold * 255.0f;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < shape.width && y < shape.height && shape.alpha(x, y) > limit;
    };
    int count = 0;
    perimeter = 0;
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            if (solid(x, y)) {
                ++count;
                perimeter += !solid(x - 1, y) + !solid(x + 1, y) + !solid(x, y - 1) + !solid(x, y + 1);
            }
        }
    }
    return count;
}

TEST(AutoPolygonTest, OutlinesHoldTheirShapesWithinTheMargin) {
    const auto triangle = [](int x, int y) -> unsigned char { return x >= 4 && y < 36 && x - 4 <= y - 4 ? 255 : 0; };
    const auto ring = [](int x, int y) -> unsigned char {
        const int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy <= 256 && dx * dx + dy * dy >= 64 ? 255 : 0;
    };
    const auto faint = [](int x, int y) -> unsigned char {
        return x >= 8 && x < 24 && y >= 8 && y < 24 ? 200 : (x >= 2 && x < 30 && y >= 2 && y < 30 ? 40 : 0);
    };
    const Shape shapes[] = {
        {"square", 24, 24, box(8, 8, 16, 16), 2.0f, 0.0f, 4, 1.0f},
        {"square at the edges", 20, 20, box(0, 0, 10, 10), 2.0f, 0.0f, 4, 1.0f},
        {"L", 40, 40, either(box(4, 4, 12, 36), box(4, 28, 36, 36)), 2.0f, 0.0f, 12, 0.6f},
        {"cross", 40, 40, either(box(16, 4, 24, 36), box(4, 16, 36, 24)), 2.0f, 0.0f, 12, 0.6f},
        {"notched", 40, 40,
         [](int x, int y) -> unsigned char { return x >= 4 && x < 36 && y >= 4 && y < 36 && !(x >= 14 && x < 26 && y < 26) ? 255 : 0; },
         2.0f, 0.0f, 12, 0.75f},
        {"triangle", 40, 40, triangle, 2.0f, 0.0f, 12, 0.7f},
        {"ring", 40, 40, ring, 2.0f, 0.0f, 40, 1.0f},
        {"corners touching", 20, 20, either(box(4, 4, 10, 10), box(10, 10, 16, 16)), 0.0f, 0.0f, 16, 0.6f},
        {"above the threshold", 32, 32, faint, 2.0f, 0.5f, 4, 1.0f},
        {"large tolerance", 40, 40, triangle, 6.0f, 0.0f, 12, 0.85f},
    };
    TempDir dir;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string path = writeShape(dir, std::string(shape.name) + ".png", shape.width, shape.height, shape.alpha);
        const PolygonInfo info = AutoPolygon::generatePolygon(path, Rect::ZERO, shape.epsilon, shape.threshold);
        ASSERT_GT(info.getTrianglesCount(), 0u);
        EXPECT_EQ(info.getRect(), Rect(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)));
        EXPECT_GE(info.getVertCount(), 3u);
        EXPECT_LE(info.getVertCount(), shape.mostVertices);

        const PolygonInfo::Triangles& mesh = info.getTriangles();
        for (int i = 0; i < mesh.vertCount; ++i) {
            const V3F_C4B_T2F& v = mesh.verts[i];
            EXPECT_TRUE(v.vertices.x >= 0 && v.vertices.x <= shape.width && v.vertices.y >= 0 &&
                        v.vertices.y <= shape.height)
                << "vertex " << i << " at " << v.vertices.x << ", " << v.vertices.y;
            EXPECT_FLOAT_EQ(v.texCoords.u * static_cast<float>(shape.width), v.vertices.x);
            EXPECT_FLOAT_EQ(v.texCoords.v * static_cast<float>(shape.height), shape.height - v.vertices.y);
        }
        for (int i = 0; i + 2 < mesh.indexCount; i += 3) {
            const Vec3& a = mesh.verts[mesh.indices[i]].vertices;
            const Vec3& b = mesh.verts[mesh.indices[i + 1]].vertices;
            const Vec3& c = mesh.verts[mesh.indices[i + 2]].vertices;
            EXPECT_GT(cross(a, b, Vec2(c.x, c.y)), 0.0f) << "triangle " << i / 3 << " is not counter-clockwise";
        }

        const float limit = shape.threshold * 255.0f;
        int outside = 0;
        for (int y = 0; y < shape.height; ++y) {
            for (int x = 0; x < shape.width; ++x) {
                if (shape.alpha(x, y) > limit && !insideSomeTriangle(info, centreInMesh(info, x, y))) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << "opaque pixel centres outside every triangle";

        // At least the opaque pixels, at most those grown by about twice the tolerance.
        int perimeter = 0;
        const float solid = static_cast<float>(countSolid(shape, perimeter));
        const float margin = std::max(1.0f, 2.0f * shape.epsilon);
        EXPECT_GE(info.getArea(), solid);
        EXPECT_LE(info.getArea(), solid + margin * static_cast<float>(perimeter) + 4.0f * margin * margin);
        const Rect opaque = AutoPolygon(path).getOpaqueRect(Rect::ZERO, shape.threshold);
        EXPECT_LE(info.getArea(), shape.mostOfBox * (opaque.size.width + 2 * margin) * (opaque.size.height + 2 * margin));
    }
}

TEST(AutoPolygonTest, ARectangleRestrictsTheTrace) {
    TempDir dir;
    // Opaque everywhere but a clear band down the middle.
    const std::string path = writeShape(dir, "halves.png", 40, 20, [](int x, int) -> unsigned char {
        return x >= 16 && x < 24 ? 0 : 255;
    });
    const Rect right(24, 4, 12, 10);
    const PolygonInfo info = AutoPolygon::generatePolygon(path, right);
    EXPECT_EQ(info.getRect(), right);
    EXPECT_EQ(info.getVertCount(), 4u);
    EXPECT_FLOAT_EQ(info.getArea(), 120.0f);
    const PolygonInfo::Triangles& mesh = info.getTriangles();
    for (int i = 0; i < mesh.vertCount; ++i) {
        const Tex2F& uv = mesh.verts[i].texCoords;
        EXPECT_TRUE(uv.u >= 24.0f / 40 && uv.u <= 36.0f / 40 && uv.v >= 4.0f / 20 && uv.v <= 14.0f / 20)
            << "vertex " << i << " at " << uv.u * 40 << ", " << uv.v * 20;
    }

    // A rectangle across the band traces its left side, the first island.
    const PolygonInfo across = AutoPolygon::generatePolygon(path, Rect(10, 0, 20, 20));
    EXPECT_TRUE(insideSomeTriangle(across, centreInMesh(across, 12, 10)));
    EXPECT_FALSE(insideSomeTriangle(across, centreInMesh(across, 27, 10)));
    EXPECT_LT(across.getArea(), 200.0f);
    // Islands closer than the grown margin are one.
    const PolygonInfo wide = AutoPolygon::generatePolygon(path, Rect(10, 0, 20, 20), 4.0f);
    EXPECT_TRUE(insideSomeTriangle(wide, centreInMesh(wide, 27, 10)));
    EXPECT_FLOAT_EQ(wide.getArea(), 400.0f);

    // Rectangles off the image, or of no numbers, trace nothing.
    const float nan = std::nanf("");
    for (const Rect& off : {Rect(100, 100, 10, 10), Rect(-1e30f, -1e30f, 1e30f, 1e30f), Rect(nan, nan, nan, nan)}) {
        EXPECT_EQ(AutoPolygon::generatePolygon(path, off).getTrianglesCount(), 0u);
        EXPECT_EQ(AutoPolygon(path).getOpaqueRect(off), Rect::ZERO);
    }
}

TEST(AutoPolygonTest, ASpriteOfTheMeshSpansTheTracedRectangle) {
    TempDir dir;
    const std::string path = writeShape(dir, "l.png", 40, 40, either(box(4, 4, 12, 36), box(4, 28, 36, 36)));
    const PolygonInfo info = AutoPolygon::generatePolygon(path, Rect(0, 0, 40, 38));
    Sprite* sprite = Sprite::create(info);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 38));
    EXPECT_EQ(sprite->getPolygonInfo().getTrianglesCount(), info.getTrianglesCount());
    EXPECT_FLOAT_EQ(sprite->getPolygonInfo().getArea(), info.getArea());
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(AutoPolygonTest, WithoutAnOutlineTheOpaqueRectangleOrNothingIsDrawn) {
    TempDir dir;
    LogCapture logs;
    const std::string clear = writeShape(dir, "clear.png", 8, 8, [](int, int) -> unsigned char { return 0; });
    const PolygonInfo none = AutoPolygon::generatePolygon(clear);
    EXPECT_EQ(none.getTrianglesCount(), 0u);
    EXPECT_EQ(none.getFilename(), clear);
    EXPECT_FALSE(logs.contains("cannot be meshed"));

    // A comb of one-pixel teeth outlined without tolerance has more corners
    // than an outline is meshed with.
    const int teeth = static_cast<int>(AutoPolygon::kMaxOutlineVertices) / 2;
    const std::string comb = writeShape(dir, "comb.png", 2 * teeth, 8, [](int x, int y) -> unsigned char {
        return y >= 6 || (y >= 2 && x % 2 == 0) ? 255 : 0;
    });
    const PolygonInfo rectangle = AutoPolygon::generatePolygon(comb, Rect::ZERO, 0.0f);
    EXPECT_TRUE(logs.contains("AutoPolygon: the outline of \"" + comb + "\" cannot be meshed"));
    EXPECT_EQ(rectangle.getTrianglesCount(), 2u);
    EXPECT_EQ(rectangle.getRect(), Rect(0, 2, static_cast<float>(2 * teeth), 6));
    EXPECT_FLOAT_EQ(rectangle.getArea(), static_cast<float>(2 * teeth * 6));
    // With a tolerance the comb's outline is simple enough.
    EXPECT_LT(AutoPolygon::generatePolygon(comb).getVertCount(), 12u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
