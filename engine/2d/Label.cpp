#include "engine/2d/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/FontText.h"
#include "engine/2d/LabelPages.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SystemFonts.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

// Binary search steps for a shrinking scale: 1/1024 of the font size is finer than a pixel.
constexpr int kShrinkSteps = 10;
constexpr float kSmallestShrink = 0.05f;

// A rectangle of a page in pixels as the page texture's points, which is
// what a sprite's texture rectangle is in.
Rect pagePointsOf(const Texture2D& page, const Rect& pixels) {
    const Size& points = page.getContentSize();
    const float x = page.getPixelsWide() > 0 ? points.width / static_cast<float>(page.getPixelsWide()) : 1.0f;
    const float y = page.getPixelsHigh() > 0 ? points.height / static_cast<float>(page.getPixelsHigh()) : 1.0f;
    return Rect(pixels.origin.x * x, pixels.origin.y * y, pixels.size.width * x, pixels.size.height * y);
}

}  // namespace

// ---- Creation ----

Label::Label() = default;

Label::~Label() {
    for (auto& letter : _letterSprites) {
        letter.second.sprite->release();
    }
    releaseGlyphCoverages();
    if (_fontAtlas && !_fontAtlasUnowned) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
    }
}

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Label* Label::create() { return initAndAutorelease(new Label()); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->_systemFont = font;
    label->_systemFontSize = fontSize;
    label->_labelDimensions = dimensions;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    if (!label->refreshSystemFont()) {
        delete label;
        return nullptr;
    }
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->init() || !label->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new Label();
    if (!label->init() || !label->initWithTTF(ttfConfig, text, hAlignment, maxLineWidth)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text,
                               const TextHAlignment& hAlignment, int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    if (!label->init() || !label->setBMFontFilePath(bmfontPath, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->_hAlignment = hAlignment;
    label->_maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    label->setString(text);
    label->autorelease();
    return label;
}

template <class... Source>
Label* Label::createCharMapLabel(const Source&... source) {
    auto* label = new Label();
    if (!label->init() || !label->setCharMap(source...)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return createCharMapLabel(texture, itemWidth, itemHeight, startCharMap);
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    return createCharMapLabel(charMapFile, itemWidth, itemHeight, startCharMap);
}

Label* Label::createWithCharMap(const std::string& plistFile) { return createCharMapLabel(plistFile); }

// ---- Fonts ----

bool Label::initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth) {
    if (!applyTTFConfig(ttfConfig, LabelType::TTF)) {
        return false;
    }
    _hAlignment = hAlignment;
    _maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    setString(text);
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!FileUtils::getInstance()->isFileExist(fontFilePath)) {
        log("Label: font file '%s' does not exist", fontFilePath.c_str());
        return false;
    }
    if (!applyTTFConfig(TTFConfig(fontFilePath, fontSize, GlyphCollection::DYNAMIC), LabelType::TTF)) {
        return false;
    }
    _labelDimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    setString(text);
    return true;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    if (!applyTTFConfig(ttfConfig, LabelType::TTF)) {
        return false;
    }
    updateContent();
    return true;
}

// A configuration that is not bold (as every one from a script is) keeps
// the label's bold effect; one that is turns it on.
bool Label::applyTTFConfig(const TTFConfig& given, LabelType type) {
    TTFConfig config = given;
    config.bold = given.bold || _boldEnabled;
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&config);
    if (!atlas) {
        log("Label: font '%s' at %g cannot be used", config.fontFilePath.c_str(), static_cast<double>(config.fontSize));
        return false;
    }
    useFontAtlas(atlas, config, type, true);
    return true;
}

void Label::setUnownedFontAtlas(FontAtlas* atlas, const TTFConfig& config) {
    useFontAtlas(atlas, config, LabelType::TTF, false);
}

bool Label::reloadTTFConfig(const TTFConfig& config) { return applyTTFConfig(config, LabelType::TTF); }

void Label::useFontAtlas(FontAtlas* atlas, const TTFConfig& config, LabelType type, bool owned) {
    setFontAtlas(atlas);
    _fontAtlasUnowned = atlas && !owned;
    _currentLabelType = type;
    if (type == LabelType::TTF) {
        _fontConfig = config;
    }
    if (config.outlineSize > 0) {
        _outlineSize = config.outlineSize;
        _currLabelEffect = LabelEffect::OUTLINE;
    }
    _boldEnabled = config.bold;
}

bool Label::reloadFontGlyphs() {
    bool applied = true;
    if (_currentLabelType == LabelType::TTF) {
        TTFConfig config = _fontConfig;
        config.outlineSize = std::max(0, _outlineSize);
        config.bold = _boldEnabled;
        applied = reloadTTFConfig(config);
    } else if (_currentLabelType == LabelType::STRING_TEXTURE) {
        applied = refreshSystemFont();
    }
    updateContent();
    return applied;
}

bool Label::drawsFontGlyphs() const {
    return _currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE;
}

bool Label::outlinesGlyphs() const {
    return drawsFontGlyphs() && _fontAtlas && _fontAtlas->getFont() && _fontAtlas->getFont()->getOutlineSize() > 0;
}

void Label::setFontAtlas(FontAtlas* atlas) {
    releaseGlyphCoverages();
    if (_fontAtlas && !_fontAtlasUnowned) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
    }
    _fontAtlasUnowned = false;
    _fontAtlas = atlas;
    if (!_blendFuncSet) {
        // Glyphs of a font are coverage alone, tinted by the text colour;
        // the images of bitmap fonts and character maps are premultiplied
        // as they were loaded (unless PNG premultiplying was turned off).
        Texture2D* page = atlas && !atlas->getFont() ? atlas->getTexture(0) : nullptr;
        _blendFunc = page && page->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                           : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

FontAtlas* Label::glyphCoverage(FontAtlas*& held, GlyphPart part, int blurRadius) {
    if (held && held->getBlurRadius() != blurRadius) {
        releaseGlyphCoverage(held);
    }
    if (!held) {
        held = FontAtlasCache::getGlyphCoverageAtlas(_fontAtlas, part, blurRadius);
    }
    if (held) {
        held->prepareLetterDefinitions(_utf32Text);
    }
    return held;
}

void Label::releaseGlyphCoverage(FontAtlas*& held) {
    if (held) {
        FontAtlasCache::releaseFontAtlas(held);
        held = nullptr;
    }
}

void Label::releaseGlyphCoverages() {
    releaseGlyphCoverage(_fillAtlas);
    releaseGlyphCoverage(_shadowAtlas);
}

std::string Label::systemFontFile(const std::string& font) { return SystemFonts::fileFor(font); }

bool Label::refreshSystemFont() {
    const std::string file = systemFontFile(_systemFont);
    if (file.empty()) {
        log("Label: no installed face stands in for system font '%s'", _systemFont.c_str());
        return false;
    }
    TTFConfig config(file, _systemFontSize, GlyphCollection::DYNAMIC);
    config.outlineSize = _currLabelEffect == LabelEffect::OUTLINE ? std::max(0, _outlineSize) : 0;
    config.bold = _boldEnabled;
    return applyTTFConfig(config, LabelType::STRING_TEXTURE);
}

void Label::setSystemFont(const std::string& font) {
    if (font == _systemFont && _currentLabelType == LabelType::STRING_TEXTURE && _fontAtlas) {
        return;
    }
    _systemFont = font;
    _currentLabelType = LabelType::STRING_TEXTURE;
    requestSystemFontRefresh();
}

void Label::setSystemFontSize(float fontSize) {
    if (fontSize == _systemFontSize && _currentLabelType == LabelType::STRING_TEXTURE && _fontAtlas) {
        return;
    }
    _systemFontSize = fontSize;
    _currentLabelType = LabelType::STRING_TEXTURE;
    requestSystemFontRefresh();
}

void Label::requestSystemFontRefresh() {
    if (_currentLabelType != LabelType::STRING_TEXTURE) {
        return;  // the label has a font of its own
    }
    refreshSystemFont();
    updateContent();
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(bmfontFilePath, imageOffset);
    if (!atlas) {
        log("Label: bitmap font '%s' cannot be used", bmfontFilePath.c_str());
        return false;
    }
    setFontAtlas(atlas);
    _currentLabelType = LabelType::BMFONT;
    _bmFontPath = bmfontFilePath;
    _bmFontSize = fontSize > 0.0f ? fontSize : atlas->getFontSize();
    updateContent();
    return true;
}

void Label::setBMFontSize(float fontSize) {
    _bmFontSize = fontSize;
    updateContent();
}

bool Label::useCharMap(FontAtlas* atlas) {
    if (!atlas) {
        log("Label: the character map cannot be used");
        return false;
    }
    setFontAtlas(atlas);
    _currentLabelType = LabelType::CHARMAP;
    updateContent();
    return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return useCharMap(FontCharMap::newFontAtlas(texture, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    return useCharMap(FontCharMap::newFontAtlas(charMapFile, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMap(const std::string& plistFile) { return useCharMap(FontCharMap::newFontAtlas(plistFile)); }

// ---- Text and layout ----

void Label::setString(const std::string& text) {
    _utf8Text = text;
    if (!FontText::utf8ToUtf32(text, _utf32Text)) {
        log("Label: the text is not UTF-8; nothing of it is shown");
    }
    if (_currentLabelType == LabelType::STRING_TEXTURE && !_fontAtlas) {
        refreshSystemFont();
    }
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _labelDimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    _maxLineWidth = std::max(0.0f, maxLineWidth);
    updateContent();
}

void Label::enableWrap(bool enable) {
    _enableWrap = enable;
    updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _lineBreakWithoutSpaces = breakWithoutSpace;
    updateContent();
}

void Label::setLineHeight(float height) {
    _lineHeight = std::max(0.0f, height);
    updateContent();
}

float Label::getLineHeight() const {
    if (_lineHeight > 0.0f) {
        return _lineHeight;
    }
    return _fontAtlas ? _fontAtlas->getLineHeight() * bitmapFontScale() : 0.0f;
}

void Label::setLineSpacing(float height) {
    _lineSpacing = height;
    updateContent();
}

void Label::setAdditionalKerning(float space) {
    _additionalKerning = space;
    updateContent();
}

void Label::setOverflow(Overflow overflow) {
    _overflow = overflow;
    updateContent();
}

void Label::layoutOnce(float scale, LabelLayoutResult& result) const {
    LabelLayoutInput input;
    input.text = _utf32Text;
    input.atlas = _fontAtlas;
    input.kerning = _fontAtlas->getKerningForText(_utf32Text);
    input.lineHeight = getLineHeight() * scale;
    input.lineSpacing = _lineSpacing;
    input.additionalKerning = _additionalKerning;
    if (_enableWrap) {
        input.wrapWidth = _labelDimensions.width > 0.0f ? _labelDimensions.width : _maxLineWidth;
    }
    input.breakWithoutSpace = _lineBreakWithoutSpaces;
    input.hAlignment = _hAlignment;
    input.vAlignment = _vAlignment;
    input.dimensions = _labelDimensions;
    if (_overflow == Overflow::RESIZE_HEIGHT && _labelDimensions.width > 0.0f) {
        input.dimensions.height = 0.0f;  // the lines' own height
    }
    input.scale = scale * bitmapFontScale();
    result = layoutLabelText(input);
}

float Label::bitmapFontScale() const {
    const float drawnAt = _fontAtlas ? _fontAtlas->getFontSize() : 0.0f;
    if (_currentLabelType != LabelType::BMFONT || _bmFontSize <= 0.0f || drawnAt <= 0.0f) {
        return 1.0f;
    }
    return _bmFontSize / drawnAt;
}

void Label::updateContent() {
    _renderingScale = 1.0f;
    if (!_fontAtlas) {
        _letterQuads.clear();
        _lines.clear();
        _numberOfLines = 0;
        setContentSize(_labelDimensions);
        updateLetterSprites();
        return;
    }
    _fontAtlas->prepareLetterDefinitions(_utf32Text);
    LabelLayoutResult result;
    layoutOnce(1.0f, result);
    const bool bounded = _labelDimensions.width > 0.0f && _labelDimensions.height > 0.0f;
    const auto fits = [this](const LabelLayoutResult& laid) {
        return laid.textSize.height <= _labelDimensions.height &&
               std::all_of(laid.lines.begin(), laid.lines.end(),
                           [this](const LabelLine& line) { return line.width <= _labelDimensions.width; });
    };
    if (_overflow == Overflow::SHRINK && bounded && !fits(result)) {
        // The largest scale at which the text fits, or the smallest tried.
        float low = kSmallestShrink;
        float high = 1.0f;
        LabelLayoutResult best;
        layoutOnce(low, best);
        for (int step = 0; step < kShrinkSteps; ++step) {
            const float middle = (low + high) / 2.0f;
            LabelLayoutResult trial;
            layoutOnce(middle, trial);
            if (fits(trial)) {
                low = middle;
                best = std::move(trial);
            } else {
                high = middle;
            }
        }
        _renderingScale = low;
        result = std::move(best);
    }
    applyLayout(_renderingScale, result);
}

void Label::prepareLetters() {
    if (_fontAtlas) {
        _fontAtlas->prepareLetterDefinitions(_utf32Text);
    }
}

void Label::applyLayout(float scale, LabelLayoutResult& result) {
    _renderingScale = scale;
    const bool bounded = _labelDimensions.width > 0.0f && _labelDimensions.height > 0.0f;
    _letterQuads = std::move(result.quads);
    _lines = std::move(result.lines);
    _numberOfLines = result.numberOfLines;
    setContentSize(result.contentSize);
    if (_overflow == Overflow::CLAMP && bounded) {
        clampToDimensions();
    }
    updateLetterSprites();
}

// Letters that do not lie wholly inside the dimensions are not drawn.
void Label::clampToDimensions() {
    const float slack = 0.5f;  // glyph edges fall between pixels
    const float width = _labelDimensions.width + slack;
    const float height = _labelDimensions.height + slack;
    _letterQuads.erase(std::remove_if(_letterQuads.begin(), _letterQuads.end(),
                                      [&](const LabelLetterQuad& quad) {
                                          return quad.position.x < -slack || quad.position.y < -slack ||
                                                 quad.position.x + quad.size.width > width ||
                                                 quad.position.y + quad.size.height > height;
                                      }),
                       _letterQuads.end());
}

// ---- Letter sprites ----

const LabelLetterQuad* Label::letterAt(int letterIndex) const {
    // The layout places letters in text order.
    const auto found = std::lower_bound(_letterQuads.begin(), _letterQuads.end(), letterIndex,
                                        [](const LabelLetterQuad& quad, int index) { return quad.letterIndex < index; });
    if (found == _letterQuads.end() || found->letterIndex != letterIndex || !_fontAtlas ||
        !_fontAtlas->getTexture(found->page)) {
        return nullptr;
    }
    return &*found;
}

Sprite* Label::getLetter(int letterIndex) {
    forgetStrayLetterSprites();
    const auto kept = _letterSprites.find(letterIndex);
    if (kept != _letterSprites.end()) {
        return kept->second.sprite;
    }
    const LabelLetterQuad* letter = letterAt(letterIndex);
    if (!letter) {
        return nullptr;
    }
    Sprite* sprite = Sprite::create();
    if (!sprite) {
        return nullptr;
    }
    LetterSprite& made = _letterSprites[letterIndex];
    made.sprite = sprite;
    sprite->retain();
    fitLetterSprite(sprite, made.glyphFit, *letter);
    const Color4B color = letterColor();
    sprite->setColor(Color3B(color.r, color.g, color.b));
    sprite->setOpacity(color.a);
    addChild(sprite);
    return sprite;
}

void Label::forgetStrayLetterSprites() {
    for (auto letter = _letterSprites.begin(); letter != _letterSprites.end();) {
        if (letter->second.sprite->getParent() == this) {
            ++letter;
            continue;
        }
        letter->second.sprite->release();
        letter = _letterSprites.erase(letter);
    }
}

void Label::updateLetterSprites() {
    forgetStrayLetterSprites();
    for (auto letter = _letterSprites.begin(); letter != _letterSprites.end();) {
        const LabelLetterQuad* quad = letterAt(letter->first);
        Sprite* sprite = letter->second.sprite;
        if (quad) {
            fitLetterSprite(sprite, letter->second.glyphFit, *quad);
            ++letter;
            continue;
        }
        letter = _letterSprites.erase(letter);
        removeChild(sprite, true);
        sprite->release();
    }
}

// Outlined glyphs show their fill, as the text pass draws them; a glyph
// the fill atlas lacks shows whole.
void Label::fitLetterSprite(Sprite* sprite, Vec2& glyphFit, const LabelLetterQuad& letter) {
    FontAtlas* atlas = _fontAtlas;
    LabelLetterQuad shown = letter;
    if (FontAtlas* fills = glyphFills()) {
        const std::vector<LabelLetterQuad> filled = lettersInAtlas({letter}, *_fontAtlas, *fills, glyphScale());
        if (!filled.empty() && fills->getTexture(filled.front().page)) {
            atlas = fills;
            shown = filled.front();
        }
    }
    Texture2D* page = atlas->getTexture(shown.page);
    if (page != sprite->getTexture()) {
        sprite->setTexture(page);
        if (drawsFontGlyphs()) {
            // Glyph pages are coverage alone, drawn in the sprite's colour.
            sprite->setGLProgramState(
                GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, page));
        }
        if (_blendFuncSet) {
            sprite->setBlendFunc(_blendFunc);
        }
    }
    const Rect rect = pagePointsOf(*page, shown.textureRect);
    sprite->setTextureRect(rect);
    const Vec2 fit(rect.size.width > 0.0f ? shown.size.width / rect.size.width : 1.0f,
                   rect.size.height > 0.0f ? shown.size.height / rect.size.height : 1.0f);
    if (fit != glyphFit) {
        sprite->setScaleX(sprite->getScaleX() * fit.x / glyphFit.x);
        sprite->setScaleY(sprite->getScaleY() * fit.y / glyphFit.y);
        glyphFit = fit;
    }
    const Vec2& anchor = sprite->getAnchorPoint();
    sprite->setPosition(shown.position + Vec2(anchor.x * shown.size.width, anchor.y * shown.size.height));
}

// ---- Colour and effects ----

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    if (!drawsFontGlyphs()) {
        return;
    }
    for (auto& letter : _letterSprites) {
        letter.second.sprite->setColor(Color3B(color.r, color.g, color.b));
        letter.second.sprite->setOpacity(color.a);
    }
}

Color4B Label::letterColor() const { return drawsFontGlyphs() ? _textColor : Color4B::WHITE; }

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _blendFuncSet = true;
    for (auto& letter : _letterSprites) {
        letter.second.sprite->setBlendFunc(blendFunc);
    }
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor4F = Color4F(shadowColor);
    _shadowOffset = offset;
    _shadowBlurRadius = static_cast<float>(std::max(0, blurRadius));
    if (shadowBlurPoints() == 0) {
        releaseGlyphCoverage(_shadowAtlas);
    }
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _effectColorF = Color4F(outlineColor);
    _currLabelEffect = LabelEffect::OUTLINE;
    if (outlineSize <= 0 || outlineSize == _outlineSize) {
        return;
    }
    const int before = _outlineSize;
    _outlineSize = outlineSize;
    if (!reloadFontGlyphs()) {
        _outlineSize = before;
    }
}

// The glow takes the outline's place as the label's effect, grown glyphs and all.
void Label::enableGlow(const Color4B& glowColor) {
    const bool grown = _currLabelEffect == LabelEffect::OUTLINE && _outlineSize > 0;
    _effectColorF = Color4F(glowColor);
    _currLabelEffect = LabelEffect::GLOW;
    if (grown) {
        _outlineSize = 0;
        reloadFontGlyphs();
    }
}

void Label::enableItalics() { _italicsEnabled = true; }

void Label::enableBold() {
    if (_boldEnabled) {
        return;
    }
    _boldEnabled = true;
    if (!reloadFontGlyphs()) {
        _boldEnabled = false;
    }
}

void Label::enableUnderline() { _underlineEnabled = true; }
void Label::enableStrikethrough() { _strikethroughEnabled = true; }

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect) {
    const bool all = effect == LabelEffect::ALL;
    bool regrow = false;
    if ((all || effect == LabelEffect::OUTLINE) && _currLabelEffect == LabelEffect::OUTLINE) {
        _currLabelEffect = LabelEffect::NORMAL;
        regrow = _outlineSize > 0;
        _outlineSize = 0;
    }
    if ((all || effect == LabelEffect::GLOW) && _currLabelEffect == LabelEffect::GLOW) {
        _currLabelEffect = LabelEffect::NORMAL;
    }
    if (all || effect == LabelEffect::SHADOW) {
        _shadowEnabled = false;
        releaseGlyphCoverage(_shadowAtlas);
    }
    if (all || effect == LabelEffect::ITALICS) {
        _italicsEnabled = false;
    }
    if ((all || effect == LabelEffect::BOLD) && _boldEnabled) {
        _boldEnabled = false;
        regrow = true;
    }
    if (all || effect == LabelEffect::UNDERLINE) {
        _underlineEnabled = false;
    }
    if (all || effect == LabelEffect::STRIKETHROUGH) {
        _strikethroughEnabled = false;
    }
    if (regrow) {
        reloadFontGlyphs();
    }
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
    Node::removeAllChildrenWithCleanup(cleanup);
    forgetStrayLetterSprites();
}

std::string Label::getDescription() const {
    return "<Label | Tag = " + std::to_string(_tag) + ", Label = '" + _utf8Text + "'>";
}

// ---- Drawing ----

namespace {

constexpr int kRingStamps = 8;
constexpr int kMostSpreadRings = 4;

// Calls `add` with the pass moved to each of eight points evenly around a
// circle of the radius about its place, the first straight right of it.
template <class Add>
void forEachRingStamp(LabelPages::Pass pass, float radius, Add add) {
    constexpr float kTurn = 6.28318530718f;
    const Vec2 centre = pass.offset;
    for (int stamp = 0; stamp < kRingStamps; ++stamp) {
        const float angle = kTurn * static_cast<float>(stamp) / kRingStamps;
        pass.offset = centre + Vec2(radius * std::cos(angle), radius * std::sin(angle));
        add(pass);
    }
}

// A soft edge out of copies of a pass: the pass itself, then rings of
// copies out to the radius, each fainter than the one inside it (at most
// kMostSpreadRings rings, whatever the radius).
template <class Add>
void forEachSpreadStamp(const LabelPages::Pass& pass, int radius, Add add) {
    add(pass);
    const int rings = std::min(radius, kMostSpreadRings);
    for (int ring = 1; ring <= rings; ++ring) {
        LabelPages::Pass faint = pass;
        faint.color.a = static_cast<GLubyte>(pass.color.a * (rings + 1 - ring) / (4 * (rings + 1)));
        if (faint.color.a == 0) {
            continue;
        }
        forEachRingStamp(faint, static_cast<float>(radius * ring) / static_cast<float>(rings), add);
    }
}

}  // namespace

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_fontAtlas || _letterQuads.empty()) {
        return;
    }
    if (!_pages) {
        _pages = std::make_unique<LabelPages>();
    }
    _pages->begin();
    selectDrawnLetters();
    const LabelPages::Pass text = textPass();
    if (_shadowEnabled) {
        drawShadow(text);
    }
    if (_currLabelEffect == LabelEffect::GLOW && drawsFontGlyphs()) {
        drawGlow(text);
    }
    if (outlinesGlyphs()) {
        drawOutline(text);
    }
    drawLetters(text);
    drawTextLines(text);
    _pages->queue(renderer, transform, flags, getGlobalZOrder());
}

// Glyphs rendered from a font are coverage alone, tinted by the text colour;
// bitmap fonts and character maps keep their own colours, tinted by the
// node's.
void Label::selectDrawnLetters() {
    forgetStrayLetterSprites();
    _drawnLetterQuads.clear();
    if (_letterSprites.empty()) {
        return;
    }
    for (const LabelLetterQuad& letter : _letterQuads) {
        if (_letterSprites.count(letter.letterIndex) == 0) {
            _drawnLetterQuads.push_back(letter);
        }
    }
}

LabelPages::Pass Label::textPass() const {
    const bool glyphs = drawsFontGlyphs();
    const Color3B& tint = getDisplayedColor();
    const Color4B base = letterColor();
    LabelPages::Pass pass;
    pass.coverage = glyphs ? LabelPages::Coverage::ALPHA : LabelPages::Coverage::COLOR;
    pass.color = Color4B(static_cast<GLubyte>(base.r * tint.r / 255), static_cast<GLubyte>(base.g * tint.g / 255),
                         static_cast<GLubyte>(base.b * tint.b / 255),
                         static_cast<GLubyte>(base.a * getDisplayedOpacity() / 255));
    pass.blendFunc = _blendFunc;
    pass.slant = _italicsEnabled ? kItalicSlant : 0.0f;
    return pass;
}

LabelPages::Pass Label::silhouettePass(const LabelPages::Pass& text, const Color4F& color) const {
    const Color4B straight(color);
    LabelPages::Pass pass;
    pass.coverage = LabelPages::Coverage::ALPHA;
    pass.color = Color4B(straight.r, straight.g, straight.b,
                         static_cast<GLubyte>(straight.a * getDisplayedOpacity() / 255));
    pass.blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    pass.slant = text.slant;
    return pass;
}

void Label::drawShadow(const LabelPages::Pass& text) {
    LabelPages::Pass shadow = silhouettePass(text, _shadowColor4F);
    shadow.offset = Vec2(_shadowOffset.width, _shadowOffset.height);
    const int radius = shadowBlurPoints();
    if (radius > 0) {
        drawBlurredShadow(shadow, radius);
        return;
    }
    _pages->addLetters(_fontAtlas, lettersDrawn(), shadow);
    _pages->addBars(textLineBars(), shadow);
}

int Label::shadowBlurPoints() const {
    return static_cast<int>(std::clamp(std::lround(_shadowBlurRadius), 0L, static_cast<long>(kMaxGlyphBlurRadius)));
}

// Font glyphs cast their coverage blurred; bitmap letters, and the bars,
// fainter stamps of themselves spread over the radius.
void Label::drawBlurredShadow(const LabelPages::Pass& shadow, int radius) {
    FontAtlas* blurred = drawsFontGlyphs() ? glyphCoverage(_shadowAtlas, GlyphPart::WHOLE, radius) : nullptr;
    if (blurred) {
        _pages->addLetters(blurred, lettersOf(*blurred), shadow);
    }
    const std::vector<Rect> bars = textLineBars();
    forEachSpreadStamp(shadow, radius, [&](const LabelPages::Pass& stamp) {
        if (!blurred) {
            _pages->addLetters(_fontAtlas, lettersDrawn(), stamp);
        }
        _pages->addBars(bars, stamp);
    });
}

// The glyphs stamped in the glow colour at a ring of points around their
// place: together a halo as wide as the radius, its edge as soft as the
// glyphs' own.
void Label::drawGlow(const LabelPages::Pass& text) {
    forEachRingStamp(silhouettePass(text, _effectColorF), glowRadius(),
                     [this](const LabelPages::Pass& glow) { _pages->addLetters(_fontAtlas, lettersDrawn(), glow); });
}

void Label::drawOutline(const LabelPages::Pass& text) {
    _pages->addLetters(_fontAtlas, lettersDrawn(), silhouettePass(text, _effectColorF));
}

std::vector<LabelLetterQuad> Label::lettersOf(const FontAtlas& coverage) const {
    return lettersInAtlas(lettersDrawn(), *_fontAtlas, coverage, glyphScale());
}

FontAtlas* Label::glyphFills() { return outlinesGlyphs() ? glyphCoverage(_fillAtlas, GlyphPart::FILL, 0) : nullptr; }

float Label::glowRadius() const {
    const float fontSize = _fontAtlas ? _fontAtlas->getFontSize() * glyphScale() : 0.0f;
    return std::clamp(fontSize / 12.0f, 1.5f, 6.0f);
}

// Outlined glyphs whose fill cannot be had are drawn whole, as they were
// rendered, rather than not at all.
void Label::drawLetters(const LabelPages::Pass& text) {
    FontAtlas* fills = glyphFills();
    if (fills) {
        _pages->addLetters(fills, lettersOf(*fills), text);
    } else {
        _pages->addLetters(_fontAtlas, lettersDrawn(), text);
    }
}

void Label::drawTextLines(const LabelPages::Pass& text) {
    LabelPages::Pass bars = text;
    bars.blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;  // the bars' colour is straight
    _pages->addBars(textLineBars(), bars);
}

// Bars about a twentieth of the font's line thick, whole points: the
// underline its own thickness below the baseline, the strikethrough through
// the middle of the font's line.
std::vector<Rect> Label::textLineBars() const {
    std::vector<Rect> bars;
    if (!_fontAtlas || (!_underlineEnabled && !_strikethroughEnabled)) {
        return bars;
    }
    // Lines whose letters were all clamped away have none to underline.
    std::vector<bool> shown(_lines.size(), false);
    for (const LabelLetterQuad& letter : _letterQuads) {
        if (letter.lineIndex >= 0 && static_cast<size_t>(letter.lineIndex) < shown.size()) {
            shown[static_cast<size_t>(letter.lineIndex)] = true;
        }
    }
    const float fontLine = _fontAtlas->getLineHeight() * glyphScale();
    const float thickness = std::max(1.0f, std::round(fontLine / 20.0f));
    for (size_t n = 0; n < _lines.size(); ++n) {
        const LabelLine& line = _lines[n];
        if (!shown[n] || line.width <= 0.0f) {
            continue;
        }
        if (_underlineEnabled) {
            bars.emplace_back(line.x, line.baseline - 2.0f * thickness, line.width, thickness);
        }
        if (_strikethroughEnabled) {
            bars.emplace_back(line.x, line.top - (fontLine + thickness) / 2.0f, line.width, thickness);
        }
    }
    return bars;
}

}  // namespace duroz2d
