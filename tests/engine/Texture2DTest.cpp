#include "engine/renderer/Texture2D.h"

#include <gtest/gtest.h>

#include "tests/support/Counted.h"

namespace duroz2d {
namespace {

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

TEST(Texture2DTest, TheAlphaTextureIsHeldWhileAttached) {
    auto* texture = new Texture2D();
    auto* alpha = new Texture2D();
    texture->setAlphaTexture(alpha);
    texture->setAlphaTexture(alpha);
    EXPECT_EQ(alpha->getReferenceCount(), 2u);
    EXPECT_EQ(texture->getAlphaTexture(), alpha);
    texture->setAlphaTexture(nullptr);
    EXPECT_EQ(alpha->getReferenceCount(), 1u);
    texture->setAlphaTexture(alpha);
    texture->release();
    EXPECT_EQ(alpha->getReferenceCount(), 1u);
    alpha->release();
}

}  // namespace
}  // namespace duroz2d
