#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelPages.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LabelFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Labels of every font kind, drawn without a display: the quads a draw
// queues are checked where they lie and how they are coloured.
class LabelEffectsTest : public LabelFixture {
protected:
    // Every corner of every quad of `moved` lies `offset` away from the
    // same corner of `original`, with the same texture coordinates.
    static void expectMovedCopy(const LabelPages::Batch& moved, const LabelPages::Batch& original, const Vec2& offset) {
        ASSERT_EQ(moved.quads.size(), original.quads.size());
        EXPECT_EQ(moved.texture, original.texture);
        for (size_t q = 0; q < moved.quads.size(); ++q) {
            const V3F_C4B_T2F* a = &moved.quads[q].tl;
            const V3F_C4B_T2F* b = &original.quads[q].tl;
            for (int corner = 0; corner < 4; ++corner) {
                EXPECT_NEAR(a[corner].vertices.x, b[corner].vertices.x + offset.x, 1e-4f) << q << "/" << corner;
                EXPECT_NEAR(a[corner].vertices.y, b[corner].vertices.y + offset.y, 1e-4f) << q << "/" << corner;
                EXPECT_EQ(a[corner].texCoords.u, b[corner].texCoords.u);
                EXPECT_EQ(a[corner].texCoords.v, b[corner].texCoords.v);
            }
        }
    }

    static void expectColored(const LabelPages::Batch& batch, const Color4B& color) {
        for (const V3F_C4B_T2F_Quad& quad : batch.quads) {
            for (const V3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
                EXPECT_EQ(corner->colors, color);
            }
        }
    }

    // The batches from `first` on that a spread shadow stamped: the first at
    // the shadow's own place and alpha, then fainter rings out to the radius.
    static void expectSpreadStamps(const LabelPages& pages, size_t first, const LabelPages::Batch& sharp, int radius,
                            const Color4B& color) {
        const size_t rings = static_cast<size_t>(std::min(radius, 4));
        ASSERT_GE(pages.getBatchCount(), first + 1 + 8 * rings);
        float lowest = 1e9f;
        float highest = -1e9f;
        GLubyte before = color.a;
        for (size_t stamp = 0; stamp <= 8 * rings; ++stamp) {
            const LabelPages::Batch& batch = pages.getBatch(first + stamp);
            ASSERT_EQ(batch.quads.size(), sharp.quads.size());
            const GLubyte alpha = batch.quads.at(0).bl.colors.a;
            if (stamp == 0) {
                expectMovedCopy(batch, sharp, Vec2::ZERO);
                EXPECT_EQ(alpha, color.a);
            } else if (stamp % 8 == 1) {
                EXPECT_LT(alpha, before);  // each ring fainter than the one inside it
                before = alpha;
            } else {
                EXPECT_EQ(alpha, before);
            }
            expectColored(batch, Color4B(color.r, color.g, color.b, alpha));
            lowest = std::min(lowest, batch.quads[0].bl.vertices.x);
            highest = std::max(highest, batch.quads[0].br.vertices.x);
        }
        // Together they reach the radius beyond the sharp shadow on each side.
        EXPECT_NEAR(lowest, sharp.quads[0].bl.vertices.x - static_cast<float>(radius), 1e-3f);
        EXPECT_NEAR(highest, sharp.quads[0].br.vertices.x + static_cast<float>(radius), 1e-3f);
    }
};

// The same effect on a label of each font kind.
class LabelKindsTest : public LabelEffectsTest {
public:
    Label* make(const char* kind) {
        const std::string name(kind);
        if (name == "TrueType") {
            return ttf("AB");
        }
        if (name == "system font") {
            return systemFont("AB");
        }
        return name == "bitmap font" ? bitmapFont("AB") : charMap("01");
    }
};

const char* const kEveryKind[] = {"TrueType", "system font", "bitmap font", "character map"};

TEST_F(LabelKindsTest, AShadowIsTheLettersAgainAtItsOffsetInItsColourBehindThem) {
    for (const char* kind : kEveryKind) {
        SCOPED_TRACE(kind);
        Label* label = make(kind);
        ASSERT_NE(label, nullptr);
        label->setOpacity(128);
        label->enableShadow(Color4B(10, 20, 30, 200), Size(3, -5));
        const LabelPages& pages = draw(label);
        ASSERT_EQ(pages.getBatchCount(), 2u);
        const LabelPages::Batch& shadow = pages.getBatch(0);
        const LabelPages::Batch& text = pages.getBatch(1);
        EXPECT_EQ(text.quads.size(), label->getLetterQuads().size());
        expectMovedCopy(shadow, text, Vec2(3, -5));
        // A silhouette in the shadow colour, whatever colours the letters have.
        EXPECT_STREQ(shadow.program, GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR);
        EXPECT_EQ(shadow.blendFunc, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        expectColored(shadow, Color4B(10, 20, 30, 200 * 128 / 255));

        label->disableEffect(LabelEffect::SHADOW);
        EXPECT_EQ(draw(label).getBatchCount(), 1u);
        label->enableShadow();
        label->disableEffect();
        EXPECT_EQ(draw(label).getBatchCount(), 1u);
    }
}

TEST_F(LabelKindsTest, ItalicsSlantEveryLetterAboutItsBaseline) {
    for (const char* kind : kEveryKind) {
        SCOPED_TRACE(kind);
        Label* label = make(kind);
        ASSERT_NE(label, nullptr);
        label->enableItalics();
        const LabelPages::Batch& text = draw(label).getBatch(0);
        const std::vector<LabelLetterQuad>& letters = label->getLetterQuads();
        ASSERT_EQ(text.quads.size(), letters.size());
        for (size_t i = 0; i < letters.size(); ++i) {
            const LabelLetterQuad& letter = letters[i];
            const V3F_C4B_T2F_Quad& quad = text.quads[i];
            const float bottomShift = Label::kItalicSlant * (letter.position.y - letter.baseline);
            const float topShift = bottomShift + Label::kItalicSlant * letter.size.height;
            EXPECT_NEAR(quad.bl.vertices.x, letter.position.x + bottomShift, 1e-4f);
            EXPECT_NEAR(quad.br.vertices.x, letter.position.x + letter.size.width + bottomShift, 1e-4f);
            EXPECT_NEAR(quad.tl.vertices.x, letter.position.x + topShift, 1e-4f);
            EXPECT_NEAR(quad.tr.vertices.x, letter.position.x + letter.size.width + topShift, 1e-4f);
            EXPECT_FLOAT_EQ(quad.tl.vertices.y, letter.position.y + letter.size.height);
        }
        label->disableEffect(LabelEffect::ITALICS);
        const V3F_C4B_T2F_Quad& upright = draw(label).getBatch(0).quads.at(0);
        EXPECT_FLOAT_EQ(upright.tl.vertices.x, upright.bl.vertices.x);
    }
}

TEST_F(LabelEffectsTest, ItalicDescendersLeanLeftBelowTheBaseline) {
    Label* label = ttf("Hp");
    ASSERT_NE(label, nullptr);
    label->enableItalics();
    const LabelPages::Batch& text = draw(label).getBatch(0);
    const LabelLetterQuad& h = label->getLetterQuads().at(0);
    const LabelLetterQuad& p = label->getLetterQuads().at(1);
    EXPECT_FLOAT_EQ(h.baseline, label->getLines().at(0).baseline);
    EXPECT_NEAR(h.position.y, h.baseline, 1.0f);  // an H stands on the baseline
    EXPECT_NEAR(text.quads[0].bl.vertices.x, h.position.x, 0.25f);
    EXPECT_LT(p.position.y, p.baseline - 2);
    EXPECT_LT(text.quads[1].bl.vertices.x, p.position.x - 0.4f);
    EXPECT_NEAR(text.quads[0].tl.vertices.x - text.quads[0].bl.vertices.x, 0.2f * h.size.height, 1e-4f);
}

TEST_F(LabelEffectsTest, UnderlinesAndStrikethroughsSpanEachLineInTheTextColour) {
    Label* label = held(Label::createWithTTF("Hi\nHHHH", kSans, 20, Size::ZERO, TextHAlignment::CENTER));
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(0, 255, 0, 200));
    label->enableUnderline();
    const std::vector<LabelLine>& lines = label->getLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[0].x, lines[1].x + 10);  // the shorter line is centred

    const LabelPages& underlined = draw(label);
    ASSERT_EQ(underlined.getBatchCount(), 2u);
    const LabelPages::Batch& bars = underlined.getBatch(1);
    EXPECT_STREQ(bars.program, GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP);
    EXPECT_EQ(bars.texture, nullptr);
    EXPECT_EQ(bars.blendFunc, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    expectColored(bars, Color4B(0, 255, 0, 200));
    ASSERT_EQ(bars.quads.size(), 2u);
    const float lineHeight = label->getLineHeight();
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const V3F_C4B_T2F_Quad& bar = bars.quads[n];
        EXPECT_FLOAT_EQ(bar.bl.vertices.x, lines[n].x);
        EXPECT_FLOAT_EQ(bar.br.vertices.x, lines[n].x + lines[n].width);
        EXPECT_LE(bar.tl.vertices.y, lines[n].baseline);
        EXPECT_GT(bar.bl.vertices.y, lines[n].baseline - lineHeight / 5);
        EXPECT_GE(bar.tl.vertices.y - bar.bl.vertices.y, 1.0f);
    }
    // The line reaches as far as its last letter does.
    const LabelLetterQuad& last = label->getLetterQuads().back();
    EXPECT_NEAR(bars.quads[1].br.vertices.x, last.position.x + last.size.width, 3.0f);

    label->disableEffect(LabelEffect::UNDERLINE);
    label->enableStrikethrough();
    const LabelPages::Batch& struck = draw(label).getBatch(1);
    ASSERT_EQ(struck.quads.size(), 2u);
    // Through the middle of an H.
    const LabelLetterQuad& h = label->getLetterQuads().front();
    const float middle = (struck.quads[0].bl.vertices.y + struck.quads[0].tl.vertices.y) / 2;
    EXPECT_GT(middle, h.position.y + h.size.height / 4);
    EXPECT_LT(middle, h.position.y + h.size.height * 3 / 4);

    label->enableUnderline();
    EXPECT_EQ(draw(label).getBatch(1).quads.size(), 4u);
    label->disableEffect();
    EXPECT_EQ(draw(label).getBatchCount(), 1u);

    // Lines clamped away, and lines of spaces alone, have no bars.
    Label* clamped = held(Label::createWithTTF("Hi\n \nHHHH", kSans, 20, Size(200, lineHeight + 1)));
    ASSERT_NE(clamped, nullptr);
    clamped->setOverflow(Label::Overflow::CLAMP);
    clamped->enableUnderline();
    ASSERT_EQ(clamped->getLines().size(), 3u);
    const LabelPages::Batch& clampedBars = draw(clamped).getBatch(1);
    ASSERT_EQ(clampedBars.quads.size(), 1u);
    EXPECT_FLOAT_EQ(clampedBars.quads[0].br.vertices.x, clamped->getLines()[0].width);
}

TEST_F(LabelEffectsTest, AShadowFallsFromTheBarsToo) {
    Label* label = charMap("0123");
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 0, 0));
    label->enableUnderline();
    label->enableShadow(Color4B::BLACK, Size(2, -3));
    const LabelPages& pages = draw(label);
    ASSERT_EQ(pages.getBatchCount(), 4u);  // shadow letters and bars, then the text's
    const LabelPages::Batch& shadowBars = pages.getBatch(1);
    const LabelPages::Batch& bars = pages.getBatch(3);
    expectMovedCopy(shadowBars, bars, Vec2(2, -3));
    expectColored(shadowBars, Color4B::BLACK);
    // A character map's letters stand on their cell's bottom, its node colour is its text colour.
    expectColored(bars, Color4B(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(bars.quads.at(0).bl.vertices.x, 0.0f);
    EXPECT_FLOAT_EQ(bars.quads.at(0).br.vertices.x, 32.0f);
    EXPECT_LE(bars.quads.at(0).tl.vertices.y, 0.0f);
}

TEST_F(LabelEffectsTest, ABitmapFontsLettersStandOnItsBase) {
    Label* label = bitmapFont("AB");
    ASSERT_NE(label, nullptr);
    const LabelLine& line = label->getLines().at(0);
    EXPECT_FLOAT_EQ(line.top - line.baseline, 16.0f);
    EXPECT_FLOAT_EQ(label->getLetterQuads().at(0).baseline, line.baseline);

    write("baseless.fnt", std::string(kFnt).replace(std::string(kFnt).find(" base=16"), 8, ""));
    Label* baseless = held(Label::createWithBMFont("baseless.fnt", "AB"));
    ASSERT_NE(baseless, nullptr);
    EXPECT_FLOAT_EQ(baseless->getLines().at(0).top - baseless->getLines().at(0).baseline, 20.0f);
}

TEST_F(LabelEffectsTest, AGlowIsAHaloOfStampsAroundFontGlyphsOnly) {
    Label* label = ttf("AB", 36);
    ASSERT_NE(label, nullptr);
    label->enableShadow();
    label->enableGlow(Color4B(0, 255, 0, 255));
    const LabelPages& pages = draw(label);
    constexpr size_t kStamps = 8;
    ASSERT_EQ(pages.getBatchCount(), 1 + kStamps + 1);  // shadow, glow, text
    const LabelPages::Batch& text = pages.getBatch(kStamps + 1);
    const float radius = std::clamp(36.0f / 12.0f, 1.5f, 6.0f);
    for (size_t stamp = 0; stamp < kStamps; ++stamp) {
        SCOPED_TRACE(stamp);
        const LabelPages::Batch& glow = pages.getBatch(1 + stamp);
        EXPECT_STREQ(glow.program, GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR);
        expectColored(glow, Color4B(0, 255, 0, 255));
        const float angle = 6.28318530718f * static_cast<float>(stamp) / kStamps;
        expectMovedCopy(glow, text, Vec2(radius * std::cos(angle), radius * std::sin(angle)));
    }
    label->disableEffect(LabelEffect::GLOW);
    EXPECT_EQ(draw(label).getBatchCount(), 2u);

    Label* cells = charMap("01");
    ASSERT_NE(cells, nullptr);
    cells->enableGlow(Color4B::GREEN);
    EXPECT_EQ(cells->getLabelEffectType(), LabelEffect::GLOW);
    EXPECT_EQ(draw(cells).getBatchCount(), 1u);
}

TEST_F(LabelEffectsTest, AGlowTakesTheOutlinesPlaceWithItsGrownGlyphs) {
    Label* label = ttf("H");
    ASSERT_NE(label, nullptr);
    const float width = label->getLetterQuads().at(0).size.width;
    label->enableOutline(Color4B::RED, 3);
    EXPECT_GT(label->getLetterQuads().at(0).size.width, width + 4);
    label->enableGlow(Color4B::GREEN);
    EXPECT_EQ(label->getOutlineSize(), 0);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 0);
    EXPECT_FLOAT_EQ(label->getLetterQuads().at(0).size.width, width);
    label->disableEffect();
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    EXPECT_FLOAT_EQ(label->getLetterQuads().at(0).size.width, width);
}

// The coverage a quad shows of an atlas page, row by row.
std::vector<unsigned char> coverageUnder(const FontAtlas& atlas, int page, const V3F_C4B_T2F_Quad& quad) {
    const int side = atlas.getPageWidth();
    const auto left = static_cast<int>(std::lround(quad.tl.texCoords.u * side));
    const auto top = static_cast<int>(std::lround(quad.tl.texCoords.v * side));
    const auto right = static_cast<int>(std::lround(quad.br.texCoords.u * side));
    const auto bottom = static_cast<int>(std::lround(quad.br.texCoords.v * side));
    std::vector<unsigned char> coverage;
    const std::vector<unsigned char>& bitmap = atlas.getPageBitmap(page);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            coverage.push_back(bitmap.at(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)));
        }
    }
    return coverage;
}

TEST_F(LabelEffectsTest, AnOutlineIsARingInItsColourBehindTheFillInTheTextColour) {
    constexpr int kOutline = 3;
    for (bool system : {false, true}) {
        SCOPED_TRACE(system ? "system font" : "TrueType");
        Label* plain = system ? systemFont("HB") : ttf("HB");
        Label* label = system ? systemFont("HB") : ttf("HB");
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(label, nullptr);
        for (Label* each : {plain, label}) {
            each->setOpacity(128);
            each->setTextColor(Color4B(0, 255, 0, 255));
        }
        label->enableOutline(Color4B(255, 0, 0, 200), kOutline);
        const LabelPages& pages = draw(label);
        ASSERT_EQ(pages.getBatchCount(), 2u);
        const LabelPages::Batch& ring = pages.getBatch(0);
        const LabelPages::Batch& fill = pages.getBatch(1);
        EXPECT_STREQ(ring.program, GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR);
        EXPECT_EQ(ring.blendFunc, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        expectColored(ring, Color4B(255, 0, 0, 200 * 128 / 255));
        expectColored(fill, Color4B(0, 255, 0, 128));
        EXPECT_NE(fill.texture, ring.texture);

        // The ring is the outlined glyphs as laid out; the fill is the plain
        // glyph, where it stands against its pen and baseline without an outline.
        const LabelPages::Batch& plainText = draw(plain).getBatch(0);
        const std::vector<LabelLetterQuad>& letters = label->getLetterQuads();
        const std::vector<LabelLetterQuad>& plainLetters = plain->getLetterQuads();
        ASSERT_EQ(ring.quads.size(), 2u);
        ASSERT_EQ(fill.quads.size(), 2u);
        ASSERT_EQ(plainText.quads.size(), 2u);
        FontAtlas* fills = FontAtlasCache::getGlyphCoverageAtlas(label->getFontAtlas(), GlyphPart::FILL, 0);
        ASSERT_NE(fills, nullptr);
        EXPECT_EQ(fill.texture, fills->getTexture(0));
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const V3F_C4B_T2F_Quad& f = fill.quads[i];
            const V3F_C4B_T2F_Quad& p = plainText.quads[i];
            const V3F_C4B_T2F_Quad& r = ring.quads[i];
            EXPECT_FLOAT_EQ(r.bl.vertices.x, letters[i].position.x);
            EXPECT_FLOAT_EQ(r.bl.vertices.y, letters[i].position.y);
            // Each letter before it moves the pen on by the outline on both sides.
            EXPECT_FLOAT_EQ(f.bl.vertices.x, p.bl.vertices.x + 2.0f * kOutline * static_cast<float>(i));
            EXPECT_FLOAT_EQ(f.bl.vertices.y - letters[i].baseline, p.bl.vertices.y - plainLetters[i].baseline);
            EXPECT_FLOAT_EQ(f.tr.vertices.x - f.bl.vertices.x, p.tr.vertices.x - p.bl.vertices.x);
            EXPECT_FLOAT_EQ(f.tr.vertices.y - f.bl.vertices.y, p.tr.vertices.y - p.bl.vertices.y);
            EXPECT_EQ(coverageUnder(*fills, 0, f), coverageUnder(*plain->getFontAtlas(), 0, p));
            // The ring reaches the outline's size beyond the fill on every side.
            EXPECT_NEAR(f.bl.vertices.x - r.bl.vertices.x, kOutline, 1.0f);
            EXPECT_NEAR(r.tr.vertices.x - f.tr.vertices.x, kOutline, 1.0f);
            EXPECT_NEAR(f.bl.vertices.y - r.bl.vertices.y, kOutline, 1.0f);
            EXPECT_NEAR(r.tr.vertices.y - f.tr.vertices.y, kOutline, 1.0f);
        }
        FontAtlasCache::releaseFontAtlas(fills);
    }
}

TEST_F(LabelEffectsTest, AnOutlineDisabledOrGivenNoSizeLeavesThePlainGlyphs) {
    Label* plain = ttf("Hi");
    Label* label = ttf("Hi");
    ASSERT_NE(label, nullptr);
    const LabelPages::Batch plainText = draw(plain).getBatch(0);
    const auto expectPlain = [&](const char* after) {
        SCOPED_TRACE(after);
        const LabelPages& pages = draw(label);
        ASSERT_EQ(pages.getBatchCount(), 1u);
        expectMovedCopy(pages.getBatch(0), plainText, Vec2::ZERO);
    };
    label->enableOutline(Color4B::BLUE);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
    EXPECT_EQ(label->getEffectColor(), Color4F::BLUE);
    expectPlain("no size");

    label->enableOutline(Color4B::BLUE, 2);
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_EQ(draw(label).getBatchCount(), 2u);
    label->disableEffect(LabelEffect::OUTLINE);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    expectPlain("disabled");

    label->enableOutline(Color4B::BLUE, 2);
    label->disableEffect();
    expectPlain("every effect disabled");

    // A glow takes the place of the ring.
    label->enableOutline(Color4B::BLUE, 2);
    label->enableGlow(Color4B::GREEN);
    EXPECT_EQ(draw(label).getBatchCount(), 8u + 1u);

    // An outline a configuration asks for is drawn as one.
    TTFConfig outlined(kSans, 20);
    outlined.outlineSize = 2;
    label->setTTFConfig(outlined);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
    EXPECT_EQ(draw(label).getBatchCount(), 2u);
}

TEST_F(LabelEffectsTest, AnOutlineOnImageLettersIsKeptUnseen) {
    for (Label* label : {bitmapFont("AB"), charMap("01")}) {
        ASSERT_NE(label, nullptr);
        const LabelPages::Batch before = draw(label).getBatch(0);
        label->enableOutline(Color4B::RED, 3);
        EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
        EXPECT_EQ(label->getEffectColor(), Color4F::RED);
        EXPECT_EQ(label->getOutlineSize(), 3);
        const LabelPages& pages = draw(label);
        ASSERT_EQ(pages.getBatchCount(), 1u);
        expectMovedCopy(pages.getBatch(0), before, Vec2::ZERO);
    }
}

TEST_F(LabelEffectsTest, ABlurredShadowOfFontGlyphsIsTheirCoverageSpreadOverTheRadius) {
    const struct {
        int given;
        int drawn;  // the radius the shadow is drawn with
    } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {4, 4}, {32, 32}, {1000, 32}};
    for (bool system : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(system ? "system font " : "TrueType ") + std::to_string(c.given));
            Label* label = system ? systemFont("Ag") : ttf("Ag");
            ASSERT_NE(label, nullptr);
            label->enableShadow(Color4B(10, 20, 30, 200), Size(3, -5), c.given);
            EXPECT_FLOAT_EQ(label->getShadowBlurRadius(), static_cast<float>(std::max(0, c.given)));
            const LabelPages& pages = draw(label);
            ASSERT_EQ(pages.getBatchCount(), 2u);
            const LabelPages::Batch& shadow = pages.getBatch(0);
            const LabelPages::Batch& text = pages.getBatch(1);
            expectColored(shadow, Color4B(10, 20, 30, 200));
            if (c.drawn == 0) {
                expectMovedCopy(shadow, text, Vec2(3, -5));  // sharp, as it always was
                continue;
            }
            EXPECT_NE(shadow.texture, text.texture);
            ASSERT_EQ(shadow.quads.size(), text.quads.size());
            const auto r = static_cast<float>(c.drawn);
            for (size_t q = 0; q < text.quads.size(); ++q) {
                SCOPED_TRACE(q);
                EXPECT_FLOAT_EQ(shadow.quads[q].bl.vertices.x, text.quads[q].bl.vertices.x + 3 - r);
                EXPECT_FLOAT_EQ(shadow.quads[q].bl.vertices.y, text.quads[q].bl.vertices.y - 5 - r);
                EXPECT_FLOAT_EQ(shadow.quads[q].tr.vertices.x, text.quads[q].tr.vertices.x + 3 + r);
                EXPECT_FLOAT_EQ(shadow.quads[q].tr.vertices.y, text.quads[q].tr.vertices.y - 5 + r);
            }
        }
    }
}

TEST_F(LabelEffectsTest, ABlurredShadowOfAnOutlinedLabelIsOfTheOutlinedGlyphs) {
    Label* label = ttf("H");
    ASSERT_NE(label, nullptr);
    label->enableOutline(Color4B::RED, 3);
    label->enableShadow(Color4B::BLACK, Size(2, -2), 5);
    const LabelPages& pages = draw(label);
    ASSERT_EQ(pages.getBatchCount(), 3u);  // shadow, ring, fill
    const V3F_C4B_T2F_Quad& shadow = pages.getBatch(0).quads.at(0);
    const V3F_C4B_T2F_Quad& ring = pages.getBatch(1).quads.at(0);
    EXPECT_FLOAT_EQ(shadow.bl.vertices.x, ring.bl.vertices.x + 2 - 5);
    EXPECT_FLOAT_EQ(shadow.tr.vertices.x, ring.tr.vertices.x + 2 + 5);
}

TEST_F(LabelKindsTest, ABlurredShadowOfImageLettersIsStampsSpreadOverTheRadius) {
    const Color4B color(10, 20, 30, 200);
    for (const char* kind : {"bitmap font", "character map"}) {
        for (int radius : {1, 3, 4, 32, 1000}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(radius));
            Label* label = make(kind);
            ASSERT_NE(label, nullptr);
            label->enableShadow(color, Size(3, -5));
            const LabelPages::Batch sharp = draw(label).getBatch(0);
            label->enableShadow(color, Size(3, -5), radius);
            const LabelPages& pages = draw(label);
            const int drawn = std::min(radius, 32);
            ASSERT_EQ(pages.getBatchCount(), 1 + 8 * static_cast<size_t>(std::min(drawn, 4)) + 1);
            expectSpreadStamps(pages, 0, sharp, drawn, color);
        }
    }
}

TEST_F(LabelEffectsTest, TheBarsOfABlurredShadowAreSpreadStamps) {
    Label* label = ttf("Hi");
    ASSERT_NE(label, nullptr);
    label->enableUnderline();
    label->enableShadow(Color4B::BLACK, Size(2, -3));
    const LabelPages::Batch sharpBars = draw(label).getBatch(1);
    label->enableShadow(Color4B::BLACK, Size(2, -3), 2);
    const LabelPages& pages = draw(label);
    // The blurred glyphs, the bars' stamps, then the text and its bars.
    ASSERT_EQ(pages.getBatchCount(), 1 + 1 + 8 * 2 + 2u);
    EXPECT_NE(pages.getBatch(0).texture, nullptr);
    expectSpreadStamps(pages, 1, sharpBars, 2, Color4B::BLACK);
}

TEST_F(LabelEffectsTest, TheAtlasesOfFillsAndBlurredShadowsGoWhenNoLabelUsesThem) {
    ASSERT_NE(ttf("Hi"), nullptr);  // holds the plain atlas throughout
    const size_t plainOnly = FontAtlasCache::getCachedAtlasCount();
    Label* label = Label::createWithTTF("Hi", kSans, 20);
    ASSERT_NE(label, nullptr);
    label->retain();
    const struct {
        const char* step;
        void (*apply)(Label*);
        size_t added;  // atlases beside the plain one while the label holds them
    } steps[] = {
        {"a blurred shadow", [](Label* l) { l->enableShadow(Color4B::BLACK, Size(2, -2), 3); }, 1},
        {"another radius", [](Label* l) { l->enableShadow(Color4B::BLACK, Size(2, -2), 5); }, 1},
        {"an outline too", [](Label* l) { l->enableOutline(Color4B::RED, 2); }, 3},  // outlined, fill, blurred
        {"a sharp shadow", [](Label* l) { l->enableShadow(Color4B::BLACK, Size(2, -2), 0); }, 2},
        {"no effects", [](Label* l) { l->disableEffect(); }, 0},
        {"a blurred shadow again", [](Label* l) { l->enableShadow(Color4B::BLACK, Size(2, -2), 3); }, 1},
        {"the shadow disabled", [](Label* l) { l->disableEffect(LabelEffect::SHADOW); }, 0},
        {"a blurred shadow once more", [](Label* l) { l->enableShadow(Color4B::BLACK, Size(2, -2), 3); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.apply(label);
        draw(label);
        EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), plainOnly + step.added);
    }
    label->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), plainOnly);
}

// The coverage a glyph's bitmap holds altogether.
long inkOf(const GlyphBitmap& glyph) {
    long ink = 0;
    for (unsigned char value : glyph.pixels) {
        ink += value;
    }
    return ink;
}

TEST(FontFreeTypeBold, ThickensStrokesAndMovesThePenOnByTheStrength) {
    const struct {
        float size;
        int strength;
    } cases[] = {{12, 1}, {20, 1}, {48, 2}, {100, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        FontFreeType* plain = FontFreeType::create(kSans, c.size, GlyphCollection::DYNAMIC, nullptr);
        FontFreeType* bold = FontFreeType::create(kSans, c.size, GlyphCollection::DYNAMIC, nullptr, false, 0, true);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(bold, nullptr);
        EXPECT_FALSE(plain->isBold());
        EXPECT_EQ(bold->getBoldStrength(), c.strength);
        for (char32_t code : {U'l', U'H', U' '}) {
            GlyphBitmap thin;
            GlyphBitmap thick;
            ASSERT_TRUE(plain->renderGlyph(code, thin));
            ASSERT_TRUE(bold->renderGlyph(code, thick));
            EXPECT_EQ(thick.xAdvance, thin.xAdvance + c.strength);
            if (code != U' ') {
                EXPECT_GE(thick.width, thin.width + c.strength);
                EXPECT_GT(inkOf(thick), inkOf(thin) + static_cast<long>(thin.height) * 255 * c.strength / 2);
            }
        }
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A solid block of coverage, 6 x 10, standing on the baseline two pixels right of the pen.
GlyphBitmap solidBlock() {
    GlyphBitmap block;
    block.width = 6;
    block.height = 10;
    block.bearingX = 2;
    block.bearingY = 10;
    block.xAdvance = 9;
    block.pixels.assign(60, 255);
    return block;
}

TEST(GlyphBlur, SpreadsCoverageOverTheRadiusEvenlyAndNoFurther) {
    const GlyphBitmap block = solidBlock();
    for (int radius : {1, 2, 3, 5, 8, 32}) {
        SCOPED_TRACE(radius);
        const GlyphBitmap blurred = blurGlyph(block, radius);
        ASSERT_EQ(blurred.width, block.width + 2 * radius);
        ASSERT_EQ(blurred.height, block.height + 2 * radius);
        ASSERT_EQ(blurred.pixels.size(), static_cast<size_t>(blurred.width * blurred.height));
        EXPECT_EQ(blurred.bearingX, block.bearingX - radius);
        EXPECT_EQ(blurred.bearingY, block.bearingY + radius);
        EXPECT_EQ(blurred.xAdvance, block.xAdvance);
        const auto at = [&](int x, int y) {
            return static_cast<int>(blurred.pixels[static_cast<size_t>(y * blurred.width + x)]);
        };
        // As much coverage as before (less what rounding loses), spread evenly.
        EXPECT_NEAR(static_cast<double>(inkOf(blurred)), static_cast<double>(inkOf(block)), inkOf(block) * 0.04);
        for (int y = 0; y < blurred.height; ++y) {
            for (int x = 0; x < blurred.width; ++x) {
                ASSERT_EQ(at(x, y), at(blurred.width - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(at(x, y), at(x, blurred.height - 1 - y)) << x << "," << y;
            }
        }
        // Along the middle row it rises from the bitmap's edge towards the
        // block, partial just outside where the block's edge was.
        const int middle = blurred.height / 2;
        for (int x = 1; x <= radius + block.width / 2; ++x) {
            EXPECT_GE(at(x, middle), at(x - 1, middle)) << x;
        }
        EXPECT_GT(at(radius - 1, middle), 0);
        EXPECT_LT(at(radius - 1, middle), 255);
        if (radius <= 3) {
            EXPECT_GT(at(0, middle), 0);  // a small radius reaches its full width
        }
    }
}

TEST(GlyphBlur, TheRadiusIsBoundedAndBlankGlyphsStayBlank) {
    const GlyphBitmap block = solidBlock();
    const GlyphBitmap widest = blurGlyph(block, kMaxGlyphBlurRadius);
    for (int radius : {kMaxGlyphBlurRadius + 1, 1000, std::numeric_limits<int>::max()}) {
        const GlyphBitmap bounded = blurGlyph(block, radius);
        EXPECT_EQ(bounded.width, widest.width) << radius;
        EXPECT_EQ(bounded.pixels, widest.pixels) << radius;
    }
    for (int radius : {0, -1, std::numeric_limits<int>::min()}) {
        const GlyphBitmap same = blurGlyph(block, radius);
        EXPECT_EQ(same.width, block.width) << radius;
        EXPECT_EQ(same.pixels, block.pixels) << radius;
    }
    GlyphBitmap space;
    space.xAdvance = 7;
    const GlyphBitmap blurredSpace = blurGlyph(space, 4);
    EXPECT_EQ(blurredSpace.width, 0);
    EXPECT_TRUE(blurredSpace.pixels.empty());
    EXPECT_EQ(blurredSpace.xAdvance, 7);
    GlyphBitmap truncated = block;
    truncated.pixels.resize(10);
    EXPECT_EQ(blurGlyph(truncated, 4).width, block.width);
}

TEST(FontFreeTypeOutline, TheFillIsThePlainGlyphWithTheOutlinedAdvance) {
    FontFreeType* plain = FontFreeType::create(kSans, 24, GlyphCollection::DYNAMIC, nullptr);
    FontFreeType* outlined = FontFreeType::create(kSans, 24, GlyphCollection::DYNAMIC, nullptr, false, 2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    for (char32_t code : {U'H', U'o', U' '}) {
        GlyphBitmap glyph;
        GlyphBitmap whole;
        GlyphBitmap fill;
        ASSERT_TRUE(plain->renderGlyph(code, glyph));
        ASSERT_TRUE(outlined->renderGlyph(code, whole, GlyphPart::WHOLE));
        ASSERT_TRUE(outlined->renderGlyph(code, fill, GlyphPart::FILL));
        EXPECT_EQ(fill.pixels, glyph.pixels);
        EXPECT_EQ(fill.bearingX, glyph.bearingX);
        EXPECT_EQ(fill.bearingY, glyph.bearingY);
        EXPECT_EQ(fill.xAdvance, glyph.xAdvance + 4);
        EXPECT_EQ(whole.xAdvance, fill.xAdvance);
        // A plain face has one coverage.
        GlyphBitmap plainFill;
        ASSERT_TRUE(plain->renderGlyph(code, plainFill, GlyphPart::FILL));
        EXPECT_EQ(plainFill.pixels, glyph.pixels);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST_F(LabelEffectsTest, BoldWidensFontLabelsInAnAtlasOfTheirOwn) {
    for (Label* label : {ttf("Hello"), systemFont("Hello")}) {
        ASSERT_NE(label, nullptr);
        const float width = label->getContentSize().width;
        FontAtlas* plain = label->getFontAtlas();
        label->enableBold();
        EXPECT_TRUE(label->isBoldEnabled());
        EXPECT_NE(label->getFontAtlas(), plain);
        EXPECT_TRUE(label->getFontAtlas()->getFont()->isBold());
        EXPECT_FLOAT_EQ(label->getContentSize().width, width + 5);  // a pixel more for each letter at 20
        label->disableEffect(LabelEffect::BOLD);
        EXPECT_FALSE(label->isBoldEnabled());
        EXPECT_FALSE(label->getFontAtlas()->getFont()->isBold());
        EXPECT_FLOAT_EQ(label->getContentSize().width, width);
    }

    // A new configuration (a script's never says bold) keeps the effect;
    // a bold one turns it on.
    Label* label = ttf("Hello");
    label->enableBold();
    EXPECT_TRUE(label->getTTFConfig().bold);
    label->setTTFConfig(TTFConfig(kSans, 24));
    EXPECT_TRUE(label->isBoldEnabled());
    EXPECT_TRUE(label->getFontAtlas()->getFont()->isBold());
    EXPECT_FLOAT_EQ(label->getFontAtlas()->getFontSize(), 24.0f);

    Label* plain = ttf("Hello");
    TTFConfig bold(kSans, 20);
    bold.bold = true;
    plain->setTTFConfig(bold);
    EXPECT_TRUE(plain->isBoldEnabled());
    plain->disableEffect(LabelEffect::BOLD);
    EXPECT_FALSE(plain->getTTFConfig().bold);
    EXPECT_NE(FontAtlasCache::keyForTTFConfig(bold), FontAtlasCache::keyForTTFConfig(TTFConfig(kSans, 20)));
}

TEST_F(LabelEffectsTest, BoldLeavesImageLettersAsTheyAre) {
    for (Label* label : {bitmapFont("AB"), charMap("01")}) {
        ASSERT_NE(label, nullptr);
        const Size size = label->getContentSize();
        FontAtlas* atlas = label->getFontAtlas();
        label->enableBold();
        EXPECT_TRUE(label->isBoldEnabled());
        EXPECT_EQ(label->getFontAtlas(), atlas);
        EXPECT_EQ(label->getContentSize(), size);
    }
}

TEST_F(LabelEffectsTest, ImageLettersBlendAsTheirPremultipliedPagesNeed) {
    Label* cells = charMap("0");
    Label* font = ttf("A");
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cells->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(font->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    cells->setOpacity(128);
    // The letters' colour is premultiplied to match.
    expectColored(draw(cells).getBatch(0), Color4B(128, 128, 128, 128));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
