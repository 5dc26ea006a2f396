#include "services/PackageTextureFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/packwriter/PackageTextureWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

struct HeaderCase {
    const char* label;
    std::string texture;
    uint8_t type;
    uint8_t flags;
    uint8_t level;
    uint16_t scale;
    uint32_t alphaLength;
    uint32_t headerLength;
    uint32_t pixelLength;
    bool engineFlag;
};

TEST(PackageTextureHeaderTest, BothFormsReadTheirFields) {
    const HeaderCase cases[] = {
        {"short 0x35", bytes({0, 2, 0, 1, 0x35}) + "abcd", 5, 3, 0, 10, 0, 5, 4, true},
        {"short 0xC5", bytes({0, 2, 0, 1, 0xC5}) + "abcd", 5, 0xC, 3, 10, 0, 5, 4, false},
        {"short 0x09", bytes({0, 4, 0, 4, 0x09}), 9, 0, 0, 10, 0, 5, 0, false},
        {"long", bytes({0x02, 0x00, 0x02, 0x00, 0, 3, 0x01, 7, 0, 20}) + "xyz", 3, 1, 7, 20, 0, 10, 3, true},
        {"long with alpha", bytes({0, 4, 0, 4, 0, 9, 0x10, 0, 0, 10, 0, 0, 0, 2}) + "pixelsAA", 9, 0x10, 0, 10, 2, 14,
         6, false},
        {"long, all bytes alpha", bytes({0, 1, 0, 1, 0, 9, 0x11, 0, 0, 10, 0, 0, 0, 3}) + "AAA", 9, 0x11, 0, 10, 3, 14,
         0, true},
    };
    for (const HeaderCase& c : cases) {
        PackageTextureHeader header;
        std::string problem;
        ASSERT_TRUE(readPackageTextureHeader(bytesOf(c.texture), static_cast<int32_t>(c.texture.size()), &header,
                                             &problem))
            << c.label << ": " << problem;
        EXPECT_EQ(header.type, c.type) << c.label;
        EXPECT_EQ(header.flags, c.flags) << c.label;
        EXPECT_EQ(header.level, c.level) << c.label;
        EXPECT_EQ(header.scale, c.scale) << c.label;
        EXPECT_EQ(header.alphaLength, c.alphaLength) << c.label;
        EXPECT_EQ(header.headerLength, c.headerLength) << c.label;
        EXPECT_EQ(header.pixelLength, c.pixelLength) << c.label;
        EXPECT_EQ(header.engineFlag(), c.engineFlag) << c.label;
    }
    PackageTextureHeader header;
    std::string problem;
    std::string big = bytes({0xFF, 0xFE, 0x01, 0x02, 0x01});
    ASSERT_TRUE(readPackageTextureHeader(bytesOf(big), 5, &header, &problem));
    EXPECT_EQ(header.width, 0xFFFE);
    EXPECT_EQ(header.height, 0x0102);
}

struct RefusedHeader {
    const char* label;
    std::string texture;
    int32_t length;  // -1: the texture's own length
    const char* reason;
};

TEST(PackageTextureHeaderTest, HeadersAndAlphaLengthsThatDoNotFitAreRefused) {
    const RefusedHeader cases[] = {
        {"empty", "", -1, "header needs 5 bytes, it has 0"},
        {"negative length", bytes({0, 1, 0, 1, 3}), -5, "header needs 5 bytes, it has -5"},
        {"four bytes", bytes({0, 1, 0, 1}), -1, "header needs 5 bytes"},
        {"long cut at 9", bytes({0, 1, 0, 1, 0, 3, 0, 0, 0}), -1, "header needs 10 bytes, it has 9"},
        {"alpha header cut", bytes({0, 1, 0, 1, 0, 9, 0x10, 0, 0, 10, 0, 0}), -1, "header needs 14 bytes, it has 12"},
        {"alpha past the end", bytes({0, 1, 0, 1, 0, 9, 0x10, 0, 0, 10, 0, 0, 0, 9}) + "12345678", -1,
         "alpha data needs 23 bytes, it has 22"},
        {"alpha length beyond 2^31", bytes({0, 1, 0, 1, 0, 9, 0x10, 0, 0, 10, 0x80, 0, 0, 0}), -1, "alpha data"},
        {"length shorter than the bytes", bytes({0, 1, 0, 1, 0, 3, 0, 0, 0, 10}), 6, "header needs 10 bytes, it has 6"},
    };
    for (const RefusedHeader& c : cases) {
        PackageTextureHeader header;
        std::string problem;
        int32_t length = c.length == -1 ? static_cast<int32_t>(c.texture.size()) : c.length;
        EXPECT_FALSE(readPackageTextureHeader(bytesOf(c.texture), length, &header, &problem)) << c.label;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.label << ": " << problem;
    }
    std::string problem;
    PackageTextureHeader header;
    EXPECT_FALSE(readPackageTextureHeader(nullptr, 20, &header, &problem));
}

struct LayoutCase {
    uint8_t type;
    PixelFormat format;
    unsigned int bytes;
    bool compressed;
};

TEST(PackageTextureLayoutTest, EveryPixelTypeHasItsEngineFormat) {
    const LayoutCase cases[] = {
        {1, PixelFormat::RGB888, 3, false},   {2, PixelFormat::RGB565, 2, false},   {3, PixelFormat::RGBA8888, 4, false},
        {4, PixelFormat::RGB5A1, 2, false},   {5, PixelFormat::RGBA4444, 2, false}, {6, PixelFormat::A8, 1, false},
        {9, PixelFormat::S3TC_DXT1, 8, true},
    };
    for (const LayoutCase& c : cases) {
        PackageTextureLayout layout;
        ASSERT_TRUE(packageTextureLayout(c.type, &layout)) << int(c.type);
        EXPECT_EQ(layout.pixelFormat, c.format) << int(c.type);
        EXPECT_EQ(layout.bytes, c.bytes) << int(c.type);
        EXPECT_EQ(layout.compressed, c.compressed) << int(c.type);
    }
    for (int type : {0, 7, 8, 10, 15, 255}) {
        PackageTextureLayout layout;
        EXPECT_FALSE(packageTextureLayout(static_cast<uint8_t>(type), &layout)) << type;
    }
    PackageTextureLayout dxt1;
    packageTextureLayout(kTextureTypeDXT1, &dxt1);
    EXPECT_EQ(packageTextureImageBytes(dxt1, 5, 4), 16u) << "blocks round up";
    EXPECT_EQ(packageTextureImageBytes(dxt1, 1, 1), 8u);
    PackageTextureLayout rgb;
    packageTextureLayout(kTextureTypeRGB888, &rgb);
    EXPECT_EQ(packageTextureImageBytes(rgb, 65535, 65535), uint64_t(65535) * 65535 * 3);
}

TEST(PackageTextureHalvingTest, TheTextureLevelMustBeReachedByTheReaders) {
    EXPECT_FALSE(shouldHalveTexture(0, 0));
    EXPECT_FALSE(shouldHalveTexture(0, 3));
    EXPECT_FALSE(shouldHalveTexture(2, 1));
    EXPECT_TRUE(shouldHalveTexture(1, 1));
    EXPECT_TRUE(shouldHalveTexture(1, 255));
    EXPECT_TRUE(shouldHalveTexture(3, 3));
}

// A 4444 pixel as its two bytes: first byte low and high field, second likewise.
std::string pixel4444(int a, int b, int c, int d) { return bytes({a | b << 4, c | d << 4}); }

TEST(PackageTextureHalvingTest, EachFieldIsTheFlooredMeanOfItsFourSources) {
    // 2 x 2: one output pixel. Fields: 15,15,15,14 -> 14; 0,1,2,3 -> 1; 8,8,8,8 -> 8; 15,0,0,0 -> 3.
    std::string source = pixel4444(15, 0, 8, 15) + pixel4444(15, 1, 8, 0) + pixel4444(15, 2, 8, 0) +
                         pixel4444(14, 3, 8, 0);
    uint8_t out[2] = {0, 0};
    halveRGBA4444(bytesOf(source), 2, 2, out);
    EXPECT_EQ(out[0], 14 | 1 << 4);
    EXPECT_EQ(out[1], 8 | 3 << 4);
}

TEST(PackageTextureHalvingTest, AnOddLastColumnAndRowAreDropped) {
    // 5 x 5, each pixel's first byte its x, second byte its y (both fields).
    const uint32_t w = 5;
    const uint32_t h = 5;
    std::string source;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            source += pixel4444(int(x), int(x), int(y), int(y));
        }
    }
    std::vector<uint8_t> out(2 * 2 * 2, 0xEE);
    halveRGBA4444(bytesOf(source), w, h, out.data());
    // Output (x, y) averages x in {2x, 2x+1} and y in {2y, 2y+1}: floor of 2x + 0.5 = 2x.
    const uint8_t expected[] = {0x00, 0x00, 0x22, 0x00, 0x00, 0x22, 0x22, 0x22};
    for (size_t i = 0; i < sizeof expected; ++i) {
        EXPECT_EQ(out[i], expected[i]) << i;
    }
}

TEST(PackageTextureWriterTest, TheWriterChoosesTheShortHeaderWhenItHoldsTheTexture) {
    PackageTexture texture;
    texture.width = 3;
    texture.height = 2;
    texture.type = kTextureTypeRGBA4444;
    texture.engineFlag = true;
    texture.level = 3;
    texture.pixels = std::string(12, 'p');
    std::string shortForm = encodePackageTexture(texture);
    EXPECT_EQ(shortForm.size(), 5u + 12u);
    EXPECT_EQ(static_cast<uint8_t>(shortForm[4]), 0xD5);

    texture.level = 4;
    EXPECT_FALSE(fitsShortTextureHeader(texture));
    texture.level = 3;
    texture.alpha = solidDXT1Block(0xF800);
    std::string longForm = encodePackageTexture(texture);
    EXPECT_EQ(longForm.size(), 14u + 12u + 8u);

    for (const std::string& encoded : {shortForm, longForm, encodePackageTexture(texture, TextureHeaderForm::Long)}) {
        PackageTextureHeader header;
        std::string problem;
        ASSERT_TRUE(readPackageTextureHeader(bytesOf(encoded), static_cast<int32_t>(encoded.size()), &header,
                                             &problem))
            << problem;
        EXPECT_EQ(header.width, 3);
        EXPECT_EQ(header.height, 2);
        EXPECT_EQ(header.type, kTextureTypeRGBA4444);
        EXPECT_EQ(header.level, 3);
        EXPECT_TRUE(header.engineFlag());
        EXPECT_EQ(header.pixelLength, 12u);
    }
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
