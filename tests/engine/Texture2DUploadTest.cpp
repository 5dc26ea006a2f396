#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/OffscreenGLContext.h"

namespace duroz2d {
namespace test {
namespace {

// Two pixels whose channels differ in every bit the packed formats keep.
const std::vector<unsigned char> kPixels = {200, 100, 50, 255, 16, 32, 64, 128};

// Uploads into a real GL context on the X display (Xvfb in the test run);
// skipped where there is none.
class Texture2DUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context.available()) {
            GTEST_SKIP() << "no GL context on this display";
        }
        ASSERT_TRUE(GL::isContextCurrent());
        ASSERT_TRUE(rgba.initWithRawData(kPixels.data(), static_cast<ssize_t>(kPixels.size()), 2, 1, 8));
    }

    // Level 0 of the texture as GL hands it back in the given layout.
    static std::vector<uint8_t> readBack(const Texture2D& texture, GLenum format, GLenum type, size_t bytes) {
        glBindTexture(GL_TEXTURE_2D, texture.getName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> pixels(bytes + 16, 0xee);
        glGetTexImage(GL_TEXTURE_2D, 0, format, type, pixels.data());
        pixels.resize(bytes);
        return pixels;
    }

    static std::vector<uint16_t> readBack16(const Texture2D& texture, GLenum format, GLenum type) {
        std::vector<uint8_t> bytes = readBack(texture, format, type, 4);
        std::vector<uint16_t> words(2);
        std::memcpy(words.data(), bytes.data(), 4);
        return words;
    }

    static GLint texParameter(const Texture2D& texture, GLenum name) {
        glBindTexture(GL_TEXTURE_2D, texture.getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    OffscreenGLContext context;
    Image rgba;
};

TEST_F(Texture2DUploadTest, AnRgbaImageUploadsAsItIs) {
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&rgba, PixelFormat::RGBA8888));
    ASSERT_NE(texture.getName(), 0u);
    EXPECT_EQ(readBack(texture, GL_RGBA, GL_UNSIGNED_BYTE, 8), kPixels);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
}

TEST_F(Texture2DUploadTest, ByteFormatsKeepTheirChannels) {
    struct Case {
        PixelFormat format;
        GLenum glFormat;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {PixelFormat::RGB888, GL_RGB, {200, 100, 50, 16, 32, 64}},
        {PixelFormat::A8, GL_ALPHA, {255, 128}},
        // Rec. 601 luma: 0.299 R + 0.587 G + 0.114 B, rounded
        {PixelFormat::I8, GL_LUMINANCE, {124, 31}},
        {PixelFormat::AI88, GL_LUMINANCE_ALPHA, {124, 255, 31, 128}},
    };
    for (const Case& c : cases) {
        Texture2D texture;
        ASSERT_TRUE(texture.initWithImage(&rgba, c.format));
        ASSERT_EQ(texture.getPixelFormat(), c.format);
        EXPECT_EQ(readBack(texture, c.glFormat, GL_UNSIGNED_BYTE, c.expected.size()), c.expected)
            << texture.getStringForFormat();
    }
}

TEST_F(Texture2DUploadTest, PackedFormatsKeepTheHighBitsOfEachChannel) {
    struct Case {
        PixelFormat format;
        GLenum glFormat;
        GLenum type;
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        {PixelFormat::RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {52006, 4360}},
        {PixelFormat::RGBA4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {50751, 4680}},
        {PixelFormat::RGB5A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {51981, 4369}},
    };
    for (const Case& c : cases) {
        Texture2D texture;
        ASSERT_TRUE(texture.initWithImage(&rgba, c.format));
        EXPECT_EQ(readBack16(texture, c.glFormat, c.type), c.expected) << texture.getStringForFormat();
    }
}

TEST_F(Texture2DUploadTest, OddRowsOfAnRgbImageArriveUnshifted) {
    PngSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<unsigned char> png = encodePng(spec);
    Image rgb;
    ASSERT_TRUE(rgb.initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
    ASSERT_EQ(rgb.getRenderFormat(), PixelFormat::RGB888);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&rgb));
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::RGB888) << "an opaque image keeps its own layout";
    std::vector<uint8_t> expected(spec.samples.begin(), spec.samples.end());
    EXPECT_EQ(readBack(texture, GL_RGB, GL_UNSIGNED_BYTE, expected.size()), expected);

    Texture2D withAlpha;
    ASSERT_TRUE(withAlpha.initWithImage(&rgb, PixelFormat::RGBA8888));
    std::vector<uint8_t> rgbaBack = readBack(withAlpha, GL_RGBA, GL_UNSIGNED_BYTE, 24);
    EXPECT_EQ(rgbaBack[3], 255);
    EXPECT_EQ(rgbaBack[4], 4);
}

TEST_F(Texture2DUploadTest, SamplingParametersReachGL) {
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&rgba));
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    texture.setAliasTexParameters();
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    texture.setAntiAliasTexParameters();
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    texture.setTexParameters({GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_MIRRORED_REPEAT});
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
}

TEST_F(Texture2DUploadTest, MipmapsAreMadeForPowerOfTwoSides) {
    std::vector<unsigned char> pixels(4 * 4 * 4, 77);
    Image square;
    ASSERT_TRUE(square.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4, 8));
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&square));
    texture.generateMipmap();
    ASSERT_TRUE(texture.hasMipmaps());
    glBindTexture(GL_TEXTURE_2D, texture.getName());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
}

TEST_F(Texture2DUploadTest, ReinitialisingKeepsTheNameAndReleasingDeletesIt) {
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&rgba));
    GLuint name = texture.getName();
    ASSERT_TRUE(texture.initWithImage(&rgba, PixelFormat::A8));
    EXPECT_EQ(texture.getName(), name);
    EXPECT_EQ(readBack(texture, GL_ALPHA, GL_UNSIGNED_BYTE, 2), (std::vector<uint8_t>{255, 128}));
    texture.releaseGLTexture();
    EXPECT_EQ(texture.getName(), 0u);
    EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
