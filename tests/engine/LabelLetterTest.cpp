#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelPages.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/LabelFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Letters of labels of every font kind taken out as sprites, checked
// against the quads the layout gives them and against what the label
// itself still queues, without a display.
class LabelLetterTest : public LabelFixture {
protected:
    // The sprite with a reference of the test's, the autorelease pool drained.
    static Sprite* retained(Sprite* sprite) {
        if (sprite) {
            sprite->retain();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        return sprite;
    }

    // The laid-out letter of the character at the index.
    static const LabelLetterQuad& quadOf(const Label* label, int letterIndex) {
        for (const LabelLetterQuad& quad : label->getLetterQuads()) {
            if (quad.letterIndex == letterIndex) {
                return quad;
            }
        }
        ADD_FAILURE() << "no letter " << letterIndex;
        return label->getLetterQuads().front();
    }

    // The sprite shows the letter's glyph of its page and covers its quad exactly.
    static void expectCovers(const Sprite* sprite, const Label* label, const LabelLetterQuad& quad) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), label);
        EXPECT_EQ(sprite->getTexture(), label->getFontAtlas()->getTexture(quad.page));
        EXPECT_EQ(sprite->getTextureRect(), quad.textureRect);
        const Rect box = sprite->getBoundingBox();
        EXPECT_NEAR(box.origin.x, quad.position.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, quad.position.y, 1e-3f);
        EXPECT_NEAR(box.size.width, quad.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, quad.size.height, 1e-3f);
    }

    // The quads of every batch that draws letters from a page.
    static std::vector<size_t> letterQuadCounts(const LabelPages& pages) {
        std::vector<size_t> counts;
        for (size_t b = 0; b < pages.getBatchCount(); ++b) {
            if (pages.getBatch(b).texture) {
                counts.push_back(pages.getBatch(b).quads.size());
            }
        }
        return counts;
    }
};

// A label of some kind, made the way a case names.
struct LabelKind {
    const char* name;
    std::function<Label*()> make;
};

TEST_F(LabelLetterTest, ALetterSpriteCoversItsQuadWithItsGlyph) {
    const std::vector<LabelKind> kinds = {
        {"TrueType", [this] { return ttf("Ag j"); }},
        {"system font", [this] { return systemFont("Ag j"); }},
        {"bitmap font", [this] { return bitmapFont("AB A"); }},
        {"bitmap font drawn larger", [this] {
             Label* label = bitmapFont("AB A");
             label->setBMFontSize(32);
             return label;
         }},
        {"character map", [this] { return charMap("03 1"); }},
        {"shrunk to fit", [this] {
             Label* label = ttf("Ag j");
             label->setDimensions(20, 10);
             label->setOverflow(Label::Overflow::SHRINK);
             return label;
         }},
    };
    for (const LabelKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Label* label = kind.make();
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->getLetterQuads().size(), 3u);
        for (const LabelLetterQuad& quad : label->getLetterQuads()) {
            SCOPED_TRACE(quad.letterIndex);
            expectCovers(label->getLetter(quad.letterIndex), label, quad);
        }
        EXPECT_EQ(label->getChildrenCount(), 3);
    }
}

TEST_F(LabelLetterTest, CharactersWithoutADrawnLetterGiveNoSprite) {
    struct Case {
        const char* text;
        int index;
    };
    const std::vector<Case> cases = {
        {"a b", 1},      // a space
        {"a\nb", 1},     // a line break
        {"a b", -1},     // before the text
        {"a b", 3},      // just past it
        {"a b", 99},
        {"", 0},
        {"a\xe2\x80\x83" "b", 1},  // an em space: a glyph with no bitmap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.index));
        Label* label = ttf(c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLetter(c.index), nullptr);
        EXPECT_EQ(label->getChildrenCount(), 0);
    }
    // Letters a clamped label leaves out are not drawn, so they have no sprite either.
    Label* clamped = ttf("ab\ncd");
    clamped->setDimensions(100, 15);
    clamped->setOverflow(Label::Overflow::CLAMP);
    EXPECT_EQ(clamped->getLetter(3), nullptr);
    // Indices count characters, not bytes: "é" is two bytes.
    Label* accented = ttf("\xc3\xa9x");
    EXPECT_NE(accented->getLetter(1), nullptr);
    EXPECT_EQ(accented->getLetter(2), nullptr);
}

TEST_F(LabelLetterTest, ALetterKeepsOneSpriteAcrossRequests) {
    Label* label = ttf("AB");
    Sprite* first = label->getLetter(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(label->getLetter(1), first);
    EXPECT_NE(label->getLetter(0), first);
    EXPECT_EQ(label->getChildrenCount(), 2);
}

TEST_F(LabelLetterTest, ALetterWithASpriteLeavesEveryPassOfTheLabel) {
    struct Case {
        const char* name;
        std::function<void(Label*)> effect;
    };
    const std::vector<Case> cases = {
        {"no effect", [](Label*) {}},
        {"shadow", [](Label* l) { l->enableShadow(Color4B::BLUE, Size(3, -3)); }},
        {"blurred shadow", [](Label* l) { l->enableShadow(Color4B::BLUE, Size(3, -3), 2); }},
        {"glow", [](Label* l) { l->enableGlow(Color4B::GREEN); }},
        {"outline", [](Label* l) { l->enableOutline(Color4B::RED, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = ttf("AB");
        c.effect(label);
        const std::vector<size_t> before = letterQuadCounts(draw(label));
        ASSERT_FALSE(before.empty());
        for (size_t count : before) {
            EXPECT_EQ(count, 2u);
        }
        ASSERT_NE(label->getLetter(0), nullptr);
        const LabelPages& pages = draw(label);
        EXPECT_EQ(letterQuadCounts(pages).size(), before.size());
        for (size_t count : letterQuadCounts(pages)) {
            EXPECT_EQ(count, 1u);
        }
        // What the label still draws itself is the other letter, where it was.
        const LabelPages::Batch& text = pages.getBatch(pages.getBatchCount() - 1);
        ASSERT_EQ(text.quads.size(), 1u);
        EXPECT_GT(text.quads[0].bl.vertices.x, quadOf(label, 0).position.x + quadOf(label, 0).size.width / 2);
    }
}

TEST_F(LabelLetterTest, AnOutlinedLetterSpriteShowsTheFillTheLabelDrewForIt) {
    Label* label = ttf("A");
    label->enableOutline(Color4B::RED, 2);
    const LabelPages& pages = draw(label);
    const LabelPages::Batch& fill = pages.getBatch(pages.getBatchCount() - 1);
    ASSERT_EQ(fill.quads.size(), 1u);
    Sprite* sprite = label->getLetter(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), fill.texture);
    const Rect box = sprite->getBoundingBox();
    EXPECT_NEAR(box.origin.x, fill.quads[0].bl.vertices.x, 1e-3f);
    EXPECT_NEAR(box.origin.y, fill.quads[0].bl.vertices.y, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), fill.quads[0].tr.vertices.x, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), fill.quads[0].tr.vertices.y, 1e-3f);
}

TEST_F(LabelLetterTest, LayingOutAgainRefitsLetterSpritesAndDropsThoseOfLettersGone) {
    Label* label = ttf("AB");
    Sprite* second = retained(label->getLetter(1));
    ASSERT_NE(second, nullptr);

    label->setString("BA");  // the second letter is now an "A"
    expectCovers(second, label, quadOf(label, 1));
    EXPECT_EQ(label->getLetter(1), second);

    label->setDimensions(200, 60);
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    expectCovers(second, label, quadOf(label, 1));

    // Another size of the font: a glyph of another atlas.
    label->setTTFConfig(TTFConfig(kSans, 36));
    expectCovers(second, label, quadOf(label, 1));

    // An anchor, a scale and a rotation the script gave are kept; the
    // sprite stands where its anchor falls on the letter.
    second->setAnchorPoint(Vec2::ZERO);
    second->setScale(2);
    second->setRotation(30);
    label->setString("BAB");
    EXPECT_EQ(second->getScale(), 2);
    EXPECT_EQ(second->getRotation(), 30);
    EXPECT_EQ(second->getPosition(), quadOf(label, 1).position);

    label->setString("B");
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 0);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

TEST_F(LabelLetterTest, ABitmapFontSizeChangeRescalesTheLetterSprite) {
    Label* label = bitmapFont("AB");
    Sprite* letter = label->getLetter(0);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getScale(), 1);
    label->setBMFontSize(32);
    expectCovers(letter, label, quadOf(label, 0));
    EXPECT_EQ(letter->getScale(), 2);
}

TEST_F(LabelLetterTest, LetterSpritesTakeTheColourTheLabelDrawsTheLetterIn) {
    const std::vector<LabelKind> kinds = {
        {"TrueType", [this] { return ttf("AB"); }},
        {"bitmap font", [this] { return bitmapFont("AB"); }},
        {"character map", [this] { return charMap("01"); }},
    };
    for (const LabelKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Label* label = kind.make();
        label->setTextColor(Color4B(200, 100, 50, 180));
        label->setColor(Color3B(255, 128, 255));
        label->setOpacity(128);
        const LabelPages& pages = draw(label);
        const Color4B drawn = pages.getBatch(pages.getBatchCount() - 1).quads.at(0).bl.colors;
        Sprite* sprite = label->getLetter(0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getQuad().bl.colors, drawn);
        EXPECT_EQ(sprite->getBlendFunc(), label->getBlendFunc());
    }
    // The text colour is the sprite's own colour and opacity; a new one recolours it.
    Label* label = ttf("AB");
    label->setTextColor(Color4B(10, 20, 30, 40));
    Sprite* sprite = label->getLetter(0);
    EXPECT_EQ(sprite->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 40);
    label->setTextColor(Color4B(1, 2, 3, 255));
    EXPECT_EQ(sprite->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(sprite->getOpacity(), 255);
    label->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
    // Glyph pages are coverage alone: the sprite draws them in its colour.
    EXPECT_EQ(sprite->getGLProgramState()->getGLProgram(),
              GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR));
}

TEST_F(LabelLetterTest, AHiddenLetterSpriteLeavesTheOtherLettersDrawn) {
    Label* label = ttf("ABC");
    label->visit(&_renderer, Mat4::IDENTITY, 0);
    _renderer.render();
    EXPECT_EQ(_renderer.getDrawnVertices(), 3 * 6);
    _renderer.clearDrawStats();

    label->getLetter(1)->setVisible(false);
    label->visit(&_renderer, Mat4::IDENTITY, 0);
    _renderer.render();
    EXPECT_EQ(_renderer.getDrawnVertices(), 2 * 6);
    _renderer.clearDrawStats();

    label->getLetter(1)->setVisible(true);
    label->visit(&_renderer, Mat4::IDENTITY, 0);
    _renderer.render();
    EXPECT_EQ(_renderer.getDrawnVertices(), 3 * 6);
}

TEST_F(LabelLetterTest, ASpriteTakenOffTheLabelGivesItsLetterBack) {
    Label* label = ttf("AB");
    Sprite* taken = retained(label->getLetter(0));
    ASSERT_NE(taken, nullptr);
    label->removeAllChildren();
    EXPECT_EQ(taken->getReferenceCount(), 1u);
    EXPECT_EQ(letterQuadCounts(draw(label)), std::vector<size_t>{2u});

    Sprite* again = label->getLetter(0);
    EXPECT_NE(again, taken);
    again->removeFromParent();
    EXPECT_EQ(letterQuadCounts(draw(label)), std::vector<size_t>{2u});
    EXPECT_NE(label->getLetter(0), nullptr);
    taken->release();
}

TEST_F(LabelLetterTest, LetterSpritesGoWithTheirLabel) {
    Label* label = Label::createWithTTF("AB", kSans, 20);
    label->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Sprite* letter = retained(label->getLetter(0));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getReferenceCount(), 3u);  // the label's, its child list's and ours
    label->release();
    EXPECT_EQ(letter->getParent(), nullptr);
    EXPECT_EQ(letter->getReferenceCount(), 1u);
    letter->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
