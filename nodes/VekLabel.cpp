#include "nodes/VekLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "nodes/VekFontAtlas.h"
#include "nodes/VekLabelFont.h"

namespace duroz2d {
namespace brinmar {

VekLabel::VekLabel(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : _initialH(hAlignment), _initialV(vAlignment) {}

VekLabel::~VekLabel() {
    dropFontAtlas();
    DUROZ_SAFE_RELEASE(_font);
}

VekLabel* VekLabel::createWithFont(const std::string& text, VekLabelFont* font, float size, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new VekLabel(hAlignment, vAlignment);
    if (!font || !label->init() || !label->initWithFont(font, size)) {
        delete label;
        return nullptr;
    }
    label->setAlignment(hAlignment, vAlignment);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->autorelease();
    return label;
}

bool VekLabel::initWithFont(VekLabelFont* font, float size) {
    if (!font) {
        return false;
    }
    font->retain();
    DUROZ_SAFE_RELEASE(_font);
    _font = font;
    _fontSize = size;
    const VekLabelFont::FontSuitable style = font->getFontSuitable(size);
    const float drawnAt = style.fontSize > 1 ? style.fontSize : size;
    if (font->getFontType() == VekLabelFont::kSystemFont) {
        _configuredSize = drawnAt;
        setSystemFontName(font->getFontName());
        setSystemFontSize(drawnAt);
    } else {
        setTTFConfig(TTFConfig(font->getFontName(), drawnAt, GlyphCollection::DYNAMIC, nullptr, false, 0));
    }
    if (style.outlineSize > 0) {
        enableOutline(Color4B(0, 0, 0, 255), static_cast<int>(style.outlineSize));
    }
    if (style.shadowOffsetX != 0 || style.shadowOffsetY != 0 || style.shadowBlur > 0) {
        enableShadow(Color4B(0, 0, 0, 255), Size(style.shadowOffsetX, style.shadowOffsetY),
                     static_cast<int>(style.shadowBlur));
    }
    return true;
}

bool VekLabel::setTTFConfig(const TTFConfig& config) {
    _configuredSize = config.fontSize;
    applyTTFConfig(config);
    updateContent();
    return true;
}

bool VekLabel::reloadTTFConfig(const TTFConfig& config) {
    applyTTFConfig(config);
    return true;
}

void VekLabel::applyTTFConfig(const TTFConfig& config) {
    TTFConfig kept = config;
    if (kept.outlineSize > 0) {
        kept.distanceFieldEnabled = false;
    }
    // The engine lays out with the atlas the font hands out (fetched once
    // there is text); until then the label knows its configuration only.
    setUnownedFontAtlas(_atlas, kept);
    if (getString().empty()) {
        dropFontAtlas();
    } else {
        updateFontAtlas();
    }
}

void VekLabel::updateFontAtlas() {
    if (!_font || getString().empty()) {
        return;
    }
    TTFConfig config = getTTFConfig();
    config.outlineSize = std::max(0, getOutlineSize());
    VekFontAtlas* atlas = _font->getFontAtlas(config);
    if (atlas && atlas == _atlas) {
        VekLabelFont::releaseFontAtlas(atlas);  // the extra reference
        return;
    }
    dropFontAtlas();
    _atlas = atlas;
    setUnownedFontAtlas(atlas, config);
}

void VekLabel::dropFontAtlas() {
    if (!_atlas) {
        return;
    }
    VekFontAtlas* atlas = _atlas;
    _atlas = nullptr;
    // The engine forgets it first: it never releases an atlas it does not own.
    setUnownedFontAtlas(nullptr, getTTFConfig());
    VekLabelFont::releaseFontAtlas(atlas);
}

void VekLabel::updateContent() {
    if (_inLayout) {
        return;
    }
    if (!_font) {
        Label::updateContent();
        return;
    }
    const bool systemFont = _font->getFontType() == VekLabelFont::kSystemFont;
    if (systemFont) {
        dropFontAtlas();
    } else if (!_atlas) {
        updateFontAtlas();
    }
    _inLayout = true;
    const float configured = _configuredSize > 0 ? _configuredSize : _fontSize;
    // A line height of the game's, in label units, becomes the engine's in atlas units.
    Label::setLineHeight(_lineHeight > 1 && _fontSize > 0 ? _lineHeight * configured / _fontSize : 0.0f);
    _currentSize = _fontSize;
    LabelLayoutResult result;
    if (getFontAtlas() && configured > 0 && _fontSize > 0 && !getString().empty()) {
        prepareLetters();
        layoutOnce(_currentSize / configured, result);
        const float height = getDimensions().height;
        if (getOverflow() == Overflow::SHRINK && height > 0) {
            // In atlas units: the text's height against the box's. The size
            // stops at 1, or where it stops falling.
            float target = height * configured / _currentSize;
            float laidHeight = result.textSize.height * configured / _currentSize;
            while (laidHeight > target && _currentSize > 1) {
                const float next = std::max(1.0f, std::floor(std::sqrt(target / laidHeight) * _currentSize));
                if (next >= _currentSize) {
                    break;
                }
                _currentSize = next;
                target = std::max(10.0f, configured / _currentSize * height);
                layoutOnce(_currentSize / configured, result);
                laidHeight = result.textSize.height * configured / _currentSize;
            }
        }
        // The font's offset (and for TrueType the label's line offset), in
        // units of the size drawn, moves every letter.
        const Vec2& offset = _font->getFontOffset();
        const Vec2 shift = systemFont ? Vec2(offset.x, offset.y) * _currentSize
                                      : Vec2(0, _lineOffset + offset.y) * _currentSize;
        for (LabelLetterQuad& letter : result.quads) {
            letter.position += shift;
        }
        applyLayout(_currentSize / configured, result);
    } else {
        applyLayout(1.0f, result);
    }
    _inLayout = false;
}

void VekLabel::setDimensions(float width, float height) {
    if (getOverflow() == Overflow::RESIZE_HEIGHT) {
        height = 0;
    }
    const Size& now = getDimensions();
    if (width != now.width || height != now.height) {
        Label::setDimensions(width, height);
    }
}

void VekLabel::setLineHeight(float height) {
    if (_font && _font->getFontType() == VekLabelFont::kSystemFont) {
        assertFailed("Not supported system font!");
        return;
    }
    if (height != _lineHeight) {
        _lineHeight = height;
        updateContent();
    }
}

void VekLabel::setOutlineColor(const Color4B& color) {
    if (getOutlineSize() > 0) {
        enableOutline(color, getOutlineSize());
    }
}

void VekLabel::setOverflow(int mode) {
    if (mode < 0 || mode > static_cast<int>(Overflow::RESIZE_HEIGHT) || mode == static_cast<int>(getOverflow())) {
        return;
    }
    Label::setOverflow(static_cast<Overflow>(mode));
    if (getOverflow() == Overflow::RESIZE_HEIGHT) {
        Label::setDimensions(getDimensions().width, 0);
        enableWrap(true);
    }
}

void VekLabel::setShadowColor(const Color4B& color) {
    if (isShadowEnabled()) {
        enableShadow(color, getShadowOffset(), static_cast<int>(getShadowBlurRadius()));
    }
}

}  // namespace brinmar
}  // namespace duroz2d
