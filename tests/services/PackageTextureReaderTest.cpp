#include "services/PackageTextureReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/renderer/Texture2D.h"
#include "tests/support/LogCapture.h"
#include "tools/packwriter/PackageTextureWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

// Without a GL context the uploads are skipped, so these tests see what the
// reader makes of the bytes: the engine sizes, format, flag and alpha texture.
class PackageTextureReaderTest : public ::testing::Test {
protected:
    Texture2D* read(const std::string& bytes) {
        return reader.readTexture(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    }

    static PackageTexture texture(uint16_t width, uint16_t height, uint8_t type, unsigned int bytesPerPixel) {
        PackageTexture t;
        t.width = width;
        t.height = height;
        t.type = type;
        t.pixels.assign(size_t(width) * height * bytesPerPixel, '\x5A');
        return t;
    }

    static PackageTexture dxt1(uint16_t width, uint16_t height) {
        PackageTexture t;
        t.width = width;
        t.height = height;
        t.type = kTextureTypeDXT1;
        for (int i = 0; i < ((width + 3) / 4) * ((height + 3) / 4); ++i) {
            t.pixels += solidDXT1Block(0x07E0);
        }
        return t;
    }

    PackageTextureReader reader;
    test::LogCapture logs;
};

struct MadeCase {
    const char* label;
    PackageTexture texture;
    uint8_t readerLevel;
    int wide;
    int high;
    PixelFormat format;
    bool flag;
};

TEST_F(PackageTextureReaderTest, TexturesTakeTheirSizeFormatAndFlagFromTheHeader) {
    auto flagged = [](PackageTexture t) {
        t.engineFlag = true;
        return t;
    };
    auto scaled = [](PackageTexture t, uint16_t scale) {
        t.scale = scale;
        return t;
    };
    auto levelled = [](PackageTexture t, uint8_t level) {
        t.level = level;
        return t;
    };
    const MadeCase cases[] = {
        {"rgb888", texture(3, 2, kTextureTypeRGB888, 3), 0, 3, 2, PixelFormat::RGB888, false},
        {"rgb565", flagged(texture(3, 2, kTextureTypeRGB565, 2)), 0, 3, 2, PixelFormat::RGB565, true},
        {"rgba8888", texture(1, 1, kTextureTypeRGBA8888, 4), 0, 1, 1, PixelFormat::RGBA8888, false},
        {"rgb5a1", texture(2, 2, kTextureTypeRGB5A1, 2), 0, 2, 2, PixelFormat::RGB5A1, false},
        {"a8", texture(7, 1, kTextureTypeA8, 1), 0, 7, 1, PixelFormat::A8, false},
        {"dxt1 sets the flag", dxt1(8, 4), 0, 8, 4, PixelFormat::S3TC_DXT1, true},
        {"scale 20", scaled(texture(512, 512, kTextureTypeA8, 1), 20), 0, 1024, 1024, PixelFormat::A8, false},
        {"scale 15", scaled(texture(3, 3, kTextureTypeA8, 1), 15), 0, 4, 4, PixelFormat::A8, false},
        {"4444 level 1, reader 1: halved", levelled(texture(256, 128, kTextureTypeRGBA4444, 2), 1), 1, 256, 128,
         PixelFormat::RGBA4444, false},
        {"4444 level 1, reader 0: full", levelled(texture(256, 128, kTextureTypeRGBA4444, 2), 1), 0, 256, 128,
         PixelFormat::RGBA4444, false},
        {"5x5 halved drops a row and a column", levelled(texture(5, 5, kTextureTypeRGBA4444, 2), 2), 3, 4, 4,
         PixelFormat::RGBA4444, false},
        {"5x5 level 2, reader 1: full", levelled(texture(5, 5, kTextureTypeRGBA4444, 2), 2), 1, 5, 5,
         PixelFormat::RGBA4444, false},
        {"5x5 halved at scale 20", scaled(levelled(texture(5, 5, kTextureTypeRGBA4444, 2), 1), 20), 1, 8, 8,
         PixelFormat::RGBA4444, false},
        {"1 wide stays whole", levelled(texture(1, 4, kTextureTypeRGBA4444, 2), 1), 1, 1, 4, PixelFormat::RGBA4444,
         false},
        {"level 4 in the long header", levelled(texture(4, 4, kTextureTypeRGBA4444, 2), 4), 4, 4, 4,
         PixelFormat::RGBA4444, false},
        {"other types are never halved", levelled(texture(5, 5, kTextureTypeRGB565, 2), 1), 3, 5, 5,
         PixelFormat::RGB565, false},
    };
    for (const MadeCase& c : cases) {
        reader.setAutoScaleLevel(c.readerLevel);
        Texture2D* made = read(encodePackageTexture(c.texture));
        ASSERT_NE(made, nullptr) << c.label;
        EXPECT_EQ(made->getPixelsWide(), c.wide) << c.label;
        EXPECT_EQ(made->getPixelsHigh(), c.high) << c.label;
        EXPECT_EQ(made->getContentSize().width, float(c.wide)) << c.label;
        EXPECT_EQ(made->getContentSize().height, float(c.high)) << c.label;
        EXPECT_EQ(made->getPixelFormat(), c.format) << c.label;
        EXPECT_EQ(made->hasPremultipliedAlpha(), c.flag) << c.label;
        EXPECT_EQ(made->getAlphaTexture(), nullptr) << c.label;
        EXPECT_EQ(made->getReferenceCount(), 1u) << c.label;
        made->release();
    }
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(PackageTextureReaderTest, ADxt1TextureCarriesItsAlphaTexture) {
    PackageTexture t = dxt1(6, 6);
    t.alpha = t.pixels;
    t.scale = 20;
    Texture2D* made = read(encodePackageTexture(t));
    ASSERT_NE(made, nullptr);
    Texture2D* alpha = made->getAlphaTexture();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getPixelsWide(), 12);
    EXPECT_EQ(alpha->getPixelsHigh(), 12);
    EXPECT_EQ(alpha->getPixelFormat(), PixelFormat::S3TC_DXT1);
    EXPECT_TRUE(alpha->hasPremultipliedAlpha());
    EXPECT_EQ(alpha->getReferenceCount(), 1u) << "held by the texture alone";
    made->release();
}

TEST_F(PackageTextureReaderTest, UnknownTypesReportNoType) {
    for (int type : {0, 7, 8, 10, 15}) {
        logs.clear();
        PackageTexture t = texture(2, 2, static_cast<uint8_t>(type), 4);
        EXPECT_EQ(read(encodePackageTexture(t, TextureHeaderForm::Long)), nullptr) << type;
        EXPECT_TRUE(logs.contains("Assert failed: NoType!")) << type;
    }
}

TEST_F(PackageTextureReaderTest, AnAlphaTextureBesideAnotherTypeReportsNoTypeAndIsLeftOut) {
    PackageTexture t = texture(4, 4, kTextureTypeRGBA8888, 4);
    t.alpha = solidDXT1Block(0);
    Texture2D* made = read(encodePackageTexture(t));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(logs.contains("Assert failed: NoType!"));
    EXPECT_EQ(made->getAlphaTexture(), nullptr);
    EXPECT_EQ(made->getPixelFormat(), PixelFormat::RGBA8888);
    made->release();
}

struct BadCase {
    const char* label;
    std::string bytes;
    const char* logged;
};

TEST_F(PackageTextureReaderTest, TexturesThatDoNotFitTheirBytesGiveNoTexture) {
    auto cut = [](const std::string& s, size_t drop) { return s.substr(0, s.size() - drop); };
    PackageTexture withAlpha = dxt1(4, 4);
    withAlpha.alpha = withAlpha.pixels;
    PackageTexture shortAlpha = dxt1(8, 8);
    shortAlpha.alpha = solidDXT1Block(0);
    PackageTexture empty = texture(0, 4, kTextureTypeA8, 1);
    PackageTexture noScale = texture(4, 4, kTextureTypeA8, 1);
    noScale.scale = 0;
    const BadCase cases[] = {
        {"three bytes", std::string("\x00\x01\x00", 3), "its header needs 5 bytes, it has 3"},
        {"rgba one byte short", cut(encodePackageTexture(texture(4, 4, kTextureTypeRGBA8888, 4)), 1),
         "its 4x4 pixels of type 3 need 64 bytes, it has 63"},
        {"rgb888 no pixels", cut(encodePackageTexture(texture(2, 2, kTextureTypeRGB888, 3)), 12), "need 12 bytes"},
        {"4444 to be halved, short", cut(encodePackageTexture(texture(4, 4, kTextureTypeRGBA4444, 2)), 2),
         "need 32 bytes, it has 30"},
        {"dxt1 short of a block", cut(encodePackageTexture(dxt1(8, 4)), 1), "need 16 bytes, it has 15"},
        {"alpha length past the end", cut(encodePackageTexture(withAlpha), 9), "its alpha data needs 22 bytes, it has 21"},
        {"alpha data short of the image", encodePackageTexture(shortAlpha), "need 32 bytes, it has 8 of alpha"},
        {"no width", encodePackageTexture(empty), "it is 0x4"},
        {"scale 0", encodePackageTexture(noScale, TextureHeaderForm::Long), "at scale 0"},
    };
    for (const BadCase& c : cases) {
        logs.clear();
        EXPECT_EQ(read(c.bytes), nullptr) << c.label;
        EXPECT_TRUE(logs.contains(c.logged)) << c.label << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
    EXPECT_EQ(reader.readTexture(nullptr, 100), nullptr);
}

TEST_F(PackageTextureReaderTest, TheReaderKeepsItsLevel) {
    EXPECT_EQ(reader.getAutoScaleLevel(), 0);
    reader.setAutoScaleLevel(200);
    EXPECT_EQ(reader.getAutoScaleLevel(), 200);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
