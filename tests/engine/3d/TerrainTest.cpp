#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/Terrain.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace test {
namespace {

std::string greyPng(const TempDir& dir, const std::string& name, uint32_t width, uint32_t height,
                    const std::vector<unsigned char>& samples) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = 0;  // grey
    spec.samples = samples;
    const std::vector<unsigned char> png = encodePng(spec);
    return dir.write(name, std::string(png.begin(), png.end()));
}

class TerrainHeights : public ::testing::Test {
protected:
    void SetUp() override {
        // A single peak of full white in the middle of a black 3 x 3 map.
        Terrain::TerrainData data;
        data._heightMapSrc = greyPng(dir, "peak.png", 3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0});
        data._mapHeight = 10.0f;
        data._mapScale = 2.0f;
        data._chunkSize = Size(2, 2);
        terrain = Terrain::create(data);
        ASSERT_NE(terrain, nullptr);
        terrain->retain();
    }
    void TearDown() override {
        if (terrain) {
            terrain->release();
        }
    }
    TempDir dir;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainHeights, HeightsInterpolateBetweenPixelsInWorldSpace) {
    const struct {
        float x, z, height;
    } cases[] = {
        {0, 0, 10.0f},    // the peak, at the node's centre
        {1, 0, 5.0f},     // half way to the next pixel
        {1, 1, 2.5f},     // between four pixels
        {-2, -2, 0.0f},   // a corner pixel
        {2.5f, 0, 0.0f},  // past the edge
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(terrain->getHeight(c.x, c.z), c.height, 1e-4f) << c.x << ", " << c.z;
    }
    terrain->setPosition3D(Vec3(10, 3, 0));
    EXPECT_NEAR(terrain->getHeight(10, 0), 13.0f, 1e-4f);
    EXPECT_NEAR(terrain->getHeight(Vec2(11, 0)), 8.0f, 1e-4f);
    Vec3 normal;
    terrain->getHeight(10, 0, &normal);
    EXPECT_PRED_FORMAT3(vec3Near, normal, Vec3(0, 1, 0), 1e-4f);
}

TEST_F(TerrainHeights, TheMapAnswersItsSizeHeightsAndNormals) {
    EXPECT_EQ(terrain->getTerrainSize().width, 3);
    EXPECT_EQ(terrain->getTerrainSize().height, 3);
    EXPECT_FLOAT_EQ(terrain->getImageHeight(1, 1), 10.0f);
    EXPECT_FLOAT_EQ(terrain->getImageHeight(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(terrain->getMinHeight(), 0.0f);
    EXPECT_FLOAT_EQ(terrain->getMaxHeight(), 10.0f);
    EXPECT_EQ(terrain->getHeightData().size(), 9u);
    // West of the peak the ground rises eastwards: the normal leans west.
    const Vec3 west = terrain->getNormal(0, 1);
    EXPECT_LT(west.x, 0.0f);
    EXPECT_NEAR(west.z, 0.0f, 1e-6f);
    EXPECT_PRED_FORMAT3(vec2Near, terrain->convertToTerrainSpace(Vec2(2, -2)), Vec2(2, 0), 1e-5f);
    // 2 x 2 chunks over 2 x 2 cells of quads: one chunk.
    EXPECT_EQ(terrain->getChunkCount(), 1);
}

TEST(Terrain, OutOfBoundsDescriptionsGiveNoTerrain) {
    TempDir dir;
    LogCapture logs;
    const std::string small = greyPng(dir, "small.png", 4, 4, std::vector<unsigned char>(16, 128));
    const std::string dot = greyPng(dir, "dot.png", 1, 1, {7});
    const struct {
        const char* name;
        std::string heightMap;
        Size chunk;
        float scale;
        const char* line;
    } cases[] = {
        {"no height map", "", Size(32, 32), 0.1f, "no height map"},
        {"missing height map", dir.path() + "none.png", Size(32, 32), 0.1f, "cannot be read"},
        {"one pixel", dot, Size(32, 32), 0.1f, "is refused"},
        {"chunk of 0", small, Size(0, 32), 0.1f, "chunk size"},
        {"chunk of 257", small, Size(32, 257), 0.1f, "chunk size"},
        {"fractional chunk", small, Size(1.5f, 2), 0.1f, "chunk size"},
        {"zero scale", small, Size(32, 32), 0.0f, "map scale"},
    };
    for (const auto& c : cases) {
        logs.clear();
        Terrain::TerrainData data;
        data._heightMapSrc = c.heightMap;
        data._chunkSize = c.chunk;
        data._mapScale = c.scale;
        EXPECT_EQ(Terrain::create(data), nullptr) << c.name;
        EXPECT_TRUE(logs.contains(c.line)) << c.name;
    }
    Terrain::TerrainData fine;
    fine._heightMapSrc = small;
    Terrain* terrain = Terrain::create(fine);
    ASSERT_NE(terrain, nullptr);
    EXPECT_NEAR(terrain->getHeight(0, 0), 128.0f / 255.0f * 2.0f, 1e-5f);
}

TEST(Terrain, DetailMapsPastTheFourSlotsAreRefused) {
    TempDir dir;
    LogCapture logs;
    Terrain::TerrainData data;
    data._heightMapSrc = greyPng(dir, "flat.png", 2, 2, {0, 0, 0, 0});
    Terrain* terrain = Terrain::create(data);
    ASSERT_NE(terrain, nullptr);
    terrain->setDetailMap(4, Terrain::DetailMap("x.png"));
    EXPECT_TRUE(logs.contains("detail map 4 is refused"));
    EXPECT_EQ(terrain->getTerrainData()._detailMaps[3]._detailMapSrc, "");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
