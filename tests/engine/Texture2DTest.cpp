#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

// A decoded RGBA8888 image of the size.
Image* rgbaImage(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 0xFF);
    auto* image = new Image();
    image->autorelease();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8);
    return image;
}

struct FormatCase {
    PixelFormat asked;
    PixelFormat made;
};

TEST(Texture2DTest, AnImageBecomesTheFormatItConvertsTo) {
    LogCapture logs;
    const FormatCase cases[] = {
        {PixelFormat::AUTO, PixelFormat::RGBA8888},     {PixelFormat::NONE, PixelFormat::RGBA8888},
        {PixelFormat::RGB888, PixelFormat::RGB888},     {PixelFormat::RGB565, PixelFormat::RGB565},
        {PixelFormat::A8, PixelFormat::A8},             {PixelFormat::AI88, PixelFormat::AI88},
        {PixelFormat::RGBA4444, PixelFormat::RGBA4444}, {PixelFormat::RGB5A1, PixelFormat::RGB5A1},
        // no conversion to these: the image's own format stays
        {PixelFormat::BGRA8888, PixelFormat::RGBA8888}, {PixelFormat::PVRTC4, PixelFormat::RGBA8888},
        {PixelFormat::S3TC_DXT5, PixelFormat::RGBA8888},
    };
    for (const FormatCase& c : cases) {
        Texture2D texture;
        ASSERT_TRUE(texture.initWithImage(rgbaImage(2, 2), c.asked));
        EXPECT_EQ(texture.getPixelFormat(), c.made) << static_cast<int>(c.asked);
    }
    EXPECT_TRUE(logs.contains("Texture2D: cannot convert the image's pixels to format 1; the texture keeps format 2"));
}

TEST(Texture2DTest, PixelsWithoutAlphaMakeNoAlphaOnlyTexture) {
    std::vector<unsigned char> jpeg = encodeJpeg(std::vector<unsigned char>(2 * 2 * 3, 0x40), 2, 2, 3, 90);
    Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), static_cast<ssize_t>(jpeg.size())));
    ASSERT_EQ(image.getRenderFormat(), PixelFormat::RGB888);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&image, PixelFormat::A8));
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::RGB888);
    ASSERT_TRUE(texture.initWithImage(&image, PixelFormat::RGBA8888));
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(texture.getBitsPerPixelForFormat(), 32u);
}

TEST(Texture2DTest, EmptyImagesMakeNoTexture) {
    LogCapture logs;
    Texture2D texture;
    EXPECT_FALSE(texture.initWithImage(nullptr));
    Image empty;
    EXPECT_FALSE(texture.initWithImage(&empty));
    EXPECT_EQ(logs.count("Texture2D: no texture from an empty image"), 2u);
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::NONE);
}

TEST(Texture2DTest, MipmapsNeedPowerOfTwoSides) {
    LogCapture logs;
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(rgbaImage(3, 4)));
    texture.generateMipmap();
    EXPECT_FALSE(texture.hasMipmaps());
    EXPECT_TRUE(logs.contains("Texture2D: mipmaps need sides that are powers of two, not 3 x 4"));
}

TEST(Texture2DTest, HoldsItsAlphaTextureAndProgram) {
    auto* alpha = new Texture2D();
    auto* program = new GLProgram();
    {
        Texture2D texture;
        texture.setAlphaTexture(alpha);
        texture.setGLProgram(program);
        texture.setGLProgram(program);
        EXPECT_EQ(alpha->getReferenceCount(), 2u);
        EXPECT_EQ(program->getReferenceCount(), 2u);
    }
    EXPECT_EQ(alpha->getReferenceCount(), 1u);
    EXPECT_EQ(program->getReferenceCount(), 1u);
    alpha->release();
    program->release();
}

TEST(Texture2DTest, CustomDataSetsSizesFormatAndFlag) {
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithCustomData(0, 64, 32, true, Size(128, 64), PixelFormat::RGBA4444));
    EXPECT_EQ(texture->getPixelsWide(), 64);
    EXPECT_EQ(texture->getPixelsHigh(), 32);
    EXPECT_EQ(texture->getContentSize().width, 128);
    EXPECT_EQ(texture->getContentSize().height, 64);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    texture->release();
}

struct RefusedCase {
    int wide;
    int high;
    PixelFormat format;
};

TEST(Texture2DTest, CustomDataNeedsASizeAndALayout) {
    const RefusedCase cases[] = {
        {0, 4, PixelFormat::RGBA8888}, {4, 0, PixelFormat::RGBA8888}, {-1, 4, PixelFormat::A8},
        {4, 4, PixelFormat::AUTO},     {4, 4, PixelFormat::NONE},
    };
    for (const RefusedCase& c : cases) {
        Texture2D texture;
        EXPECT_FALSE(texture.initWithCustomData(0, c.wide, c.high, false, Size(4, 4), c.format))
            << c.wide << "x" << c.high << " format " << static_cast<int>(c.format);
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
