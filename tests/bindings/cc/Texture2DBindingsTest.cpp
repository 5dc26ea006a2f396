#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Keeps the text definition it was asked to draw, and draws it.
class RecordingTexture : public Texture2D {
public:
    bool initWithString(const char* text, const FontDefinition& textDefinition) override {
        this->text = text;
        definition = textDefinition;
        return true;
    }
    std::string text;
    FontDefinition definition;
};

class Texture2DBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("t = cc.Texture2D:new()"), "");
    }

    void TearDown() override {
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
        CcBindingsFixture::TearDown();
    }

    // A decoded RGBA image of the size, as the global "image".
    void setImage(int width, int height) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 0x80);
        auto* image = new Image();
        image->autorelease();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8));
        setGlobal("image", image, "cc.Image");
    }
};

TEST_F(Texture2DBindings, NewMakesAnEmptyTexture) {
    expectValues({
        {"tolua.type(t)", "cc.Texture2D"},
        {"t:getPixelsWide() .. 'x' .. t:getPixelsHigh()", "0x0"},
        {"t:getName()", "0"},
        {"t:getPath()", ""},
        {"t:getStringForFormat()", "unknown pixel format"},
    });
    EXPECT_EQ(raised("cc.Texture2D:new(1)"), "cc.Texture2D:Texture2D has wrong number of arguments: 1, was expecting 0 \n");
}

TEST_F(Texture2DBindings, InitWithImageTakesTheImageAndAFormat) {
    setImage(4, 2);
    expectValues({
        {"t:initWithImage(image)", "true"},
        {"t:getPixelFormat()", "2"},
        {"t:getStringForFormat()", "RGBA8888"},
        {"t:getContentSize().width .. 'x' .. t:getContentSize().height", "4x2"},
        {"t:getContentSizeInPixels().width", "4"},
        {"t:getMaxS() .. ' ' .. t:getMaxT()", "1 1"},
        {"t:initWithImage(image, 4)", "true"},
        {"t:getStringForFormat()", "RGB565"},
        {"t:initWithImage(nil)", "false"},
    });
}

TEST_F(Texture2DBindings, InitWithImageGivesUpTheFormatFormForAnotherValue) {
    setImage(2, 2);
    expectRaised({
        {"t:initWithImage(image, 'x')", "cc.Texture2D:initWithImage has wrong number of arguments: 2, was expecting 1 \n"},
        {"t:initWithImage()", "cc.Texture2D:initWithImage has wrong number of arguments: 0, was expecting 1 \n"},
        {"t:initWithImage(5)", "cc.Texture2D:initWithImage has wrong number of arguments: 1, was expecting 1 \n"},
    });
}

TEST_F(Texture2DBindings, BitsPerPixelOfAFormatOrOfTheTexture) {
    setImage(2, 2);
    ASSERT_EQ(run("t:initWithImage(image, 3)"), "");
    expectValues({
        {"t:getBitsPerPixelForFormat()", "24"},
        {"t:getBitsPerPixelForFormat(4)", "16"},
        {"t:getBitsPerPixelForFormat(0)", "0"},
    });
    EXPECT_EQ(raised("t:getBitsPerPixelForFormat(1, 2)"),
              "cc.Texture2D:getBitsPerPixelForFormat has wrong number of arguments: 2, was expecting 0 \n");
}

TEST_F(Texture2DBindings, InitWithStringPassesTheDefaults) {
    auto* texture = new RecordingTexture();
    texture->autorelease();
    setGlobal("r", texture, "cc.Texture2D");
    EXPECT_EQ(eval("r:initWithString('Hi', 'Arial', 24)"), "true");
    const FontDefinition& def = texture->definition;
    EXPECT_EQ(texture->text, "Hi");
    EXPECT_EQ(def._fontName, "Arial");
    EXPECT_EQ(def._fontSize, 24);
    EXPECT_EQ(def._dimensions.width, 0.0f);
    EXPECT_EQ(def._dimensions.height, 0.0f);
    EXPECT_EQ(def._alignment, TextHAlignment::CENTER);
    EXPECT_EQ(def._vertAlignment, TextVAlignment::TOP);
    EXPECT_TRUE(def._enableWrap);
    EXPECT_EQ(def._overflow, 0);

    EXPECT_EQ(eval("r:initWithString('Yo', 'Serif', 12, {width = 40, height = 10}, 2, 1, false, 3)"), "true");
    EXPECT_EQ(def._dimensions.width, 40.0f);
    EXPECT_EQ(def._alignment, TextHAlignment::RIGHT);
    EXPECT_EQ(def._vertAlignment, TextVAlignment::CENTER);
    EXPECT_FALSE(def._enableWrap);
    EXPECT_EQ(def._overflow, 3);
}

TEST_F(Texture2DBindings, InitWithStringTakesAFontDefinitionTable) {
    auto* texture = new RecordingTexture();
    texture->autorelease();
    setGlobal("r", texture, "cc.Texture2D");
    EXPECT_EQ(eval("r:initWithString('Hi', {fontName = 'Courier', fontSize = 30, fontAlignmentH = 2})"), "true");
    EXPECT_EQ(texture->definition._fontName, "Courier");
    EXPECT_EQ(texture->definition._fontSize, 30);
    EXPECT_EQ(texture->definition._alignment, TextHAlignment::RIGHT);
}

TEST_F(Texture2DBindings, InitWithStringFitsNoFormForOtherCounts) {
    expectRaised({
        {"t:initWithString('Hi', 5)", "cc.Texture2D:initWithString has wrong number of arguments: 2, was expecting 3 \n"},
        {"t:initWithString('Hi', 'Arial', 24, {width = 1, height = 1}, 1, 0, true, 0, 9)", "cc.Texture2D:initWithString has wrong number of arguments: 9, was expecting 3 \n"},
    });
    EXPECT_EQ(eval("t:initWithString('Hi', 'Arial', 24)"), "true");
}

TEST_F(Texture2DBindings, TheDefaultAlphaFormatIsSetOnTheClass) {
    expectValues({
        {"cc.Texture2D:getDefaultAlphaPixelFormat()", "2"},
        {"cc.Texture2D:setDefaultAlphaPixelFormat(8) == cc.Texture2D", "true"},
    });
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA4444);
    setImage(2, 2);
    EXPECT_EQ(eval("t:initWithImage(image) and t:getStringForFormat()"), "RGBA4444");
    expectRaised({
        {"cc.Texture2D:getDefaultAlphaPixelFormat(1)", "cc.Texture2D:getDefaultAlphaPixelFormat has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.Texture2D.getDefaultAlphaPixelFormat()", "error in function 'lua_duroz2dx_Texture2D_getDefaultAlphaPixelFormat'.\n" "     argument #1 is '[no object]'; 'cc.Texture2D' expected.\n"},
        {"t:setDefaultAlphaPixelFormat(2)", "error in function 'lua_duroz2dx_Texture2D_setDefaultAlphaPixelFormat'.\n" "     argument #1 is 'cc.Texture2D'; 'cc.Texture2D' expected.\n"},
    });
}

TEST_F(Texture2DBindings, AlphaTextureAndProgramAreHeldOrCleared) {
    ASSERT_EQ(run("a = cc.Texture2D:new()"), "");
    EXPECT_EQ(eval("t:setAlphaTexture(a) == t"), "true");
    EXPECT_EQ(global<Texture2D>("t")->getAlphaTexture(), global<Texture2D>("a"));
    expectValues({
        {"t:getAlphaTextureName()", "0"},
        {"t:setAlphaTexture(nil) == t", "true"},
    });
    EXPECT_TRUE(logs.contains("Warning: cc.Texture2D:setAlphaTexture argument 2 is invalid native object(nullptr)"));
    EXPECT_EQ(global<Texture2D>("t")->getAlphaTexture(), nullptr);

    EXPECT_EQ(eval("t:getGLProgram()"), "nil");
    auto* program = new GLProgram();
    program->autorelease();
    setGlobal("p", program, "cc.GLProgram");
    EXPECT_EQ(eval("t:setGLProgram(p):getGLProgram() == p"), "true");
    EXPECT_EQ(program->getReferenceCount(), 2u);
    EXPECT_EQ(raised("t:setGLProgram(5)"), "invalid arguments in function 'lua_duroz2dx_Texture2D_setGLProgram'");
}

TEST_F(Texture2DBindings, SamplingAndMipmaps) {
    setImage(4, 4);
    ASSERT_EQ(run("t:initWithImage(image)"), "");
    auto* texture = global<Texture2D>("t");
    EXPECT_EQ(eval("t:setAliasTexParameters() == t"), "true");
    EXPECT_EQ(texture->getTexParameters().magFilter, static_cast<GLuint>(GL_NEAREST));
    expectValues({
        {"t:hasMipmaps()", "false"},
        {"t:generateMipmap():hasMipmaps()", "true"},
    });
    EXPECT_EQ(texture->getTexParameters().minFilter, static_cast<GLuint>(GL_NEAREST_MIPMAP_NEAREST));
    EXPECT_EQ(eval("t:setAntiAliasTexParameters() == t"), "true");
    EXPECT_EQ(texture->getTexParameters().minFilter, static_cast<GLuint>(GL_LINEAR_MIPMAP_NEAREST));
    expectValues({
        {"t:setMaxS(0.5):setMaxT(0.25):getMaxS() + t:getMaxT()", "0.75"},
        {"t:drawAtPoint({x = 1, y = 2}) == t", "true"},
        {"t:drawInRect({x = 0, y = 0, width = 4, height = 4}) == t", "true"},
        {"t:releaseGLTexture():getName()", "0"},
        {"t:hasPremultipliedAlpha()", "false"},
        {"t:getDescription()", "<Texture2D | Name = 0 | Dimensions = 4 x 4 | Format = RGBA8888>"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
