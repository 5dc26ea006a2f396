#include "engine/2d/AutoPolygon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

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

TEST(AutoPolygonTest, TracesTheRectangleAroundOpaquePixels) {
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

    PolygonInfo info = AutoPolygon::generatePolygon(path);
    EXPECT_EQ(info.getFilename(), path);
    EXPECT_EQ(info.getRect(), Rect(2, 1, 2, 2));
    EXPECT_EQ(info.getTrianglesCount(), 2u);
    EXPECT_FLOAT_EQ(info.getArea(), 4.0f);
    EXPECT_FLOAT_EQ(info.getTriangles().verts[0].texCoords.u, 0.5f);

    EXPECT_EQ(AutoPolygon(path).getOpaqueRect(Rect(0, 0, 2, 4)), Rect::ZERO);
}

TEST(AutoPolygonTest, AMissingImageTracesAsEmpty) {
    LogCapture logs;
    PolygonInfo info = AutoPolygon::generatePolygon("/nowhere/none.png");
    EXPECT_EQ(info.getTrianglesCount(), 0u);
    EXPECT_TRUE(logs.contains("AutoPolygon: \"/nowhere/none.png\" is no image to trace"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
