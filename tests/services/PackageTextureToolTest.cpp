#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/renderer/Texture2D.h"
#include "services/PackageTextureFormat.h"
#include "services/PackageTextureReader.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ToolProcess.h"
#include "tools/packwriter/PackageTextureWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

struct ConversionCase {
    uint8_t type;
    std::vector<uint8_t> expected;
};

TEST(PackageTexturePixelsTest, ChannelsAreNarrowedIntoEachLayout) {
    // One pixel: red 0xFF, green 0x84, blue 0x10, alpha 0x40.
    const uint8_t rgba[] = {0xFF, 0x84, 0x10, 0x40};
    const ConversionCase cases[] = {
        {kTextureTypeRGB888, {0xFF, 0x84, 0x10}},
        {kTextureTypeRGBA8888, {0xFF, 0x84, 0x10, 0x40}},
        // 11111 100001 00010 = 0xFC22
        {kTextureTypeRGB565, {0x22, 0xFC}},
        // 11111 10000 00010 0 = 0xFC04
        {kTextureTypeRGB5A1, {0x04, 0xFC}},
        // f 8 1 4 = 0xF814
        {kTextureTypeRGBA4444, {0x14, 0xF8}},
        {kTextureTypeA8, {0x40}},
    };
    for (const ConversionCase& c : cases) {
        std::string out;
        ASSERT_TRUE(convertPixelsForPackageTexture(rgba, 1, true, c.type, &out)) << int(c.type);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), c.expected) << int(c.type);
    }
    std::string out = "kept";
    EXPECT_FALSE(convertPixelsForPackageTexture(rgba, 1, true, kTextureTypeDXT1, &out));
    EXPECT_FALSE(convertPixelsForPackageTexture(rgba, 1, true, 7, &out));
    EXPECT_EQ(out, "kept");
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(convertPixelsForPackageTexture(rgb, 2, false, kTextureTypeRGBA8888, &out));
    EXPECT_EQ(out, std::string("\x01\x02\x03\xFF\x04\x05\x06\xFF", 8));
}

class PackageTextureTool : public ::testing::Test {
protected:
    static int run(const std::string& arguments) { return test::runToolWords(DUROZ_PACK_TEXTURE_TOOL, arguments); }

    // A 4 x 2 RGBA PNG of opaque pixels.
    std::string writePng() {
        test::PngSpec spec;
        spec.width = 4;
        spec.height = 2;
        spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        for (int i = 0; i < 8; ++i) {
            spec.samples.insert(spec.samples.end(), {static_cast<unsigned char>(i * 30), 0x40, 0x80, 0xFF});
        }
        std::vector<unsigned char> png = test::encodePng(spec);
        return dir.write("in.png", std::string(png.begin(), png.end()));
    }

    test::TempDir dir;
};

TEST_F(PackageTextureTool, WritesTexturesTheReaderReads) {
    const std::string in = writePng();
    const std::string out = dir.path() + "out.ptex";
    ASSERT_EQ(run("--type rgba4444 --level 2 --scale 20 " + in + " " + out), 0);
    std::string bytes = test::readWholeFile(out);
    PackageTextureHeader header;
    std::string problem;
    ASSERT_TRUE(readPackageTextureHeader(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         static_cast<int32_t>(bytes.size()), &header, &problem))
        << problem;
    EXPECT_EQ(header.width, 4);
    EXPECT_EQ(header.height, 2);
    EXPECT_EQ(header.type, kTextureTypeRGBA4444);
    EXPECT_EQ(header.level, 2);
    EXPECT_EQ(header.scale, 20);
    EXPECT_EQ(header.pixelLength, 16u);
    // The second pixel: red 30 >> 4 = 1, green 4, blue 8, alpha f.
    EXPECT_EQ(static_cast<uint8_t>(bytes[header.headerLength + 2]), 0x8F);
    EXPECT_EQ(static_cast<uint8_t>(bytes[header.headerLength + 3]), 0x14);

    PackageTextureReader reader;
    Texture2D* texture =
        reader.readTexture(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    texture->release();

    ASSERT_EQ(run(in + " " + out), 0);
    bytes = test::readWholeFile(out);
    ASSERT_EQ(bytes.size(), 5u + 32u) << "the short header and RGBA8888 by default";
    EXPECT_EQ(bytes[4], kTextureTypeRGBA8888);
}

TEST_F(PackageTextureTool, RefusesBadOptionsAndImages) {
    const std::string in = writePng();
    const std::string out = dir.path() + "out.ptex";
    EXPECT_EQ(run("--type dxt1 " + in + " " + out), 1);
    EXPECT_EQ(run("--level 256 " + in + " " + out), 1);
    EXPECT_EQ(run("--scale 0 " + in + " " + out), 1);
    EXPECT_EQ(run(in), 1);
    EXPECT_EQ(run(dir.write("bad.png", "not an image") + " " + out), 1);
    EXPECT_EQ(run("--help"), 0);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
