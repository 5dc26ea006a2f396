#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/LabelLayout.h"
#include "engine/2d/LabelPages.h"
#include "engine/2d/Node.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class FontAtlas;
class Sprite;
enum class GlyphPart;
class Texture2D;

// Scripts pass these as their integer values.
enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

// A text node. Its text is laid out with a glyph atlas (a TrueType font, a
// system font name mapped to one of the DejaVu faces, a text .fnt bitmap
// font or a character map) into letter quads that a renderer draws page by
// page; the layout also gives the node its content size. Every change that
// moves letters lays the text out again at once, so sizes and quads are
// always current.
//
// Text effects are drawn with the letters: a shadow (a copy of the text in
// the shadow colour behind it, at the shadow offset, soft with a blur
// radius), a glow (a halo of the glow colour around font glyphs), an
// outline (a ring of the outline colour around font glyphs), italics
// (every letter slanted about its baseline), underline and strikethrough (a
// bar across each line in the text colour). An outline size and bold on a
// TrueType or system font change the glyphs themselves: they are rendered
// grown, or with thickened strokes, into an atlas of their own; an outlined
// glyph's fill, and a blurred shadow's glyphs, come from atlases of their
// own beside it.
class Label : public Node {
public:
    // What text beyond the dimensions does. CLAMP and SHRINK need both
    // dimensions, RESIZE_HEIGHT a width; otherwise the text is not bounded.
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, BMFONT, CHARMAP, STRING_TEXTURE };

    // A system-font label ("Helvetica", 12) with no text.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   const TextHAlignment& hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);

    Label();
    ~Label() override;
    bool init() override;

    // ---- Fonts ----
    virtual bool initWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                             TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    virtual bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                             const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                             TextVAlignment vAlignment = TextVAlignment::TOP);
    // False (logged), keeping the font before, when the font cannot be read.
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual void setBMFontSize(float fontSize);
    float getBMFontSize() const { return _bmFontSize; }
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& plistFile);
    // A system font name or size makes the label a system-font label.
    // The system font: a name ("Arial", "Courier New", a bold or serif
    // name) picks the DejaVu face that stands in for it; a font file that
    // exists is used as it is.
    virtual void setSystemFont(const std::string& font);
    virtual void setSystemFontName(const std::string& font) { setSystemFont(font); }
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    virtual void requestSystemFontRefresh();
    // The face file a system font name stands for; "" when none is installed.
    static std::string systemFontFile(const std::string& font);

    LabelType getLabelType() const { return _currentLabelType; }
    // The atlas the letters come from; null before a font could be read.
    FontAtlas* getFontAtlas() const { return _fontAtlas; }

    // ---- Text ----
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _utf8Text; }
    // In characters (code points).
    virtual int getStringLength() const { return static_cast<int>(_utf32Text.size()); }
    // 0 for an empty text.
    virtual int getStringNumLines() const { return _numberOfLines; }

    // ---- Layout ----
    virtual void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    virtual void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    virtual TextHAlignment getTextAlignment() const { return _hAlignment; }
    virtual void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    virtual TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    virtual void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    virtual TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // Lines break at the width (with wrapping on); a zero height takes the
    // text's own.
    virtual void setDimensions(float width, float height);
    virtual const Size& getDimensions() const { return _labelDimensions; }
    virtual void setWidth(float width) { setDimensions(width, _labelDimensions.height); }
    virtual float getWidth() const { return _labelDimensions.width; }
    virtual void setHeight(float height) { setDimensions(_labelDimensions.width, height); }
    virtual float getHeight() const { return _labelDimensions.height; }
    // Where lines break when no dimensions are set; 0 for never.
    virtual void setMaxLineWidth(float maxLineWidth);
    virtual float getMaxLineWidth() const { return _maxLineWidth; }
    virtual void enableWrap(bool enable);
    virtual bool isWrapEnabled() const { return _enableWrap; }
    // Lets lines break between any two characters, not only at spaces.
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    // From one baseline to the next; the font's own (at the bitmap font
    // size, for bitmap fonts) until set.
    virtual void setLineHeight(float height);
    virtual float getLineHeight() const;
    // Added between lines.
    virtual void setLineSpacing(float height);
    virtual float getLineSpacing() const { return _lineSpacing; }
    // Added after every character.
    virtual void setAdditionalKerning(float space);
    virtual float getAdditionalKerning() const { return _additionalKerning; }
    virtual void setOverflow(Overflow overflow);
    virtual Overflow getOverflow() const { return _overflow; }
    virtual void setClipMarginEnabled(bool clipEnabled) { _clipEnabled = clipEnabled; }
    virtual bool isClipMarginEnabled() const { return _clipEnabled; }

    // Lays the text out now (it already is after every change).
    virtual void updateContent();
    // The letters to draw, in text order.
    const std::vector<LabelLetterQuad>& getLetterQuads() const { return _letterQuads; }
    // The laid-out lines, top first.
    const std::vector<LabelLine>& getLines() const { return _lines; }
    // The glyph scale that SHRINK settled on; 1 otherwise.
    float getRenderingScale() const { return _renderingScale; }
    // The sprite that draws the letter of the text's character at the
    // index (counted from 0, as letterIndex counts), made on first request
    // and kept: a child of the label showing the letter's glyph where the
    // letter stands, in the text colour and opacity. From then on the
    // sprite draws the letter, its fill alone (no shadow, glow, outline
    // ring or slant), and the label leaves it out of its own passes. Every
    // layout moves it to its letter's new place and glyph; once the index
    // has no drawn letter the sprite leaves the label. A sprite that no
    // longer is a child of the label is forgotten, and the label draws the
    // letter itself again. Null for a character with no glyph (a space, a
    // line break) and for an index outside the text.
    virtual Sprite* getLetter(int letterIndex);

    // ---- Colour and effects ----
    // The label's colour and opacity cascade to its children (letter
    // sprites among them); the text colour recolours the letter sprites of
    // font glyphs too.
    virtual void setTextColor(const Color4B& color);
    virtual const Color4B& getTextColor() const { return _textColor; }
    // Letter sprites take it too.
    virtual void setBlendFunc(const BlendFunc& blendFunc);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // A blur radius softens the shadow's edge over as many points (at most
    // kMaxGlyphBlurRadius; the radius is kept as given): font glyphs cast
    // their coverage blurred, bitmap letters and bars fainter copies spread
    // over the radius. 0 casts a sharp shadow.
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    // A positive size on a TrueType or system font grows the glyphs by it
    // and draws the ring it adds in the outline colour, the glyphs' fill in
    // the text colour inside it; -1 keeps the glyphs and sets the colour
    // only. Bitmap fonts and character maps keep the outline unseen.
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    virtual void enableItalics();
    virtual void enableBold();
    virtual void enableUnderline();
    virtual void enableStrikethrough();
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    Color4F getEffectColor() const { return _effectColorF; }
    Color4F getShadowColor() const { return _shadowColor4F; }
    Size getShadowOffset() const { return _shadowOffset; }
    float getShadowBlurRadius() const { return _shadowBlurRadius; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    int getOutlineSize() const { return _outlineSize; }
    bool isItalicsEnabled() const { return _italicsEnabled; }
    bool isBoldEnabled() const { return _boldEnabled; }
    bool isUnderlineEnabled() const { return _underlineEnabled; }
    bool isStrikethroughEnabled() const { return _strikethroughEnabled; }

    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string getDescription() const override;

    // Queues the letters with their effects: the shadow, the glow, the
    // outline, the text, its underlines and strikethroughs, in that order
    // (each later one on top).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // What the last draw queued; null before the first.
    const LabelPages* getDrawnPages() const { return _pages.get(); }

    // How far italics move a point right for each point it stands above the baseline.
    static constexpr float kItalicSlant = 0.2f;

protected:
    // Lays out and draws a TrueType configuration with the atlas, which
    // stays the caller's: the label never releases it. Null leaves the label
    // without letters.
    void setUnownedFontAtlas(FontAtlas* atlas, const TTFConfig& config);
    // A TrueType label's glyphs again after its outline or bold changed.
    virtual bool reloadTTFConfig(const TTFConfig& config);
    // Adds the text's letters to the atlas the label lays out with.
    void prepareLetters();
    // A layout of layoutOnce at the scale becomes the label's letters, lines
    // and content size, drawn at that scale.
    void applyLayout(float scale, LabelLayoutResult& result);
    // The steps of updateContent: the text laid out at a glyph scale, and
    // the letters that do not lie wholly inside the dimensions dropped.
    virtual void layoutOnce(float scale, LabelLayoutResult& result) const;
    virtual void clampToDimensions();
    // The last step: each letter sprite fitted to its letter as now laid
    // out, or taken off the label when the letter is gone.
    virtual void updateLetterSprites();
    // Gives a letter sprite the glyph (texture, rectangle) of the letter
    // and covers the letter's quad with it, keeping whatever scale the
    // sprite was given beyond the glyph's own.
    virtual void fitLetterSprite(Sprite* sprite, Vec2& glyphFit, const LabelLetterQuad& letter);

    // The steps of a draw, each adding its quads to drawingPages(). The
    // text pass is the letters' own colour, coverage, blend and slant.
    // The first step picks the letters the label draws itself: those
    // without a sprite of their own (lettersDrawn()).
    virtual void selectDrawnLetters();
    virtual LabelPages::Pass textPass() const;
    virtual void drawShadow(const LabelPages::Pass& text);
    // A shadow pass (colour and offset set) softened over the radius in points.
    virtual void drawBlurredShadow(const LabelPages::Pass& shadow, int radius);
    virtual void drawGlow(const LabelPages::Pass& text);
    // The outline ring: the outlined glyphs whole in the outline colour,
    // for the letters' fill to cover all but the ring of.
    virtual void drawOutline(const LabelPages::Pass& text);
    // The letters; of outlined glyphs, their fill alone.
    virtual void drawLetters(const LabelPages::Pass& text);
    virtual void drawTextLines(const LabelPages::Pass& text);
    // The underline and strikethrough bars of every line that has letters,
    // in label points.
    virtual std::vector<Rect> textLineBars() const;
    // How far the glow reaches out from the glyphs, in label points.
    virtual float glowRadius() const;
    // What the draw in progress adds its quads to.
    LabelPages& drawingPages() { return *_pages; }
    // A copy of the text's shapes, filled in the colour alone with the
    // label's opacity applied, slanted as the text is.
    LabelPages::Pass silhouettePass(const LabelPages::Pass& text, const Color4F& color) const;
    // Whether the letters are glyphs a font rendered (TrueType or system
    // font), not images.
    bool drawsFontGlyphs() const;
    // Whether the glyphs are outlined, so that ring and fill are drawn apart.
    bool outlinesGlyphs() const;
    // The shadow's blur radius as drawn: whole points, 0 to kMaxGlyphBlurRadius.
    int shadowBlurPoints() const;
    // The letters the draw in progress draws: all but those with sprites.
    const std::vector<LabelLetterQuad>& lettersDrawn() const {
        return _letterSprites.empty() ? _letterQuads : _drawnLetterQuads;
    }
    // The letters drawn, as an atlas of another coverage of the font's glyphs holds them.
    std::vector<LabelLetterQuad> lettersOf(const FontAtlas& coverage) const;
    // The atlas of the fill of outlined glyphs; null when the glyphs are
    // not outlined or it cannot be made.
    FontAtlas* glyphFills();
    // The colour the letters are drawn in before the node's own tint and
    // opacity: the text colour for font glyphs, white for images.
    Color4B letterColor() const;
    // Every glyph metric's scale: the shrink and the bitmap font size.
    float glyphScale() const { return _renderingScale * bitmapFontScale(); }

private:
    // Takes the atlas (already retained for this label) in place of the one before.
    void setFontAtlas(FontAtlas* atlas);
    // The atlas of the font's glyphs in another coverage, with the text's
    // letters prepared, kept in `held` while the font and radius stay; null
    // when it cannot be made.
    FontAtlas* glyphCoverage(FontAtlas*& held, GlyphPart part, int blurRadius);
    static void releaseGlyphCoverage(FontAtlas*& held);
    void releaseGlyphCoverages();
    // The laid-out letter of the text's character at the index; null when it has none.
    const LabelLetterQuad* letterAt(int letterIndex) const;
    // Drops the letter sprites that are no longer children of the label.
    void forgetStrayLetterSprites();
    bool applyTTFConfig(const TTFConfig& given, LabelType type);
    void useFontAtlas(FontAtlas* atlas, const TTFConfig& config, LabelType type, bool owned);
    bool refreshSystemFont();
    // Renders the glyphs again after an effect that is part of them (an
    // outline size, bold) changed, and lays the text out with them; false
    // (the glyphs before kept) when the font cannot be used so.
    bool reloadFontGlyphs();
    bool useCharMap(FontAtlas* atlas);
    template <class... Source>
    static Label* createCharMapLabel(const Source&... source);
    // Glyph metrics of a bitmap font drawn at one size, shown at another.
    float bitmapFontScale() const;

    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    FontAtlas* _fontAtlas = nullptr;
    bool _fontAtlasUnowned = false;
    FontAtlas* _fillAtlas = nullptr;    // the fill of outlined glyphs
    FontAtlas* _shadowAtlas = nullptr;  // the glyphs blurred for a shadow
    TTFConfig _fontConfig;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12.0f;
    std::string _bmFontPath;
    float _bmFontSize = 0.0f;

    std::string _utf8Text;
    std::u32string _utf32Text;
    int _numberOfLines = 0;
    std::vector<LabelLetterQuad> _letterQuads;
    std::vector<LabelLine> _lines;
    float _renderingScale = 1.0f;

    // A letter's sprite (retained) and the scale last given to fit its
    // glyph to its quad.
    struct LetterSprite {
        Sprite* sprite = nullptr;
        Vec2 glyphFit{1.0f, 1.0f};
    };
    std::map<int, LetterSprite> _letterSprites;  // by letter index
    std::vector<LabelLetterQuad> _drawnLetterQuads;

    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Size _labelDimensions;
    float _maxLineWidth = 0.0f;
    bool _enableWrap = true;
    bool _lineBreakWithoutSpaces = false;
    float _lineHeight = 0.0f;  // 0: the font's own
    float _lineSpacing = 0.0f;
    float _additionalKerning = 0.0f;
    Overflow _overflow = Overflow::NONE;
    bool _clipEnabled = false;

    Color4B _textColor = Color4B::WHITE;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendFuncSet = false;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4F _effectColorF = Color4F::BLACK;
    bool _shadowEnabled = false;
    Color4F _shadowColor4F = Color4F::BLACK;
    Size _shadowOffset;
    float _shadowBlurRadius = 0.0f;
    int _outlineSize = 0;
    bool _italicsEnabled = false;
    bool _boldEnabled = false;
    std::unique_ptr<LabelPages> _pages;
    bool _underlineEnabled = false;
    bool _strikethroughEnabled = false;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::Label);
