#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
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
    "info face=\"Test Face\" size=16 bold=0 padding=1,2,3,4\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"letters.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0\n"
    "char id=66 x=10 y=0 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

// ---- The binary form, written field by field ----

// The value's low `count` bytes, little-endian.
std::string le(uint32_t value, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string block(int type, const std::string& payload) {
    return std::string(1, static_cast<char>(type)) + le(static_cast<uint32_t>(payload.size()), 4) + payload;
}

const std::string kBinaryHeader("BMF\x03", 4);

std::string infoBlock(const std::string& face = std::string("Test Face\0", 10)) {
    // size, bit field, character set, stretchH, antialiasing, padding, spacing, outline
    return block(1, le(16, 2) + le(0, 1) + le(0, 1) + le(100, 2) + le(1, 1) + le(1, 1) + le(2, 1) + le(3, 1) +
                        le(4, 1) + le(0, 1) + le(0, 1) + le(0, 1) + face);
}

std::string commonBlock(uint32_t pages = 1) {
    // lineHeight, base, scaleW, scaleH, pages, bit field, alpha, red, green, blue
    return block(2, le(20, 2) + le(16, 2) + le(64, 2) + le(64, 2) + le(pages, 2) + le(0, 1) + le(0, 4));
}

std::string pagesBlock(const std::string& names = std::string("letters.png\0", 12)) { return block(3, names); }

std::string letter(uint32_t id, uint32_t x, uint32_t width, int xOffset, int xAdvance) {
    // id, x, y, width, height, xoffset, yoffset, xadvance, page, channel
    return le(id, 4) + le(x, 2) + le(0, 2) + le(width, 2) + le(width ? 12 : 0, 2) +
           le(static_cast<uint32_t>(xOffset), 2) + le(width ? 4 : 0, 2) + le(static_cast<uint32_t>(xAdvance), 2) +
           le(0, 1) + le(15, 1);
}

std::string charsBlock() {
    return block(4, letter(65, 0, 10, 1, 12) + letter(66, 10, 10, 0, 11) + letter(32, 0, 0, 0, 6));
}

std::string kerningBlock() { return block(5, le(65, 4) + le(66, 4) + le(static_cast<uint32_t>(-2), 2)); }

// kFnt in the binary form.
std::string binaryFont() {
    return kBinaryHeader + infoBlock() + commonBlock() + pagesBlock() + charsBlock() + kerningBlock();
}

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
        {"BMF\x03\x01\x02", "a block header at byte 4 is cut short"},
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

TEST_F(BitmapFontTest, TheBinaryFormReadsAsTheTextForm) {
    FontFNT::Configuration text, binary;
    std::string error;
    ASSERT_TRUE(FontFNT::parse(kFnt, text, error)) << error;
    ASSERT_TRUE(FontFNT::parse(binaryFont(), binary, error)) << error;
    EXPECT_FLOAT_EQ(binary.fontSize, text.fontSize);
    EXPECT_FLOAT_EQ(binary.lineHeight, text.lineHeight);
    EXPECT_EQ(binary.base, text.base);
    const FontFNT::Padding& padding = binary.padding;
    EXPECT_EQ(std::vector<int>({padding.up, padding.right, padding.down, padding.left}), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(text.padding.left, 4);
    EXPECT_EQ(binary.pages, text.pages);
    ASSERT_EQ(binary.letters.size(), text.letters.size());
    for (size_t i = 0; i < text.letters.size(); ++i) {
        const FontFNT::Letter& b = binary.letters[i];
        const FontFNT::Letter& t = text.letters[i];
        EXPECT_EQ(std::vector<int>({static_cast<int>(b.id), b.x, b.y, b.width, b.height, b.xOffset, b.yOffset,
                                    b.xAdvance, b.page}),
                  std::vector<int>({static_cast<int>(t.id), t.x, t.y, t.width, t.height, t.xOffset, t.yOffset,
                                    t.xAdvance, t.page}))
            << "letter " << i;
    }
    ASSERT_EQ(binary.kernings.size(), 1u);
    EXPECT_EQ(binary.kernings[0].first, text.kernings[0].first);
    EXPECT_EQ(binary.kernings[0].second, text.kernings[0].second);
    EXPECT_EQ(binary.kernings[0].amount, -2);

    // The page image is found beside the font file, not on the search path.
    std::filesystem::create_directories(_scratch.path() / "binary");
    write("binary/test.fnt", binaryFont());
    writeImage("binary/letters.png", 128, 64);
    Label* fromText = held(Label::createWithBMFont("test.fnt", "AB A\nBA"));
    Label* fromBinary = held(Label::createWithBMFont("binary/test.fnt", "AB A\nBA"));
    ASSERT_NE(fromText, nullptr);
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_EQ(fromBinary->getFontAtlas()->getTexture(0)->getPixelsWide(), 128);
    EXPECT_FLOAT_EQ(fromBinary->getBMFontSize(), fromText->getBMFontSize());
    EXPECT_FLOAT_EQ(fromBinary->getLineHeight(), fromText->getLineHeight());
    EXPECT_EQ(fromBinary->getContentSize(), fromText->getContentSize());
    ASSERT_EQ(fromBinary->getLetterQuads().size(), fromText->getLetterQuads().size());
    for (size_t i = 0; i < fromText->getLetterQuads().size(); ++i) {
        const LabelLetterQuad& b = fromBinary->getLetterQuads()[i];
        const LabelLetterQuad& t = fromText->getLetterQuads()[i];
        EXPECT_EQ(b.position, t.position) << "letter " << i;
        EXPECT_EQ(b.size, t.size) << "letter " << i;
        EXPECT_EQ(b.textureRect, t.textureRect) << "letter " << i;
    }
}

TEST_F(BitmapFontTest, MalformedBinaryFilesFailWithALine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const std::string info = infoBlock();
    const std::string common = commonBlock();
    const std::string pages = pagesBlock();
    const std::string start = kBinaryHeader + info + common + pages;
    const Case cases[] = {
        {"header only", "BMF", "the binary header is cut short"},
        {"wrong version", "BMF\x02" + info + common + pages, "binary version 2 is not read, only 3"},
        {"cut block header", start + std::string("\x04\x14\x00", 3), "block header at byte 70 is cut short"},
        {"block past the end", kBinaryHeader + info + block(2, "").substr(0, 1) + le(1000, 4) + common,
         "block 2 of 1000 bytes runs past the end"},
        {"largest block size", start + "\x04" + le(0xFFFFFFFFu, 4), "block 4 of 4294967295 bytes runs past the end"},
        {"letters of 21 bytes", start + block(4, letter(65, 0, 10, 1, 12) + "x"),
         "the chars block of 21 bytes holds no whole number of letters"},
        {"pairs of 9 bytes", start + block(5, std::string(9, '\0')),
         "the kerning block of 9 bytes holds no whole number of pairs"},
        {"no common block", kBinaryHeader + info + charsBlock(), "no \"common\" record"},
        {"pages before common", kBinaryHeader + info + pages + common, "the pages block comes before the common block"},
        {"page name past the end", kBinaryHeader + info + common + pagesBlock("letters.png"),
         "page 0's name runs past the pages block"},
        {"fewer names than pages", kBinaryHeader + info + commonBlock(2) + pages,
         "page 1's name runs past the pages block"},
        {"names of two lengths", kBinaryHeader + info + commonBlock(2) + pagesBlock(std::string("a.png\0bb.png\0", 13)),
         "names of different lengths"},
        {"more names than pages", kBinaryHeader + info + common + pagesBlock(std::string("a.png\0b.png\0", 12)),
         "holds more than its 1 pages"},
        {"empty page name", kBinaryHeader + info + common + pagesBlock(std::string(1, '\0')), "a page without a file"},
        {"too many pages", kBinaryHeader + info + commonBlock(9), "more than 8 pages"},
        {"short common block", kBinaryHeader + info + block(2, le(20, 2)), "the common block of 2 bytes is cut short"},
        {"short info block", kBinaryHeader + block(1, le(16, 2)), "the info block of 2 bytes is cut short"},
        {"unterminated face", kBinaryHeader + infoBlock("Test Face") + common + pages,
         "the font's name runs past the info block"},
        {"letter of no character", start + block(4, letter(0x110000, 0, 1, 0, 1)), "is no character"},
        {"letter too large", start + block(4, letter(65, 0, 5000, 0, 1)), "impossible rectangle"},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        FontFNT::Configuration config;
        std::string error;
        EXPECT_FALSE(FontFNT::parse(c.bytes, config, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << " gave: " << error;
        write("bad.fnt", c.bytes);
        EXPECT_EQ(Label::createWithBMFont("bad.fnt", "A"), nullptr) << c.what;
        const std::vector<std::string> lines = logs.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("bitmap font 'bad.fnt' not read: ") != std::string::npos &&
                   line.find(c.reason) != std::string::npos;
        })) << c.what;
        logs.clear();
        FontAtlasCache::purgeCachedData();
    }
    // Blocks of a type this reader does not know are passed over.
    FontFNT::Configuration config;
    std::string error;
    EXPECT_TRUE(FontFNT::parse(start + block(9, "later") + charsBlock(), config, error)) << error;
    EXPECT_EQ(config.letters.size(), 3u);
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
