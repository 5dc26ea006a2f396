#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/Label.h"
#include "engine/2d/SystemFonts.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {
namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr float kSize = 20.0f;

class LabelTest : public ::testing::Test {
protected:
    void TearDown() override {
        _labels.clear();
        PoolManager::getInstance()->getCurrentPool()->clear();
        FontAtlasCache::purgeCachedData();
    }

    // A label of the text in DejaVu Sans, held by the test.
    Label* label(const std::string& text, const Size& dimensions = Size::ZERO,
                 TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
        Label* made = Label::createWithTTF(text, kSans, kSize, dimensions, h, v);
        if (made) {
            _labels.pushBack(made);
        }
        return made;
    }

    // The pen advance of each character in the font, without kerning.
    float advance(const std::u32string& text) {
        FontFreeType* font = FontFreeType::create(kSans, kSize, GlyphCollection::DYNAMIC, nullptr);
        float width = 0.0f;
        for (char32_t c : text) {
            GlyphBitmap glyph;
            if (font && font->renderGlyph(c, glyph)) {
                width += static_cast<float>(glyph.xAdvance);
            }
        }
        return width;
    }

    float lineHeight() {
        FontFreeType* font = FontFreeType::create(kSans, kSize, GlyphCollection::DYNAMIC, nullptr);
        return font ? static_cast<float>(font->getFontMaxHeight()) : 0.0f;
    }

    static float left(const Label* l) {
        float x = 1e9f;
        for (const LabelLetterQuad& q : l->getLetterQuads()) {
            x = std::min(x, q.position.x);
        }
        return x;
    }
    static float top(const Label* l) {
        float y = -1e9f;
        for (const LabelLetterQuad& q : l->getLetterQuads()) {
            y = std::max(y, q.position.y + q.size.height);
        }
        return y;
    }
    static float bottom(const Label* l) {
        float y = 1e9f;
        for (const LabelLetterQuad& q : l->getLetterQuads()) {
            y = std::min(y, q.position.y);
        }
        return y;
    }

    Vector<Label*> _labels;
};

TEST_F(LabelTest, ACreatedLabelIsCentredOnItsPositionAndSizedByItsText) {
    Label* hello = label("Hello");
    ASSERT_NE(hello, nullptr) << "fonts-dejavu-core is needed (scripts/setup)";
    EXPECT_EQ(hello->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(hello->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(hello->getString(), "Hello");
    EXPECT_EQ(hello->getStringLength(), 5);
    EXPECT_EQ(hello->getStringNumLines(), 1);
    EXPECT_EQ(hello->getLetterQuads().size(), 5u);
    EXPECT_FLOAT_EQ(hello->getLineHeight(), lineHeight());
    EXPECT_FLOAT_EQ(hello->getContentSize().height, lineHeight());
    // Kerning may pull pairs together, never by more than a pixel or two here.
    EXPECT_NEAR(hello->getContentSize().width, advance(U"Hello"), 3.0f);
    EXPECT_EQ(hello->getTTFConfig().fontFilePath, kSans);
    EXPECT_EQ(hello->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    ASSERT_NE(hello->getFontAtlas(), nullptr);
    for (const LabelLetterQuad& q : hello->getLetterQuads()) {
        EXPECT_EQ(q.page, 0);
        EXPECT_EQ(q.lineIndex, 0);
        EXPECT_GT(q.size.width, 0.0f);
        EXPECT_EQ(q.textureRect.size, q.size);
        EXPECT_GE(q.position.y, -0.5f);
        EXPECT_LE(q.position.y + q.size.height, hello->getContentSize().height + 0.5f);
    }
    EXPECT_EQ(hello->getLetterQuads()[1].character, U'e');
    EXPECT_EQ(hello->getLetterQuads()[1].letterIndex, 1);
}

TEST_F(LabelTest, LineCountsAndSizesForATableOfTexts) {
    const float lh = lineHeight();
    struct Case {
        std::string text;
        float maxLineWidth;
        int lines;
        size_t quads;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {" ", 0, 1, 0},
        {"a", 0, 1, 1},
        {"a\nb", 0, 2, 2},
        {"a\n\nb", 0, 3, 2},
        {"\n", 0, 2, 0},
        {"ab\n", 0, 2, 2},
        {"one two three", 0, 1, 11},
        {"one two three", 60, 3, 11},
        {"one two three", 1000, 1, 11},
        {"abcdefghijklmnop", 50, 4, 16},     // one long word breaks between letters
        {"a\u4E00b", 0, 1, 2},               // the ideograph is not in DejaVu Sans
        {"h\xC3\xA9llo w\xC3\xB6rld", 0, 1, 10},
        {"bad \xFF utf-8", 0, 0, 0},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        Label* l = label(c.text);
        ASSERT_NE(l, nullptr) << c.text;
        l->setMaxLineWidth(c.maxLineWidth);
        EXPECT_EQ(l->getStringNumLines(), c.lines) << c.text;
        EXPECT_EQ(l->getLetterQuads().size(), c.quads) << c.text;
        EXPECT_FLOAT_EQ(l->getContentSize().height, lh * c.lines) << c.text;
        if (c.maxLineWidth > 0) {
            EXPECT_LE(l->getContentSize().width, c.maxLineWidth) << c.text;
        }
    }
    EXPECT_TRUE(logs.contains("has no glyph for U+4E00"));
    EXPECT_TRUE(logs.contains("not UTF-8"));
}

TEST_F(LabelTest, WrappedWordsMoveToTheNextLineWhole) {
    Label* l = label("one two three");
    ASSERT_NE(l, nullptr);
    l->setMaxLineWidth(advance(U"one two") + 2.0f);
    ASSERT_EQ(l->getStringNumLines(), 2);
    std::u32string second;
    for (const LabelLetterQuad& q : l->getLetterQuads()) {
        if (q.lineIndex == 1) {
            second.push_back(q.character);
        }
    }
    EXPECT_EQ(second, U"three");
    // The space where the line broke starts no line: "three" begins at the left edge.
    float firstOfSecond = 1e9f;
    for (const LabelLetterQuad& q : l->getLetterQuads()) {
        if (q.lineIndex == 1) {
            firstOfSecond = std::min(firstOfSecond, q.position.x);
        }
    }
    EXPECT_LT(firstOfSecond, 3.0f);

    l->setLineBreakWithoutSpace(true);
    EXPECT_EQ(l->getStringNumLines(), 2);
    l->setMaxLineWidth(advance(U"one t") + 1.0f);
    EXPECT_EQ(l->getStringNumLines(), 3);
    l->enableWrap(false);
    EXPECT_EQ(l->getStringNumLines(), 1);
    EXPECT_FALSE(l->isWrapEnabled());
}

TEST_F(LabelTest, DimensionsBreakLinesAndBoundTheContent) {
    Label* l = label("one two three", Size(60, 0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 60.0f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 3 * lineHeight());
    l->setDimensions(200, 150);
    EXPECT_EQ(l->getContentSize(), Size(200, 150));
    EXPECT_EQ(l->getDimensions(), Size(200, 150));
    EXPECT_FLOAT_EQ(l->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(l->getHeight(), 150.0f);
    l->setWidth(0);
    l->setHeight(0);
    EXPECT_EQ(l->getStringNumLines(), 1);
}

TEST_F(LabelTest, HorizontalAlignmentPlacesEachLineInTheWidth) {
    const float width = 300.0f;
    const float textWidth = advance(U"Hi");
    struct Case {
        TextHAlignment alignment;
        float expectedLeft;
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, 0.0f},
        {TextHAlignment::CENTER, (width - textWidth) / 2},
        {TextHAlignment::RIGHT, width - textWidth},
    };
    for (const Case& c : cases) {
        Label* l = label("Hi", Size(width, 0), c.alignment);
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(left(l), c.expectedLeft, 4.0f) << static_cast<int>(c.alignment);
        EXPECT_EQ(l->getTextAlignment(), c.alignment);
        EXPECT_EQ(l->getHorizontalAlignment(), c.alignment);
    }
    // Lines of different lengths are aligned one by one.
    Label* two = label("iii\nWWWWWW", Size(width, 0), TextHAlignment::RIGHT);
    float rightOfFirst = 0.0f;
    float rightOfSecond = 0.0f;
    for (const LabelLetterQuad& q : two->getLetterQuads()) {
        float& right = q.lineIndex == 0 ? rightOfFirst : rightOfSecond;
        right = std::max(right, q.position.x + q.size.width);
    }
    EXPECT_NEAR(rightOfFirst, width, 4.0f);
    EXPECT_NEAR(rightOfSecond, width, 4.0f);
}

TEST_F(LabelTest, VerticalAlignmentPlacesTheLinesInTheHeight) {
    const float height = 200.0f;
    const float lh = lineHeight();
    struct Case {
        TextVAlignment alignment;
        float lineTop;  // of the single line
    };
    const Case cases[] = {
        {TextVAlignment::TOP, height},
        {TextVAlignment::CENTER, (height + lh) / 2},
        {TextVAlignment::BOTTOM, lh},
    };
    for (const Case& c : cases) {
        Label* l = label("Eg", Size(100, height), TextHAlignment::LEFT, c.alignment);
        ASSERT_NE(l, nullptr);
        // An "E" stands on the baseline and reaches almost to the line's top.
        EXPECT_LE(top(l), c.lineTop) << static_cast<int>(c.alignment);
        EXPECT_GT(top(l), c.lineTop - lh / 2) << static_cast<int>(c.alignment);
        EXPECT_GE(bottom(l), c.lineTop - lh - 0.5f) << static_cast<int>(c.alignment);
        EXPECT_EQ(l->getVerticalAlignment(), c.alignment);
    }
    Label* l = label("Eg", Size(100, height));
    l->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::BOTTOM);
    l->setAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::BOTTOM);
}

TEST_F(LabelTest, LineHeightAndSpacingSetTheDistanceBetweenLines) {
    Label* l = label("a\nb\nc");
    ASSERT_NE(l, nullptr);
    l->setLineHeight(50);
    EXPECT_FLOAT_EQ(l->getLineHeight(), 50.0f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 150.0f);
    l->setLineSpacing(10);
    EXPECT_FLOAT_EQ(l->getLineSpacing(), 10.0f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 170.0f);
    // Letters of one line sit one step (height and spacing) below the one before.
    float tops[3] = {0, 0, 0};
    for (const LabelLetterQuad& q : l->getLetterQuads()) {
        tops[q.lineIndex] = q.position.y;
    }
    EXPECT_NEAR(tops[0] - tops[1], 60.0f, 1.0f);
    l->setLineHeight(0);
    EXPECT_FLOAT_EQ(l->getLineHeight(), lineHeight());
}

TEST_F(LabelTest, AdditionalKerningWidensBetweenCharacters) {
    Label* l = label("iiii");
    ASSERT_NE(l, nullptr);
    const float plain = l->getContentSize().width;
    const float firstX = l->getLetterQuads()[0].position.x;
    const float lastX = l->getLetterQuads()[3].position.x;
    l->setAdditionalKerning(5);
    EXPECT_FLOAT_EQ(l->getAdditionalKerning(), 5.0f);
    EXPECT_FLOAT_EQ(l->getContentSize().width, plain + 15.0f);
    EXPECT_FLOAT_EQ(l->getLetterQuads()[0].position.x, firstX);
    EXPECT_FLOAT_EQ(l->getLetterQuads()[3].position.x, lastX + 15.0f);
    l->setAdditionalKerning(-2);
    EXPECT_FLOAT_EQ(l->getContentSize().width, plain - 6.0f);
}

TEST_F(LabelTest, OverflowClampShrinkAndResizeHeight) {
    const std::string text = "one two three four five six";
    Label* clamp = label(text, Size(70, 30));
    Label* none = label(text, Size(70, 30));
    ASSERT_NE(clamp, nullptr);
    clamp->setOverflow(Label::Overflow::CLAMP);
    EXPECT_EQ(clamp->getOverflow(), Label::Overflow::CLAMP);
    EXPECT_LT(clamp->getLetterQuads().size(), none->getLetterQuads().size());
    EXPECT_GT(clamp->getLetterQuads().size(), 0u);
    EXPECT_GE(bottom(clamp), -0.5f);

    Label* shrink = label(text, Size(70, 30));
    shrink->setOverflow(Label::Overflow::SHRINK);
    EXPECT_LT(shrink->getRenderingScale(), 1.0f);
    EXPECT_GT(shrink->getRenderingScale(), 0.0f);
    EXPECT_EQ(shrink->getLetterQuads().size(), none->getLetterQuads().size());
    EXPECT_GE(bottom(shrink), -0.5f);
    EXPECT_EQ(shrink->getContentSize(), Size(70, 30));
    Label* roomy = label("ok", Size(200, 100));
    roomy->setOverflow(Label::Overflow::SHRINK);
    EXPECT_FLOAT_EQ(roomy->getRenderingScale(), 1.0f);

    Label* grow = label(text, Size(70, 30));
    grow->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    EXPECT_FLOAT_EQ(grow->getContentSize().width, 70.0f);
    EXPECT_FLOAT_EQ(grow->getContentSize().height, grow->getStringNumLines() * lineHeight());
    EXPECT_GT(grow->getStringNumLines(), 2);
}

TEST_F(LabelTest, TextCanBeReplacedAndEmptied) {
    Label* l = label("first");
    ASSERT_NE(l, nullptr);
    l->setString("second line\nand more");
    EXPECT_EQ(l->getStringNumLines(), 2);
    l->setString("");
    EXPECT_EQ(l->getStringNumLines(), 0);
    EXPECT_TRUE(l->getLetterQuads().empty());
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
    EXPECT_EQ(l->getString(), "");
    EXPECT_EQ(l->getLetter(0), nullptr);
}

TEST_F(LabelTest, FontsThatCannotBeReadGiveNoLabelAndALoggedLine) {
    LogCapture logs;
    ScratchDirectory scratch;
    const std::string junk = (scratch.path() / "junk.ttf").string();
    std::ofstream(junk) << std::string(4096, '\x01');
    EXPECT_EQ(Label::createWithTTF("x", "/nonexistent/font.ttf", 12), nullptr);
    EXPECT_TRUE(logs.contains("font file '/nonexistent/font.ttf' does not exist"));
    EXPECT_EQ(Label::createWithTTF("x", junk, 12), nullptr);
    EXPECT_TRUE(logs.contains("is not a font FreeType can read"));
    EXPECT_EQ(Label::createWithTTF("x", kSans, 600), nullptr);
    EXPECT_TRUE(logs.contains("outside 0 to 512"));
    EXPECT_EQ(Label::createWithTTF(TTFConfig("", 12), "x"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("font.fnt", "x"), nullptr);
    EXPECT_TRUE(logs.contains("bitmap font 'font.fnt' cannot be used"));
    EXPECT_EQ(Label::createWithCharMap("chars.plist"), nullptr);
    EXPECT_EQ(Label::createWithCharMap("chars.png", 8, 8, 32), nullptr);
    EXPECT_EQ(Label::createWithCharMap(static_cast<Texture2D*>(nullptr), 8, 8, 32), nullptr);
    EXPECT_TRUE(logs.contains("the character map cannot be used"));

    // A label keeps the font it has when another cannot be read.
    Label* l = label("keep");
    ASSERT_NE(l, nullptr);
    FontAtlas* before = l->getFontAtlas();
    EXPECT_FALSE(l->setTTFConfig(TTFConfig(junk, 12)));
    EXPECT_FALSE(l->setBMFontFilePath("font.fnt"));
    EXPECT_FALSE(l->setCharMap("chars.plist"));
    EXPECT_EQ(l->getFontAtlas(), before);
    EXPECT_EQ(l->getLetterQuads().size(), 4u);
}

TEST_F(LabelTest, SystemFontNamesPickAnInstalledFace) {
    const std::string dir = kDejaVu;
    struct Case {
        std::string name;
        std::string file;
    };
    // DejaVu is installed everywhere the simulator runs; the font
    // configuration finds its families by name, style words included.
    const Case matched[] = {
        {"DejaVu Sans", dir + "DejaVuSans.ttf"},
        {"DejaVu Sans Bold", dir + "DejaVuSans-Bold.ttf"},
        {"DejaVu Serif Italic", dir + "DejaVuSerif-Italic.ttf"},
        {"DejaVu Sans Mono Bold Oblique", dir + "DejaVuSansMono-BoldOblique.ttf"},
        {dir + "DejaVuSansMono-Bold.ttf", dir + "DejaVuSansMono-Bold.ttf"},
    };
    for (const Case& c : matched) {
        EXPECT_EQ(Label::systemFontFile(c.name), c.file) << c.name;
    }
    // Other names get whatever face the machine has for them: always a
    // TrueType or OpenType file that exists.
    for (const char* name : {"Arial", "Helvetica", "Courier New", "Times New Roman", "No Such Family 12345",
                             "/nonexistent/Some.ttf", ""}) {
        const std::string file = Label::systemFontFile(name);
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(file)) << name << " -> " << file;
        const std::string extension = file.size() > 4 ? file.substr(file.size() - 4) : "";
        EXPECT_TRUE(extension == ".ttf" || extension == ".otf" || extension == ".ttc") << name << " -> " << file;
    }
    // Where the configuration finds nothing, a DejaVu face of the name's
    // kind and style stands in.
    const Case standIns[] = {
        {"Arial", dir + "DejaVuSans.ttf"},
        {"Arial Bold", dir + "DejaVuSans-Bold.ttf"},
        {"Courier New", dir + "DejaVuSansMono.ttf"},
        {"Times New Roman", dir + "DejaVuSerif.ttf"},
        {"serif bold italic", dir + "DejaVuSerif-BoldItalic.ttf"},
        {"Sans Oblique", dir + "DejaVuSans-Oblique.ttf"},
    };
    for (const Case& c : standIns) {
        EXPECT_EQ(SystemFonts::standInFile(c.name), c.file) << c.name;
    }

    Label* l = Label::createWithSystemFont("Hi there", "DejaVu Sans", 18, Size(300, 0), TextHAlignment::CENTER);
    ASSERT_NE(l, nullptr);
    _labels.pushBack(l);
    EXPECT_EQ(l->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(l->getSystemFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(l->getSystemFontSize(), 18.0f);
    EXPECT_EQ(l->getLetterQuads().size(), 7u);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 300.0f);
    const float height = l->getContentSize().height;
    l->setSystemFontSize(36);
    EXPECT_GT(l->getContentSize().height, height * 1.5f);
    l->setSystemFontName("DejaVu Sans Mono");
    EXPECT_EQ(l->getFontAtlas()->getFont()->getFontPath(), dir + "DejaVuSansMono.ttf");

    Label* plain = Label::create();
    ASSERT_NE(plain, nullptr);
    _labels.pushBack(plain);
    EXPECT_EQ(plain->getSystemFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(plain->getSystemFontSize(), 12.0f);
    EXPECT_EQ(plain->getStringNumLines(), 0);
    plain->setString("ab");
    EXPECT_EQ(plain->getLetterQuads().size(), 2u);
}

TEST_F(LabelTest, EffectsAreKeptAndAnOutlineGrowsTheGlyphs) {
    Label* l = label("H");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelEffectType(), LabelEffect::NORMAL);
    const float width = l->getLetterQuads()[0].size.width;

    l->enableShadow();
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowColor(), Color4F::BLACK);
    EXPECT_EQ(l->getShadowOffset(), Size(2, -2));
    EXPECT_FLOAT_EQ(l->getShadowBlurRadius(), 0.0f);

    l->enableOutline(Color4B::RED);
    EXPECT_EQ(l->getLabelEffectType(), LabelEffect::OUTLINE);
    EXPECT_EQ(l->getEffectColor(), Color4F::RED);
    EXPECT_EQ(l->getOutlineSize(), 0);
    EXPECT_FLOAT_EQ(l->getLetterQuads()[0].size.width, width);
    l->enableOutline(Color4B::RED, 3);
    EXPECT_EQ(l->getOutlineSize(), 3);
    EXPECT_EQ(l->getTTFConfig().outlineSize, 3);
    EXPECT_NEAR(l->getLetterQuads()[0].size.width, width + 6, 2.0f);

    l->enableGlow(Color4B::GREEN);
    EXPECT_EQ(l->getLabelEffectType(), LabelEffect::GLOW);
    l->enableBold();
    l->enableItalics();
    l->enableUnderline();
    l->enableStrikethrough();
    EXPECT_TRUE(l->isBoldEnabled() && l->isItalicsEnabled() && l->isUnderlineEnabled() && l->isStrikethroughEnabled());
    l->disableEffect(LabelEffect::BOLD);
    EXPECT_FALSE(l->isBoldEnabled());
    EXPECT_TRUE(l->isItalicsEnabled());
    l->disableEffect();
    EXPECT_EQ(l->getLabelEffectType(), LabelEffect::NORMAL);
    EXPECT_FALSE(l->isShadowEnabled() || l->isItalicsEnabled() || l->isUnderlineEnabled());

    l->enableOutline(Color4B::BLUE, 2);
    l->disableEffect(LabelEffect::OUTLINE);
    EXPECT_EQ(l->getOutlineSize(), 0);
    EXPECT_EQ(l->getTTFConfig().outlineSize, 0);
    EXPECT_FLOAT_EQ(l->getLetterQuads()[0].size.width, width);

    LogCapture logs;
    l->enableOutline(Color4B::BLUE, 100);
    EXPECT_TRUE(logs.contains("outline size 100"));
    EXPECT_EQ(l->getOutlineSize(), 0);

    l->setTextColor(Color4B(1, 2, 3, 4));
    EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 4));
    l->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(l->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(LabelTest, LabelsOfOneFontShareAnAtlasWhichGoesWithTheLast) {
    Label* a = label("a");
    Label* b = label("b");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 1u);
    _labels.clear();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 0u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
