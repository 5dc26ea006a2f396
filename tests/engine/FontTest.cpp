#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/FontText.h"
#include "engine/2d/TTFConfig.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {
namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Fonts made here are held by the test, not by an autorelease pool.
class Held {
public:
    explicit Held(FontFreeType* font) : _font(font) {
        if (_font) {
            _font->retain();
        }
    }
    ~Held() {
        if (_font) {
            _font->release();
        }
    }
    FontFreeType* operator->() const { return _font; }
    FontFreeType* get() const { return _font; }

private:
    FontFreeType* _font;
};

FontFreeType* sans(float size, int outline = 0) {
    return FontFreeType::create(kSans, size, GlyphCollection::DYNAMIC, nullptr, false, outline);
}

TEST(FontText, Utf8DecodesWellFormedTextOnly) {
    struct Case {
        std::string utf8;
        bool ok;
        std::u32string utf32;
    };
    const Case cases[] = {
        {"", true, U""},
        {"abc", true, U"abc"},
        {"h\xC3\xA9llo", true, U"h\u00E9llo"},
        {"\xE4\xB8\x80", true, U"\u4E00"},
        {"\xF0\x9F\x98\x80", true, U"\U0001F600"},
        {"\x80", false, U""},               // a lone continuation byte
        {"\xC3", false, U""},               // cut short
        {"\xC0\xAF", false, U""},           // overlong
        {"\xED\xA0\x80", false, U""},       // a surrogate
        {"\xF4\x90\x80\x80", false, U""},   // beyond U+10FFFF
        {"ab\xFF", false, U""},
    };
    for (const Case& c : cases) {
        std::u32string out = U"stale";
        EXPECT_EQ(FontText::utf8ToUtf32(c.utf8, out), c.ok) << c.utf8;
        EXPECT_EQ(out, c.utf32) << c.utf8;
        if (c.ok) {
            EXPECT_EQ(FontText::utf32ToUtf8(out), c.utf8);
        }
    }
}

TEST(FontFreeType, FaceHasLineMetricsInPixels) {
    Held font(sans(24));
    ASSERT_NE(font.get(), nullptr) << "fonts-dejavu-core is needed (scripts/setup)";
    EXPECT_GT(font->getFontAscender(), 18);
    EXPECT_LT(font->getFontAscender(), 26);
    EXPECT_LT(font->getFontDescender(), 0);
    // DejaVu Sans's line is 1.164 em.
    EXPECT_NEAR(font->getFontMaxHeight(), 28, 1);
    EXPECT_EQ(font->getFontPath(), kSans);
    EXPECT_FLOAT_EQ(font->getFontSize(), 24.0f);
}

TEST(FontFreeType, RefusesWhatItCannotUseWithALoggedLine) {
    LogCapture logs;
    ScratchDirectory scratch;
    const std::string junk = (scratch.path() / "junk.ttf").string();
    std::ofstream(junk) << "this is no font at all, only words pretending to be one";
    const std::string empty = (scratch.path() / "empty.ttf").string();
    std::ofstream(empty).flush();
    struct Case {
        std::string path;
        float size;
        int outline;
        const char* logged;
    };
    const Case cases[] = {
        {"/nonexistent/font.ttf", 12, 0, "cannot read font file"},
        {"", 12, 0, "no font file given"},
        {junk, 12, 0, "is not a font FreeType can read"},
        {empty, 12, 0, "cannot read font file"},
        {kSans, 0, 0, "outside 0 to 512"},
        {kSans, -3, 0, "outside 0 to 512"},
        {kSans, 513, 0, "outside 0 to 512"},
        {kSans, std::numeric_limits<float>::quiet_NaN(), 0, "outside 0 to 512"},
        {kSans, std::numeric_limits<float>::infinity(), 0, "outside 0 to 512"},
        {kSans, 12, 33, "outline size 33"},
        {kSans, 12, -1, "outline size -1"},
    };
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_EQ(FontFreeType::create(c.path, c.size, GlyphCollection::DYNAMIC, nullptr, false, c.outline), nullptr)
            << c.path << " " << c.size;
        EXPECT_TRUE(logs.contains(c.logged)) << c.path << " " << c.size << ": " << c.logged;
    }
}

// Cut-short and scrambled copies of a real face: FreeType refuses them or
// draws what it can, and every glyph that comes out fits a page.
TEST(FontFreeType, DamagedFacesNeverGiveOversizedGlyphs) {
    std::ifstream in(kSans, std::ios::binary);
    const std::string face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(face.size(), 100000u);
    ScratchDirectory scratch;
    LogCapture logs;
    std::vector<std::string> damaged;
    for (size_t length : {size_t(12), size_t(1000), size_t(20000), face.size() / 2, face.size() - 7}) {
        damaged.push_back(face.substr(0, length));
    }
    unsigned seed = 12345;
    for (int copy = 0; copy < 6; ++copy) {
        std::string scrambled = face;
        for (int flip = 0; flip < 400; ++flip) {
            seed = seed * 1103515245u + 12345u;
            scrambled[(seed >> 8) % scrambled.size()] ^= static_cast<char>(1 + (seed & 0x7F));
        }
        damaged.push_back(scrambled);
    }
    for (size_t n = 0; n < damaged.size(); ++n) {
        const std::string path = (scratch.path() / ("damaged" + std::to_string(n) + ".ttf")).string();
        std::ofstream(path, std::ios::binary) << damaged[n];
        Held font(FontFreeType::create(path, 64, GlyphCollection::DYNAMIC, nullptr, false, n % 2 ? 2 : 0));
        if (!font.get()) {
            continue;
        }
        for (char32_t c : U"Hello, Wörld! 0123 {}") {
            GlyphBitmap glyph;
            if (font->renderGlyph(c, glyph)) {
                EXPECT_LE(glyph.width, 1000);
                EXPECT_LE(glyph.height, 1000);
                EXPECT_EQ(glyph.pixels.size(), static_cast<size_t>(glyph.width) * glyph.height);
            }
        }
        font->getHorizontalKerningForTextUTF32(U"AVAVA");
    }
}

TEST(FontFreeType, RendersGlyphsAndKnowsWhichItLacks) {
    Held font(sans(32));
    ASSERT_NE(font.get(), nullptr);
    GlyphBitmap a;
    ASSERT_TRUE(font->renderGlyph(U'A', a));
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_EQ(a.pixels.size(), static_cast<size_t>(a.width * a.height));
    EXPECT_GT(a.xAdvance, 15);
    EXPECT_GT(a.bearingY, 15);

    GlyphBitmap space;
    ASSERT_TRUE(font->renderGlyph(U' ', space));
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.xAdvance, 5);

    GlyphBitmap ideograph;
    EXPECT_FALSE(font->isGlyphInFont(U'\u4E00'));
    EXPECT_FALSE(font->renderGlyph(U'\u4E00', ideograph));
    EXPECT_TRUE(font->isGlyphInFont(U'\u00E9'));
}

TEST(FontFreeType, AnOutlineGrowsEveryGlyph) {
    Held plain(sans(32));
    Held outlined(sans(32, 3));
    ASSERT_NE(outlined.get(), nullptr);
    GlyphBitmap thin;
    GlyphBitmap thick;
    ASSERT_TRUE(plain->renderGlyph(U'H', thin));
    ASSERT_TRUE(outlined->renderGlyph(U'H', thick));
    EXPECT_NEAR(thick.width, thin.width + 6, 2);
    EXPECT_NEAR(thick.height, thin.height + 6, 2);
    EXPECT_EQ(thick.xAdvance, thin.xAdvance + 6);
    EXPECT_EQ(outlined->getFontMaxHeight(), plain->getFontMaxHeight() + 6);
    GlyphBitmap space;
    EXPECT_TRUE(outlined->renderGlyph(U' ', space));
}

TEST(FontFreeType, KerningIsPerPairAndZeroAtTheStart) {
    Held font(sans(48));
    const std::vector<int> kerning = font->getHorizontalKerningForTextUTF32(U"AVA");
    ASSERT_EQ(kerning.size(), 3u);
    EXPECT_EQ(kerning[0], 0);
    EXPECT_LT(kerning[1], 0);
    EXPECT_LT(kerning[2], 0);
    EXPECT_TRUE(font->getHorizontalKerningForTextUTF32(U"").empty());
}

TEST(FontFreeType, GlyphCollectionsNameTheirCharacters) {
    EXPECT_TRUE(FontFreeType::glyphCollectionText(GlyphCollection::DYNAMIC, "abc").empty());
    const std::u32string nehe = FontFreeType::glyphCollectionText(GlyphCollection::NEHE, nullptr);
    EXPECT_EQ(nehe.size(), 95u);
    EXPECT_EQ(nehe.front(), U' ');
    EXPECT_EQ(nehe.back(), U'~');
    EXPECT_EQ(FontFreeType::glyphCollectionText(GlyphCollection::ASCII, nullptr).size(), 95u + 96u);
    EXPECT_EQ(FontFreeType::glyphCollectionText(GlyphCollection::CUSTOM, "x\xC3\xA9"), U"x\u00E9");
    EXPECT_TRUE(FontFreeType::glyphCollectionText(GlyphCollection::CUSTOM, nullptr).empty());
    LogCapture logs;
    EXPECT_TRUE(FontFreeType::glyphCollectionText(GlyphCollection::CUSTOM, "\xFF").empty());
    EXPECT_TRUE(logs.contains("not UTF-8"));
}

class FontAtlasTest : public ::testing::Test {
protected:
    void TearDown() override { FontAtlasCache::purgeCachedData(); }

    // An atlas held by the test until the end.
    FontAtlas* atlasOf(const TTFConfig& config) {
        FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&config);
        if (atlas) {
            _held.pushBack(atlas);
            atlas->release();
        }
        return atlas;
    }

    Vector<FontAtlas*> _held;
};

TEST_F(FontAtlasTest, PreparesTheCollectionAndPacksGlyphsIntoThePage) {
    FontAtlas* atlas = atlasOf(TTFConfig(kSans, 20, GlyphCollection::NEHE));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getLetterCount(), 95u);
    EXPECT_EQ(atlas->getPageCount(), 1);
    EXPECT_EQ(atlas->getPageWidth(), 512);
    ASSERT_NE(atlas->getTexture(0), nullptr);
    EXPECT_EQ(atlas->getTexture(0)->getPixelsWide(), 512);
    EXPECT_EQ(atlas->getTexture(0)->getPixelFormat(), PixelFormat::A8);
    EXPECT_EQ(atlas->getTexture(1), nullptr);
    EXPECT_GT(atlas->getPageRevision(0), 0u);

    FontLetterDefinition w;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'W', w));
    EXPECT_TRUE(w.validDefinition);
    EXPECT_EQ(w.textureID, 0);
    EXPECT_GE(w.U, FontAtlas::kPadding);
    EXPECT_LE(w.U + w.width, 512.0f);
    EXPECT_LE(w.V + w.height, 512.0f);
    // The glyph's coverage lies where its definition says.
    const std::vector<unsigned char>& page = atlas->getPageBitmap(0);
    unsigned inside = 0;
    for (int y = 0; y < static_cast<int>(w.height); ++y) {
        for (int x = 0; x < static_cast<int>(w.width); ++x) {
            inside += page[static_cast<size_t>(w.V + y) * 512 + static_cast<size_t>(w.U + x)];
        }
    }
    EXPECT_GT(inside, 1000u);
    EXPECT_TRUE(atlas->getPageBitmap(3).empty());

    FontLetterDefinition unknown;
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(U'\u00E9', unknown));
    EXPECT_TRUE(atlas->prepareLetterDefinitions(U"\u00E9\u00E9"));
    EXPECT_TRUE(atlas->getLetterDefinitionForChar(U'\u00E9', unknown));
    EXPECT_EQ(atlas->getLetterCount(), 96u);
}

TEST_F(FontAtlasTest, MissingGlyphsAreLoggedOnceAndGetNoDefinition) {
    FontAtlas* atlas = atlasOf(TTFConfig(kSans, 16));
    ASSERT_NE(atlas, nullptr);
    LogCapture logs;
    EXPECT_FALSE(atlas->prepareLetterDefinitions(U"a\u4E00b\u4E00"));
    EXPECT_FALSE(atlas->prepareLetterDefinitions(U"\u4E00"));
    EXPECT_EQ(logs.count("has no glyph for U+4E00"), 1u);
    FontLetterDefinition letter;
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(U'\u4E00', letter));
    EXPECT_TRUE(atlas->getLetterDefinitionForChar(U'b', letter));
}

TEST_F(FontAtlasTest, FullPagesOpenNewOnesUpToTheCap) {
    FontAtlas* atlas = atlasOf(TTFConfig(kSans, 200));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getPageWidth(), 1024);
    std::u32string many;
    for (char32_t c = 0x30; c <= 0x7A; ++c) {
        many.push_back(c);
    }
    EXPECT_TRUE(atlas->prepareLetterDefinitions(many));
    EXPECT_GT(atlas->getPageCount(), 1);
    FontLetterDefinition z;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(U'z', z));
    EXPECT_EQ(z.textureID, atlas->getPageCount() - 1);

    LogCapture logs;
    for (char32_t c = 0x100; c < 0x300; ++c) {
        many.push_back(c);
    }
    EXPECT_FALSE(atlas->prepareLetterDefinitions(many));
    EXPECT_EQ(atlas->getPageCount(), FontAtlas::kMaxPages);
    EXPECT_TRUE(logs.contains("pages of"));
}

TEST_F(FontAtlasTest, TheCacheSharesAtlasesByConfiguration) {
    const TTFConfig config(kSans, 18);
    FontAtlas* first = atlasOf(config);
    FontAtlas* again = atlasOf(TTFConfig(kSans, 18));
    FontAtlas* other = atlasOf(TTFConfig(kSans, 19));
    TTFConfig outlined(kSans, 18);
    outlined.outlineSize = 2;
    FontAtlas* thick = atlasOf(outlined);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_NE(first, thick);
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 3u);

    LogCapture logs;
    EXPECT_EQ(atlasOf(TTFConfig("/nonexistent.ttf", 18)), nullptr);
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 3u);
}

TEST_F(FontAtlasTest, TheLastReleaseDropsTheAtlas) {
    const TTFConfig config(kSans, 22);
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&config);
    ASSERT_NE(atlas, nullptr);
    FontAtlas* second = FontAtlasCache::getFontAtlasTTF(&config);
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(second));
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 1u);
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(atlas));
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 0u);
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
