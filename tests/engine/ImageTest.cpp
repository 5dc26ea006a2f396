#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

using Bytes = std::vector<unsigned char>;
using test::encodeJpeg;
using test::encodePng;
using test::LogCapture;
using test::PngSpec;

PngSpec pngSpec(uint32_t width, uint32_t height, int colorType, int bitDepth, Bytes samples) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    spec.samples = std::move(samples);
    return spec;
}

Bytes pixelsOf(const Image& image) { return Bytes(image.getData(), image.getData() + image.getDataLen()); }

// A smooth RGB picture: JPEG keeps such content close to the original.
Bytes gradient(int width, int height) {
    Bytes rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgb.push_back(static_cast<unsigned char>(x * 255 / (width - 1)));
            rgb.push_back(static_cast<unsigned char>(y * 255 / (height - 1)));
            rgb.push_back(128);
        }
    }
    return rgb;
}

// Baseline JPEG with its chroma subsampling stays this close on a smooth
// picture; a swapped or shifted channel is far off.
constexpr int kJpegTolerance = 12;

int largestDifference(const Bytes& a, const Bytes& b) {
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

// Straight colours with an opaque, a half and a fully transparent pixel.
const Bytes kStraightRgba = {200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 0, 255, 255, 255, 128};
const Bytes kPremultipliedRgba = {200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0, 128, 128, 128, 128};

Bytes straightRgbaPng() { return encodePng(pngSpec(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, kStraightRgba)); }

// The premultiply switch is process-wide: every test starts with it off, so
// expected pixels are the file's own, and leaves it at its default (on).
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { Image::setPNGPremultipliedAlphaEnabled(false); }
    void TearDown() override { Image::setPNGPremultipliedAlphaEnabled(true); }

    bool load(const Bytes& bytes) { return _image.initWithImageData(bytes.data(), ssize_t(bytes.size())); }

    Image _image;
    LogCapture _log;
};

struct PngCase {
    const char* name;
    PngSpec spec;
    PixelFormat format;
    Bytes pixels;
};

PngSpec withPalette(PngSpec spec, Bytes palette, Bytes alpha) {
    spec.palette = std::move(palette);
    spec.paletteAlpha = std::move(alpha);
    return spec;
}

PngSpec withTransparentColor(PngSpec spec, std::vector<uint16_t> color) {
    spec.transparentColor = std::move(color);
    return spec;
}

PngSpec interlaced(PngSpec spec) {
    spec.interlaced = true;
    return spec;
}

const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255};

std::vector<PngCase> pngCases() {
    return {
        {"rgba8", pngSpec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 250, 251, 252, 255}),
         PixelFormat::RGBA8888, {1, 2, 3, 4, 250, 251, 252, 255}},
        {"rgb8", pngSpec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}), PixelFormat::RGB888,
         {1, 2, 3, 250, 251, 252}},
        {"gray8", pngSpec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}), PixelFormat::RGB888, {0, 0, 0, 200, 200, 200}},
        {"gray1", pngSpec(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}), PixelFormat::RGB888,
         {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"grayAlpha8", pngSpec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 50}), PixelFormat::RGBA8888,
         {100, 100, 100, 50}},
        {"grayTransparent", withTransparentColor(pngSpec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}), {7}),
         PixelFormat::RGBA8888, {7, 7, 7, 0, 200, 200, 200, 255}},
        {"rgbTransparent", withTransparentColor(pngSpec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {4, 5, 6}),
         PixelFormat::RGBA8888, {1, 2, 3, 255, 4, 5, 6, 0}},
        // Fewer tRNS entries than palette entries: the rest are opaque.
        {"palette8Transparent", withPalette(pngSpec(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}), kPalette, {128, 0}),
         PixelFormat::RGBA8888, {255, 0, 0, 128, 0, 255, 0, 0, 0, 0, 255, 255}},
        {"palette4", withPalette(pngSpec(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x21, 0x00}), kPalette, {}),
         PixelFormat::RGB888, {0, 0, 255, 0, 255, 0, 255, 0, 0}},
        // 16-bit samples are rounded to the nearest 8-bit value, not cut.
        {"rgb16", pngSpec(1, 1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0xFF, 0x00, 0x00, 0x12, 0xFF}), PixelFormat::RGB888,
         {255, 0, 0x13}},
        {"rgba16", pngSpec(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x80, 0x80, 0, 0, 0xFF, 0xFF, 0x12, 0xFF}),
         PixelFormat::RGBA8888, {0x80, 0, 255, 0x13}},
        {"gray16", pngSpec(1, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0xFF}), PixelFormat::RGB888, {0x13, 0x13, 0x13}},
        {"interlaced", interlaced(pngSpec(3, 3, PNG_COLOR_TYPE_GRAY, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8})),
         PixelFormat::RGB888, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8}},
    };
}

TEST_F(ImageTest, DecodesEveryPngColourTypeToEightBitRgbOrRgba) {
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(encodePng(c.spec)));
        bool alpha = c.format == PixelFormat::RGBA8888;
        EXPECT_EQ(_image.getFileType(), Image::Format::PNG);
        EXPECT_EQ(_image.getRenderFormat(), c.format);
        EXPECT_EQ(_image.getWidth(), int(c.spec.width));
        EXPECT_EQ(_image.getHeight(), int(c.spec.height));
        EXPECT_EQ(pixelsOf(_image), c.pixels);
        EXPECT_EQ(_image.hasAlpha(), alpha);
        EXPECT_EQ(_image.getBitPerPixel(), alpha ? 32 : 24);
        EXPECT_FALSE(_image.isCompressed());
        EXPECT_EQ(_image.getNumberOfMipmaps(), 1);
        EXPECT_FALSE(_image.hasPremultipliedAlpha());
    }
}

TEST_F(ImageTest, PremultipliesPngAlphaOnlyWhenEnabled) {
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(load(straightRgbaPng()));
    EXPECT_EQ(pixelsOf(_image), kPremultipliedRgba);
    EXPECT_TRUE(_image.hasPremultipliedAlpha());

    Image::setPNGPremultipliedAlphaEnabled(false);
    ASSERT_TRUE(load(straightRgbaPng()));
    EXPECT_EQ(pixelsOf(_image), kStraightRgba);
    EXPECT_FALSE(_image.hasPremultipliedAlpha());
}

TEST_F(ImageTest, OpaquePngIsNeverPremultiplied) {
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(load(encodePng(pngSpec(1, 1, PNG_COLOR_TYPE_RGB, 8, {9, 8, 7}))));
    EXPECT_FALSE(_image.hasPremultipliedAlpha());
    EXPECT_EQ(pixelsOf(_image), (Bytes{9, 8, 7}));
}

TEST_F(ImageTest, DecodesJpegToRgbCloseToWhatWasEncoded) {
    Bytes rgb = gradient(16, 16);
    ASSERT_TRUE(load(encodeJpeg(rgb, 16, 16, 3, 95)));
    EXPECT_EQ(_image.getFileType(), Image::Format::JPG);
    EXPECT_EQ(_image.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(_image.getWidth(), 16);
    EXPECT_EQ(_image.getHeight(), 16);
    EXPECT_FALSE(_image.hasAlpha());
    EXPECT_FALSE(_image.isCompressed());
    EXPECT_EQ(_image.getBitPerPixel(), 24);
    EXPECT_LE(largestDifference(pixelsOf(_image), rgb), kJpegTolerance);
}

TEST_F(ImageTest, DecodesGreyJpegToRgb) {
    Bytes grey(64, 90);
    ASSERT_TRUE(load(encodeJpeg(grey, 8, 8, 1, 95)));
    EXPECT_EQ(_image.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_LE(largestDifference(pixelsOf(_image), Bytes(64 * 3, 90)), 2);
}

TEST_F(ImageTest, DetectsFormatsBySignature) {
    Bytes pvr2(52, 0);
    std::copy_n("PVR!", 4, pvr2.begin() + 44);
    Bytes tga(18 + 26, 0);
    const char footer[] = "TRUEVISION-XFILE.";
    std::copy_n(footer, sizeof footer, tga.end() - sizeof footer);
    struct {
        Bytes bytes;
        Image::Format format;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Image::Format::PNG},
        {{0xFF, 0xD8, 0xFF, 0xE0}, Image::Format::JPG},
        {{'I', 'I', '*', 0}, Image::Format::TIFF},
        {{'M', 'M', 0, '*'}, Image::Format::TIFF},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, Image::Format::WEBP},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, Image::Format::UNKNOWN},
        {{'P', 'V', 'R', 3}, Image::Format::PVR},
        {pvr2, Image::Format::PVR},
        {{'P', 'K', 'M', ' ', '1', '0'}, Image::Format::ETC},
        {{'D', 'D', 'S', ' '}, Image::Format::S3TC},
        {{0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'}, Image::Format::ATITC},
        {tga, Image::Format::TGA},
        {{0x89, 'P', 'N'}, Image::Format::UNKNOWN},
        {{}, Image::Format::UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Image::detectFormat(c.bytes.data(), ssize_t(c.bytes.size())), c.format);
    }
    EXPECT_EQ(Image::detectFormat(nullptr, 8), Image::Format::UNKNOWN);
}

TEST_F(ImageTest, RefusesRecognisedFormatsItCannotDecode) {
    struct {
        Bytes bytes;
        const char* name;
    } cases[] = {
        {{'D', 'D', 'S', ' ', 0, 0, 0, 0}, "S3TC"},
        {{'P', 'V', 'R', 3, 0, 0, 0, 0}, "PVR"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, "WebP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _log.clear();
        EXPECT_FALSE(load(c.bytes));
        EXPECT_TRUE(_log.contains(std::string(c.name) + " images are not supported"));
    }
}

// Every cut of a valid file, down to nothing, fails with a log line.
TEST_F(ImageTest, TruncatedPngAndJpegFailWithALogLine) {
    Bytes files[] = {straightRgbaPng(), encodeJpeg(gradient(16, 16), 16, 16, 3, 90)};
    for (const Bytes& file : files) {
        for (size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            _log.clear();
            Bytes cut(file.begin(), file.begin() + ssize_t(length));
            EXPECT_FALSE(load(cut));
            EXPECT_EQ(_log.lines().size(), 1u);
            EXPECT_EQ(_image.getData(), nullptr);
        }
        EXPECT_TRUE(load(file));
    }
}

TEST_F(ImageTest, RandomBytesFailWithALogLine) {
    std::mt19937 random(20240611);
    const Bytes prefixes[] = {{}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {0xFF, 0xD8}, {0xFF, 0xD8, 0xFF}};
    for (int round = 0; round < 400; ++round) {
        Bytes bytes = prefixes[round % 4];
        size_t extra = random() % 600;
        for (size_t i = 0; i < extra; ++i) {
            bytes.push_back(static_cast<unsigned char>(random()));
        }
        SCOPED_TRACE(round);
        _log.clear();
        EXPECT_FALSE(load(bytes));
        EXPECT_FALSE(_log.lines().empty());
    }
}

// A flipped byte breaks a PNG checksum; a JPEG has none and may decode to
// something, but neither may crash or report a size it does not hold.
TEST_F(ImageTest, CorruptedFilesNeverCrash) {
    Bytes png = straightRgbaPng();
    Bytes jpeg = encodeJpeg(gradient(16, 16), 16, 16, 3, 90);
    for (size_t i = 0; i < png.size(); ++i) {
        Bytes broken = png;
        broken[i] ^= 0x5A;
        EXPECT_FALSE(load(broken)) << "byte " << i;
    }
    for (size_t i = 0; i < jpeg.size(); ++i) {
        Bytes broken = jpeg;
        broken[i] ^= 0x5A;
        if (load(broken)) {
            EXPECT_EQ(_image.getDataLen(), ssize_t(_image.getWidth()) * _image.getHeight() * 3);
        }
    }
}

TEST_F(ImageTest, RefusesPngClaimingTooManyPixels) {
    struct {
        uint32_t width;
        uint32_t height;
        const char* reason;
    } cases[] = {
        {100000, 100000, "100000 x 100000 pixels exceed the image size limit"},
        {16385, 1, "16385 x 1 pixels exceed the image size limit"},
        // Within the side limit, but a handful of bytes cannot inflate to it.
        {16384, 16384, "cannot come from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        _log.clear();
        EXPECT_FALSE(load(test::encodePngClaiming(c.width, c.height)));
        EXPECT_TRUE(_log.contains(c.reason)) << testing::PrintToString(_log.lines());
    }
}

// Rewrites the size in a JPEG's frame header, leaving the rest as it was.
Bytes jpegClaiming(uint16_t width, uint16_t height) {
    Bytes jpeg = encodeJpeg(gradient(8, 8), 8, 8, 3, 90);
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    }
    return jpeg;
}

TEST_F(ImageTest, RefusesJpegClaimingTooManyPixels) {
    // Over the side limit; within it but over the byte cap.
    const std::pair<uint16_t, uint16_t> sizes[] = {{20000, 20000}, {16000, 16000}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(width);
        _log.clear();
        EXPECT_FALSE(load(jpegClaiming(width, height)));
        EXPECT_TRUE(_log.contains("exceed the image size limit")) << testing::PrintToString(_log.lines());
    }
}

TEST_F(ImageTest, FailedInitLeavesTheImageEmpty) {
    ASSERT_TRUE(load(straightRgbaPng()));
    EXPECT_FALSE(load({1, 2, 3}));
    EXPECT_EQ(_image.getData(), nullptr);
    EXPECT_EQ(_image.getDataLen(), 0);
    EXPECT_EQ(_image.getWidth(), 0);
    EXPECT_EQ(_image.getHeight(), 0);
    EXPECT_EQ(_image.getFileType(), Image::Format::UNKNOWN);
    EXPECT_EQ(_image.getRenderFormat(), PixelFormat::NONE);
    EXPECT_EQ(_image.getBitPerPixel(), 0);
    EXPECT_EQ(_image.getNumberOfMipmaps(), 0);
    EXPECT_FALSE(_image.hasAlpha());
    EXPECT_FALSE(_image.hasPremultipliedAlpha());
}

TEST_F(ImageTest, RawDataIsTakenAsRgba8888) {
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99};
    ASSERT_TRUE(_image.initWithRawData(pixels.data(), ssize_t(pixels.size()), 2, 2, 8, true));
    EXPECT_EQ(_image.getFileType(), Image::Format::RAW_DATA);
    EXPECT_EQ(_image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(pixelsOf(_image), Bytes(pixels.begin(), pixels.begin() + 16));
    EXPECT_TRUE(_image.hasPremultipliedAlpha());
    ASSERT_TRUE(_image.initWithRawData(pixels.data(), 16, 2, 2, 8, false));
    EXPECT_FALSE(_image.hasPremultipliedAlpha());
}

TEST_F(ImageTest, RefusesRawDataThatDoesNotFit) {
    const Bytes pixels(16, 0);
    struct {
        ssize_t length;
        int width;
        int height;
        int bits;
    } cases[] = {{15, 2, 2, 8}, {16, 2, 2, 16}, {16, 0, 2, 8}, {16, -2, -2, 8}, {16, 20000, 1, 8}, {-1, 1, 1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.width << "x" << c.height << "@" << c.bits);
        _log.clear();
        EXPECT_FALSE(_image.initWithRawData(pixels.data(), c.length, c.width, c.height, c.bits));
        EXPECT_EQ(_log.lines().size(), 1u);
        EXPECT_EQ(_image.getData(), nullptr);
    }
}

class ImageFileTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "image-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
        ImageTest::TearDown();
    }
    std::string path(const char* name) const { return (_dir / name).string(); }

    bool reload(const std::string& file) {
        Image reloaded;
        bool ok = reloaded.initWithImageFile(file);
        _reloadedPixels = pixelsOf(reloaded);
        _reloadedFormat = reloaded.getRenderFormat();
        _reloadedType = reloaded.getFileType();
        return ok;
    }

    std::filesystem::path _dir;
    Bytes _reloadedPixels;
    PixelFormat _reloadedFormat = PixelFormat::NONE;
    Image::Format _reloadedType = Image::Format::UNKNOWN;
};

TEST_F(ImageFileTest, LoadsAFileAndRemembersItsPath) {
    Bytes png = straightRgbaPng();
    std::string file = path("sprite.png");
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);

    ASSERT_TRUE(_image.initWithImageFile(file));
    EXPECT_EQ(_image.getFilePath(), file);
    EXPECT_EQ(pixelsOf(_image), kStraightRgba);

    EXPECT_FALSE(_image.initWithImageFile(path("missing.png")));
    EXPECT_TRUE(_log.contains("missing.png"));
    EXPECT_EQ(_image.getFilePath(), "");
}

TEST_F(ImageFileTest, SavedPngReloadsIdentically) {
    for (bool premultiply : {false, true}) {
        SCOPED_TRACE(premultiply);
        Image::setPNGPremultipliedAlphaEnabled(premultiply);
        ASSERT_TRUE(load(straightRgbaPng()));
        ASSERT_TRUE(_image.saveToFile(path("out.png"), false));
        ASSERT_TRUE(reload(path("out.png")));
        EXPECT_EQ(_reloadedFormat, PixelFormat::RGBA8888);
        EXPECT_EQ(_reloadedPixels, pixelsOf(_image));
    }
}

// Dropping alpha keeps the straight colour, whatever the image held.
TEST_F(ImageFileTest, SavesRgbaAsRgbWhenAsked) {
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(load(straightRgbaPng()));
    ASSERT_TRUE(_image.saveToFile(path("flat.png")));
    ASSERT_TRUE(reload(path("flat.png")));
    EXPECT_EQ(_reloadedFormat, PixelFormat::RGB888);
    Bytes expected = {200, 100, 50, 200, 100, 50, 0, 0, 0, 255, 255, 255};
    EXPECT_LE(largestDifference(_reloadedPixels, expected), 1);
}

TEST_F(ImageFileTest, ChoosesTheFileFormatByExtensionInAnyCase) {
    ASSERT_TRUE(load(encodePng(pngSpec(16, 16, PNG_COLOR_TYPE_RGB, 8, gradient(16, 16)))));
    struct {
        const char* name;
        Image::Format type;
    } cases[] = {{"a.png", Image::Format::PNG}, {"b.PNG", Image::Format::PNG}, {"c.jpg", Image::Format::JPG},
                 {"d.JPG", Image::Format::JPG}, {"e.Jpeg", Image::Format::JPG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(_image.saveToFile(path(c.name)));
        ASSERT_TRUE(reload(path(c.name)));
        EXPECT_EQ(_reloadedType, c.type);
        EXPECT_LE(largestDifference(_reloadedPixels, pixelsOf(_image)), c.type == Image::Format::PNG ? 0 : kJpegTolerance);
    }
}

TEST_F(ImageFileTest, RefusesToSaveWhatItCannotWrite) {
    ASSERT_TRUE(load(straightRgbaPng()));
    EXPECT_FALSE(_image.saveToFile(path("a.bmp")));
    EXPECT_FALSE(_image.saveToFile(path("png")));
    EXPECT_FALSE(_image.saveToFile(path("no-such-dir/a.png")));
    EXPECT_EQ(_log.lines().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(path("a.bmp")));

    Image empty;
    EXPECT_FALSE(empty.saveToFile(path("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
}

TEST(PixelFormatInfo, DescribesBitsAlphaAndCompression) {
    struct {
        PixelFormat format;
        int bits;
        bool compressed;
        bool alpha;
    } cases[] = {
        {PixelFormat::RGBA8888, 32, false, true}, {PixelFormat::RGB888, 24, false, false},
        {PixelFormat::RGB565, 16, false, false},  {PixelFormat::AI88, 16, false, true},
        {PixelFormat::A8, 8, false, true},        {PixelFormat::PVRTC2A, 2, true, true},
        {PixelFormat::ETC, 4, true, false},       {PixelFormat::S3TC_DXT5, 8, true, true},
        {PixelFormat::NONE, 0, false, false},     {PixelFormat::AUTO, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        PixelFormatInfo info = getPixelFormatInfo(c.format);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        EXPECT_EQ(info.compressed, c.compressed);
        EXPECT_EQ(info.alpha, c.alpha);
    }
}

}  // namespace
}  // namespace duroz2d
