#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/Label.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {
namespace {

const char* const kFnt =
    "info face=\"Test Face\" size=16 bold=0\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"letters.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0\n"
    "char id=66 x=10 y=0 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

// A bitmap font and a character map with their images, in a scratch folder
// that is the only search path.
class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeImage("letters.png", 64, 64);
        writeImage("digits.png", 64, 32);
        write("test.fnt", kFnt);
        write("digits.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>textureFilename</key><string>digits.png</string>"
              "<key>itemWidth</key><integer>16</integer><key>itemHeight</key><integer>16</integer>"
              "<key>firstChar</key><integer>48</integer></dict></plist>\n");
    }
    void TearDown() override {
        _labels.clear();
        PoolManager::getInstance()->getCurrentPool()->clear();
        FontAtlasCache::purgeCachedData();
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(_scratch.path() / name, std::ios::binary) << text;
    }
    void writeImage(const std::string& name, uint32_t width, uint32_t height) {
        PngSpec spec;
        spec.width = width;
        spec.height = height;
        spec.colorType = PNG_COLOR_TYPE_RGBA;
        spec.samples.assign(static_cast<size_t>(width) * height * 4, 0xFF);
        const std::vector<unsigned char> png = encodePng(spec);
        write(name, std::string(png.begin(), png.end()));
    }
    Label* held(Label* label) {
        if (label) {
            _labels.pushBack(label);
        }
        return label;
    }

    ScratchDirectory _scratch;
    Vector<Label*> _labels;
};

TEST_F(BitmapFontTest, LettersComeFromTheFileWithTheirOffsetsAndKerning) {
    Label* l = held(Label::createWithBMFont("test.fnt", "AB"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::LabelType::BMFONT);
    EXPECT_EQ(l->getBMFontFilePath(), "test.fnt");
    EXPECT_FLOAT_EQ(l->getBMFontSize(), 16.0f);
    EXPECT_FLOAT_EQ(l->getLineHeight(), 20.0f);
    // A advances 12, the pair kerns by -2, B advances 11.
    EXPECT_EQ(l->getContentSize(), Size(21, 20));
    ASSERT_EQ(l->getLetterQuads().size(), 2u);
    const LabelLetterQuad& a = l->getLetterQuads()[0];
    const LabelLetterQuad& b = l->getLetterQuads()[1];
    EXPECT_EQ(a.position, Vec2(1, 4));
    EXPECT_EQ(a.size, Size(10, 12));
    EXPECT_EQ(a.textureRect, Rect(0, 0, 10, 12));
    EXPECT_EQ(b.position, Vec2(10, 4));
    EXPECT_EQ(b.textureRect, Rect(10, 0, 10, 12));
    ASSERT_NE(l->getFontAtlas()->getTexture(0), nullptr);
    EXPECT_EQ(l->getFontAtlas()->getTexture(0)->getPixelsWide(), 64);
    EXPECT_TRUE(l->getFontAtlas()->getPageBitmap(0).empty());

    l->setBMFontSize(32);
    EXPECT_EQ(l->getContentSize(), Size(42, 40));
    EXPECT_FLOAT_EQ(l->getLineHeight(), 40.0f);
    l->setLineHeight(25);
    EXPECT_EQ(l->getContentSize(), Size(42, 25));
    l->setLineHeight(0);
    l->setString("A B\nBA?");
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_EQ(l->getLetterQuads().size(), 4u);

    Label* shifted = held(Label::createWithBMFont("test.fnt", "A", TextHAlignment::LEFT, 0, Vec2(4, 2)));
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(shifted->getLetterQuads()[0].textureRect, Rect(4, 2, 10, 12));
    EXPECT_NE(shifted->getFontAtlas(), l->getFontAtlas());
}

TEST_F(BitmapFontTest, FilesThatBreakTheFormatOrItsBoundsAreRefused) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const std::string page = "page id=0 file=\"letters.png\"\n";
    const std::string common = "common lineHeight=20 pages=1\n";
    const Case cases[] = {
        {"BMF\x03\x01\x02", "binary bitmap fonts are not read"},
        {"info size=12\n" + page, "no \"common\" record"},
        {"common lineHeight=0\n" + page, "no \"common\" record"},
        {"common lineHeight=20 pages=99\n", "more than 8 pages"},
        {common, "no page"},
        {common + "page id=9 file=\"x.png\"\n", "with id 9"},
        {common + "page id=0\n", "a page without a file"},
        {common + page + "char id=-1 width=1 height=1\n", "is no character"},
        {common + page + "char id=1114112 width=1 height=1\n", "is no character"},
        {common + page + "char id=65 width=5000 height=1\n", "impossible rectangle"},
        {common + page + "char id=65 x=-3 width=1 height=1\n", "impossible rectangle"},
    };
    for (const Case& c : cases) {
        FontFNT::Configuration config;
        std::string error;
        EXPECT_FALSE(FontFNT::parse(c.text, config, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
    FontFNT::Configuration config;
    std::string error;
    ASSERT_TRUE(FontFNT::parse(kFnt, config, error)) << error;
    EXPECT_FLOAT_EQ(config.fontSize, 16.0f);
    EXPECT_EQ(config.pages.at(0), "letters.png");
    EXPECT_EQ(config.letters.size(), 3u);
    ASSERT_EQ(config.kernings.size(), 1u);
    EXPECT_EQ(config.kernings[0].amount, -2);
    EXPECT_FALSE(FontFNT::parse(std::string(FontFNT::kMaxFileBytes + 1, ' '), config, error));

    LogCapture logs;
    write("nopage.fnt", common + "page id=0 file=\"missing.png\"\n");
    EXPECT_EQ(Label::createWithBMFont("nopage.fnt", "A"), nullptr);
    EXPECT_TRUE(logs.contains("has no page image 'missing.png'"));
    write("outside.fnt", common + page + "char id=65 x=60 y=0 width=10 height=10\nchar id=66 width=4 height=4\n");
    Label* partly = held(Label::createWithBMFont("outside.fnt", "AB"));
    ASSERT_NE(partly, nullptr);
    EXPECT_TRUE(logs.contains("1 letters of 'outside.fnt' lie outside their page"));
    EXPECT_EQ(partly->getLetterQuads().size(), 1u);
    EXPECT_EQ(Label::createWithBMFont("absent.fnt", "A"), nullptr);
    EXPECT_TRUE(logs.contains("cannot read bitmap font 'absent.fnt'"));

    // A label keeps its font when another cannot be read.
    Label* l = held(Label::createWithBMFont("test.fnt", "A"));
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->setBMFontFilePath("absent.fnt"));
    EXPECT_EQ(l->getBMFontFilePath(), "test.fnt");
}

TEST_F(BitmapFontTest, CharacterMapsCutTheirImageIntoCells) {
    Label* l = held(Label::createWithCharMap("digits.png", 16, 16, '0'));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::LabelType::CHARMAP);
    l->setString("0127");
    EXPECT_EQ(l->getContentSize(), Size(64, 16));
    ASSERT_EQ(l->getLetterQuads().size(), 4u);
    EXPECT_EQ(l->getLetterQuads()[1].textureRect, Rect(16, 0, 16, 16));
    EXPECT_EQ(l->getLetterQuads()[3].textureRect, Rect(48, 16, 16, 16));
    EXPECT_EQ(l->getLetterQuads()[3].position, Vec2(48, 0));
    l->setString("89");  // beyond the eight cells
    EXPECT_TRUE(l->getLetterQuads().empty());

    Label* fromPlist = held(Label::createWithCharMap("digits.plist"));
    ASSERT_NE(fromPlist, nullptr);
    fromPlist->setString("7");
    EXPECT_EQ(fromPlist->getLetterQuads().at(0).textureRect, Rect(48, 16, 16, 16));

    Texture2D* texture = fromPlist->getFontAtlas()->getTexture(0);
    Label* fromTexture = held(Label::createWithCharMap(texture, 32, 32, 'a'));
    ASSERT_NE(fromTexture, nullptr);
    fromTexture->setString("ab");
    EXPECT_EQ(fromTexture->getContentSize(), Size(64, 32));

    LogCapture logs;
    write("broken.plist",
          "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>itemWidth</key><integer>4</integer>"
          "</dict></plist>\n");
    EXPECT_EQ(Label::createWithCharMap("broken.plist"), nullptr);
    EXPECT_TRUE(logs.contains("has no \"textureFilename\""));
    EXPECT_EQ(Label::createWithCharMap("digits.png", 0, 16, '0'), nullptr);
    EXPECT_EQ(Label::createWithCharMap("digits.png", 128, 16, '0'), nullptr);
    EXPECT_EQ(Label::createWithCharMap("digits.png", 16, 16, -5), nullptr);
    EXPECT_TRUE(logs.contains("do not fit a texture of 64 x 32"));
    EXPECT_EQ(Label::createWithCharMap("absent.png", 16, 16, '0'), nullptr);
    EXPECT_TRUE(logs.contains("no image 'absent.png'"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
