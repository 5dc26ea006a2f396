#include <gtest/gtest.h>

#include <string>

#include "engine/2d/FontFreeType.h"
#include "nodes/VekFontAtlas.h"
#include "nodes/VekLabel.h"
#include "nodes/VekLabelFont.h"
#include "tests/nodes/NodesFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace brinmar {
namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

using VekLabelFontTest = test::NodesFixture;

TEST_F(VekLabelFontTest, AtlasKeysNameSizeOutlineAndTheWholeFile) {
    const struct {
        float size;
        int outline;
        bool distanceField;
        std::string file, key;
    } cases[] = {
        {24.5f, 2, false, "fonts/a.ttf", "24.50 2 fonts/a.ttf"},
        {24.5f, 0, true, "fonts/a.ttf", "df 24.50 0 fonts/a.ttf"},
        {24.5f, 2, true, "fonts/a.ttf", "24.50 2 fonts/a.ttf"},
        {10, 0, false, std::string(300, 'x') + "1.ttf", "10.00 0 " + std::string(300, 'x') + "1.ttf"},
    };
    for (const auto& c : cases) {
        TTFConfig config(c.file, c.size, GlyphCollection::DYNAMIC, nullptr, c.distanceField, c.outline);
        EXPECT_EQ(VekLabelFont::atlasKey(config), c.key);
    }
}

TEST_F(VekLabelFontTest, StylesRegistryAndFallbacks) {
    VekLabelFont* font = VekLabelFont::createFont(0, kSans);
    font->setFontSuitable(10, 20, 11, 0, 0, 0, 0);
    font->setFontSuitable(15, 30, 22, 0, 0, 0, 0);
    EXPECT_EQ(font->getFontSuitable(15).fontSize, 11) << "the first style that holds the size";
    EXPECT_EQ(font->getFontSuitable(25).fontSize, 22);
    EXPECT_EQ(font->getFontSuitable(40).fontSize, 0) << "an all-zero style when none does";

    const int before = font->getReferenceCount();
    VekLabelFont::setFont(7, font);
    VekLabelFont::setFont(7, font);
    EXPECT_EQ(font->getReferenceCount(), before + 1) << "registered once";
    EXPECT_EQ(VekLabelFont::getFont(7), font);
    EXPECT_EQ(font->getFontId(), 7);
    VekLabelFont* other = VekLabelFont::createFont(0, kMono);
    VekLabelFont::setFont(7, other);
    EXPECT_EQ(font->getReferenceCount(), before) << "the old one released";
    VekLabelFont::setFont(7, nullptr);
    EXPECT_EQ(VekLabelFont::getFont(7), nullptr) << "nil removes";
    VekLabelFont::removeFont(99);

    test::LogCapture log;
    VekLabelFont* missing = VekLabelFont::createFont(0, "fonts/absent.ttf");
    EXPECT_TRUE(log.contains("This font fonts/absent.ttf is not exist, please check the data!"));
    EXPECT_EQ(missing->getFontType(), VekLabelFont::kSystemFont);
    EXPECT_EQ(missing->getFontName(), "Arials");
    missing->setFontCharSetting(1, kMono, 1, 0, 0);
    EXPECT_TRUE(log.contains("Only supported TTF NOW!"));
    EXPECT_TRUE(missing->getFontCharSettings().empty());
}

TEST_F(VekLabelFontTest, LabelsOfOneConfigurationShareAnAtlasUntilTheLastGoes) {
    VekLabelFont* font = VekLabelFont::createFont(0, kSans);
    const size_t cached = VekLabelFont::cachedAtlasCount();
    {
        VekLabel* a = VekLabel::createWithFont("one", font, 20);
        VekLabel* b = VekLabel::createWithFont("two", font, 20);
        a->retain();
        b->retain();
        ASSERT_NE(a->getVekFontAtlas(), nullptr);
        EXPECT_EQ(a->getVekFontAtlas(), b->getVekFontAtlas());
        EXPECT_EQ(VekLabelFont::cachedAtlasCount(), cached + 1);
        a->release();
        EXPECT_EQ(VekLabelFont::cachedAtlasCount(), cached + 1);
        b->release();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(VekLabelFont::cachedAtlasCount(), cached) << "the last label's release drops it";
}

TEST_F(VekLabelFontTest, ClassFacesDrawTheirCharactersWithTheirOffsets) {
    FontFreeType* main = FontFreeType::create(kSans, 20, GlyphCollection::DYNAMIC, nullptr);
    FontFreeType* mono = FontFreeType::create(kMono, 20, GlyphCollection::DYNAMIC, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(mono, nullptr);
    const auto advance = [](FontAtlas* atlas, char32_t c) {
        FontLetterDefinition letter;
        atlas->prepareLetterDefinitions(std::u32string(1, c));
        atlas->getLetterDefinitionForChar(c, letter);
        return letter;
    };
    VekFontAtlas* plain = VekFontAtlas::create(main, 20);
    // Digits from the monospaced face, the rest from the main one.
    VekFontAtlas* digits = VekFontAtlas::create(main, 20);
    digits->setFontFreeTypeSetting(VekFontAtlas::kDigits, mono, 0, 0.1f);
    // The other ASCII class covers the digits too; é stays the main face's.
    VekFontAtlas* ascii = VekFontAtlas::create(main, 20);
    ascii->setFontFreeTypeSetting(VekFontAtlas::kOtherAscii, mono, 0, 0);
    VekFontAtlas* monoAtlas = VekFontAtlas::create(mono, 20);

    const float monoWidth = advance(monoAtlas, U'i').xAdvance;
    EXPECT_NE(advance(plain, U'i').xAdvance, monoWidth) << "the two faces differ in 'i'";
    EXPECT_EQ(advance(digits, U'1').xAdvance, advance(monoAtlas, U'1').xAdvance);
    EXPECT_FLOAT_EQ(advance(digits, U'1').offsetY, advance(monoAtlas, U'1').offsetY + 2) << "0.1 of 20 points";
    EXPECT_EQ(advance(digits, U'i').xAdvance, advance(plain, U'i').xAdvance);
    EXPECT_EQ(advance(ascii, U'i').xAdvance, monoWidth);
    EXPECT_EQ(advance(ascii, U'7').xAdvance, advance(monoAtlas, U'7').xAdvance);
    EXPECT_EQ(advance(ascii, U'\u00e9').xAdvance, advance(plain, U'\u00e9').xAdvance);
    const FontLetterDefinition space = advance(ascii, U' ');
    EXPECT_TRUE(space.validDefinition) << "a space: valid and empty";
    EXPECT_EQ(space.width, 0);
    for (FontAtlas* atlas : {static_cast<FontAtlas*>(plain), static_cast<FontAtlas*>(digits),
                             static_cast<FontAtlas*>(ascii), static_cast<FontAtlas*>(monoAtlas)}) {
        atlas->release();
    }
}

using VekLabelTest = test::NodesFixture;

TEST_F(VekLabelTest, AStyleDrawsTheAtlasAtItsSizeAndScalesTheLetters) {
    VekLabelFont* font = VekLabelFont::createFont(0, kSans);
    font->setFontSuitable(0, 100, 40, 0, 0, 0, 0);
    VekLabel* label = VekLabel::createWithFont("Hi", font, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getConfiguredSize(), 40) << "the atlas at the style's size";
    EXPECT_FLOAT_EQ(label->getVekFontAtlas()->getFontSize(), 40);
    EXPECT_FLOAT_EQ(label->getRenderingScale(), 0.5f) << "every letter at half its size";
    EXPECT_EQ(label->getLetter(0), nullptr) << "no letter sprites";

    VekLabel* plain = VekLabel::createWithFont("Hi", VekLabelFont::createFont(0, kSans), 20);
    EXPECT_NEAR(label->getContentSize().width, plain->getContentSize().width, 2) << "as wide as a 20-point label";
}

TEST_F(VekLabelTest, ShrinkingLowersTheSizeUntilTheTextFits) {
    VekLabelFont* font = VekLabelFont::createFont(0, kSans);
    VekLabel* label = VekLabel::createWithFont("a\nb\nc", font, 20, Size(200, 0));
    const float laidHeight = label->getContentSize().height;
    ASSERT_GT(laidHeight, 30);
    label->setOverflow(static_cast<int>(Label::Overflow::SHRINK));
    label->setDimensions(200, laidHeight / 2);
    // floor(sqrt(0.5) x 20) = 14 first, then on until the text fits.
    EXPECT_LT(label->getCurrentSize(), 15);
    EXPECT_GE(label->getCurrentSize(), 9);
    EXPECT_LE(label->getContentSize().height, laidHeight / 2 + 0.5f);
    EXPECT_FLOAT_EQ(label->getRenderingScale(), label->getCurrentSize() / 20);

    // A box no text fits stops at size 1, not 0.
    label->setDimensions(200, 0.01f);
    EXPECT_GE(label->getCurrentSize(), 1);
}

TEST_F(VekLabelTest, TheFontOffsetAndTheLineOffsetMoveTheLetters) {
    VekLabel* plain = VekLabel::createWithFont("Hi", VekLabelFont::createFont(0, kSans), 20);
    VekLabelFont* moved = VekLabelFont::createFont(0, kSans);
    moved->setFontOffset(0, 0.5f);
    VekLabel* label = VekLabel::createWithFont("Hi", moved, 20);
    ASSERT_FALSE(label->getLetterQuads().empty());
    EXPECT_FLOAT_EQ(label->getLetterQuads()[0].position.y, plain->getLetterQuads()[0].position.y + 10);
    label->setLineOffset(0.25f);
    label->setString("Ho");
    EXPECT_FLOAT_EQ(label->getLetterQuads()[0].position.y, plain->getLetterQuads()[0].position.y + 15)
        << "the line offset counts from the next layout";
}

TEST_F(VekLabelTest, EdgeCasesOfTheLabel) {
    VekLabelFont* font = VekLabelFont::createFont(0, kSans);
    VekLabel* empty = VekLabel::createWithFont("", font, 20);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getVekFontAtlas(), nullptr);

    VekLabel* label = VekLabel::createWithFont("text", font, 20, Size(100, 50));
    label->setOverflow(static_cast<int>(Label::Overflow::RESIZE_HEIGHT));
    EXPECT_EQ(label->getDimensions().height, 0) << "mode 3 forces the height to 0";
    EXPECT_TRUE(label->isWrapEnabled());
    label->setOutlineColor(Color4B::RED);
    EXPECT_EQ(label->getOutlineSize(), 0) << "no outline, nothing to colour";

    test::TempDir dir;
    VekLabelFont* notAFont = VekLabelFont::createFont(0, dir.write("bad.ttf", "not a font"));
    VekLabel* broken = VekLabel::createWithFont("text", notAFont, 20);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getVekFontAtlas(), nullptr);
    EXPECT_EQ(broken->getContentSize(), Size::ZERO);

    test::LogCapture log;
    VekLabel* system = VekLabel::createWithFont("sys", VekLabelFont::createFont(1, "Arials"), 20);
    ASSERT_NE(system, nullptr);
    EXPECT_GT(system->getContentSize().width, 0) << "DejaVu stands in for the system font";
    system->setLineHeight(40);
    EXPECT_TRUE(log.contains("Not supported system font!"));
    EXPECT_EQ(VekLabel::createWithFont("x", nullptr, 20), nullptr);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
