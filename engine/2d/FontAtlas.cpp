#include "engine/2d/FontAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/FontText.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

// Small faces share small pages; large ones need room for a few rows.
constexpr int kSmallPageSide = 512;
constexpr int kLargePageSide = 1024;
constexpr int kLargeLineHeight = 120;

const std::vector<unsigned char> kNoBitmap;

// The page's texture as data: its size and a coverage format; the pixels
// follow when a renderer uploads the page's bitmap.
Texture2D* makePageTexture(int side) {
    std::vector<unsigned char> blank(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0);
    auto* image = new Image();
    const bool made = image->initWithRawData(blank.data(), static_cast<ssize_t>(blank.size()), side, side, 8);
    Texture2D* texture = nullptr;
    if (made) {
        texture = new Texture2D();
        if (!texture->initWithImage(image, PixelFormat::A8)) {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}

}  // namespace

uint64_t FontAtlas::newSerial() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

FontAtlas* FontAtlas::create(FontFreeType* font) {
    auto* atlas = new FontAtlas();
    if (!atlas->init(font)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

FontAtlas::~FontAtlas() {
    if (_font) {
        _font->release();
    }
}

bool FontAtlas::addFixedPage(Texture2D* texture) {
    if (_font || !texture || getPageCount() >= kMaxPages) {
        return false;
    }
    _textures.pushBack(texture);
    _pages.emplace_back();
    _pageSide = std::max({_pageSide, texture->getPixelsWide(), texture->getPixelsHigh()});
    return true;
}

Texture2D* FontAtlas::newTextureFromFile(const std::string& path) {
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(path)) {
        texture = new Texture2D();
        if (!texture->initWithImage(image)) {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}

void FontAtlas::addLetterDefinition(char32_t code, const FontLetterDefinition& letter) { _letters[code] = letter; }

void FontAtlas::setKerning(char32_t first, char32_t second, int amount) { _kerning[{first, second}] = amount; }

std::vector<int> FontAtlas::getKerningForText(const std::u32string& text) const {
    if (_font) {
        return _font->getHorizontalKerningForTextUTF32(text);
    }
    std::vector<int> kerning(text.size(), 0);
    for (size_t i = 1; i < text.size() && !_kerning.empty(); ++i) {
        auto found = _kerning.find({text[i - 1], text[i]});
        if (found != _kerning.end()) {
            kerning[i] = found->second;
        }
    }
    return kerning;
}

bool FontAtlas::init(FontFreeType* font) {
    if (!initPages(font)) {
        return false;
    }
    prepareLetterDefinitions(font->getPreparedGlyphs());
    return true;
}

bool FontAtlas::initGlyphCoverage(FontFreeType* font, GlyphPart part, int blurRadius) {
    _part = part;
    _blurRadius = std::clamp(blurRadius, 0, kMaxGlyphBlurRadius);
    return initPages(font);
}

bool FontAtlas::initPages(FontFreeType* font) {
    if (!font) {
        log("FontAtlas: no font to make an atlas of");
        return false;
    }
    _font = font;
    _font->retain();
    _lineHeight = static_cast<float>(font->getFontMaxHeight());
    _ascender = static_cast<float>(font->getFontAscender());
    _fontSize = font->getFontSize();
    _pageSide = font->getFontMaxHeight() > kLargeLineHeight ? kLargePageSide : kSmallPageSide;
    return addPage();
}

bool FontAtlas::addPage() {
    if (static_cast<int>(_pages.size()) >= kMaxPages) {
        log("FontAtlas: all %d pages of '%s' at %g are full", kMaxPages, _font->getFontPath().c_str(),
            static_cast<double>(_font->getFontSize()));
        return false;
    }
    Texture2D* texture = makePageTexture(_pageSide);
    if (!texture) {
        log("FontAtlas: no texture for a page of %d x %d", _pageSide, _pageSide);
        return false;
    }
    _textures.pushBack(texture);
    texture->release();
    Page page;
    page.bitmap.assign(static_cast<size_t>(_pageSide) * static_cast<size_t>(_pageSide), 0);
    _pages.push_back(std::move(page));
    _penX = kPadding;
    _penY = kPadding;
    _rowHeight = 0;
    return true;
}

bool FontAtlas::place(int width, int height, int& x, int& y) {
    if (width + 2 * kPadding > _pageSide || height + 2 * kPadding > _pageSide) {
        return false;
    }
    if (_penX + width + kPadding > _pageSide) {
        _penX = kPadding;
        _penY += _rowHeight + kPadding;
        _rowHeight = 0;
    }
    if (_penY + height + kPadding > _pageSide && !addPage()) {
        return false;
    }
    x = _penX;
    y = _penY;
    _penX += width + kPadding;
    _rowHeight = std::max(_rowHeight, height);
    return true;
}

bool FontAtlas::addLetter(char32_t code) { return addLetterFrom(code, _font, 0.0f, 0.0f); }

bool FontAtlas::addLetterFrom(char32_t code, const FontFreeType* face, float offsetX, float offsetY) {
    GlyphBitmap glyph;
    if (!_font || !face || !face->renderGlyph(code, glyph, _part)) {
        if (_missing.insert(code).second && _font) {
            log("FontAtlas: '%s' has no glyph for U+%04X", _font->getFontPath().c_str(), static_cast<unsigned>(code));
        } else if (!_font && _missing.size() == 1) {
            log("FontAtlas: the bitmap font has no letter for U+%04X (further ones are not logged)",
                static_cast<unsigned>(code));
        }
        return false;
    }
    if (_blurRadius > 0) {
        glyph = blurGlyph(glyph, _blurRadius);
    }
    FontLetterDefinition letter;
    letter.xAdvance = static_cast<float>(glyph.xAdvance);
    letter.offsetX = static_cast<float>(glyph.bearingX) + offsetX;
    letter.offsetY = _ascender - static_cast<float>(glyph.bearingY) + offsetY;
    letter.width = static_cast<float>(glyph.width);
    letter.height = static_cast<float>(glyph.height);
    letter.validDefinition = true;
    if (glyph.width > 0 && glyph.height > 0) {
        int x = 0;
        int y = 0;
        if (!place(glyph.width, glyph.height, x, y)) {
            if (_missing.insert(code).second) {
                log("FontAtlas: no room for U+%04X of %d x %d pixels", static_cast<unsigned>(code), glyph.width,
                    glyph.height);
            }
            return false;
        }
        Page& page = _pages.back();
        for (int row = 0; row < glyph.height; ++row) {
            std::memcpy(page.bitmap.data() + static_cast<size_t>(y + row) * _pageSide + x,
                        glyph.pixels.data() + static_cast<size_t>(row) * glyph.width, static_cast<size_t>(glyph.width));
        }
        ++page.revision;
        letter.U = static_cast<float>(x);
        letter.V = static_cast<float>(y);
        letter.textureID = static_cast<int>(_pages.size()) - 1;
    }
    _letters[code] = letter;
    return true;
}

bool FontAtlas::prepareLetterDefinitions(const std::u32string& text) {
    bool all = true;
    for (char32_t code : text) {
        if (code == U'\n' || code == U'\r' || _letters.count(code)) {
            continue;
        }
        if (_missing.count(code) || !addLetter(code)) {
            all = false;
        }
    }
    return all;
}

bool FontAtlas::getLetterDefinitionForChar(char32_t code, FontLetterDefinition& out) const {
    auto found = _letters.find(code);
    if (found == _letters.end()) {
        out = FontLetterDefinition();
        return false;
    }
    out = found->second;
    return true;
}

const std::vector<unsigned char>& FontAtlas::getPageBitmap(int page) const {
    return page >= 0 && page < getPageCount() ? _pages[static_cast<size_t>(page)].bitmap : kNoBitmap;
}

unsigned int FontAtlas::getPageRevision(int page) const {
    return page >= 0 && page < getPageCount() ? _pages[static_cast<size_t>(page)].revision : 0;
}

Texture2D* FontAtlas::getTexture(int page) const {
    return page >= 0 && page < getPageCount() ? _textures.at(page) : nullptr;
}

// ---- FontAtlasCache ----

namespace {

std::map<std::string, FontAtlas*>& atlases() {
    static std::map<std::string, FontAtlas*> cached;
    return cached;
}

}  // namespace

std::string FontAtlasCache::keyForTTFConfig(const _ttfConfig& config) {
    std::string key = config.fontFilePath;
    key += "|" + std::to_string(config.fontSize);
    key += "|" + std::to_string(static_cast<int>(config.glyphs));
    if (config.glyphs == GlyphCollection::CUSTOM && config.customGlyphs) {
        key += "|";
        key += config.customGlyphs;
    }
    key += config.distanceFieldEnabled ? "|df" : "|";
    key += "|" + std::to_string(config.outlineSize);
    key += config.bold ? "|b" : "|";
    return key;
}

template <class Make>
FontAtlas* FontAtlasCache::cached(const std::string& key, Make make) {
    auto& cachedAtlases = atlases();
    auto found = cachedAtlases.find(key);
    if (found != cachedAtlases.end()) {
        found->second->retain();
        return found->second;
    }
    FontAtlas* atlas = make();
    if (!atlas) {
        return nullptr;
    }
    cachedAtlases[key] = atlas;  // the cache's own reference
    atlas->retain();             // the caller's
    return atlas;
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const _ttfConfig* config) {
    if (!config) {
        return nullptr;
    }
    return cached(keyForTTFConfig(*config), [config]() -> FontAtlas* {
        FontFreeType* font = FontFreeType::create(config->fontFilePath, config->fontSize, config->glyphs,
                                                  config->customGlyphs, config->distanceFieldEnabled,
                                                  config->outlineSize, config->bold);
        if (!font) {
            return nullptr;
        }
        // Not autoreleased: the counts say exactly who still holds the atlas.
        auto* atlas = new FontAtlas();
        if (!atlas->init(font)) {
            delete atlas;
            return nullptr;
        }
        return atlas;
    });
}

FontAtlas* FontAtlasCache::getGlyphCoverageAtlas(FontAtlas* fontAtlas, GlyphPart part, int blurRadius) {
    if (!fontAtlas || !fontAtlas->getFont()) {
        return nullptr;
    }
    blurRadius = std::clamp(blurRadius, 0, kMaxGlyphBlurRadius);
    if (part == fontAtlas->getGlyphPart() && blurRadius == fontAtlas->getBlurRadius()) {
        fontAtlas->retain();
        return fontAtlas;
    }
    // Under the key of the atlas whose face it shares; an atlas the cache
    // does not hold is known by its serial.
    std::string key = "atlas#" + std::to_string(fontAtlas->getSerial());
    for (const auto& entry : atlases()) {
        if (entry.second == fontAtlas) {
            key = entry.first;
        }
    }
    key += part == GlyphPart::FILL ? "|fill" : "|whole";
    key += "|blur" + std::to_string(blurRadius);
    FontFreeType* font = fontAtlas->getFont();
    return cached(key, [font, part, blurRadius]() -> FontAtlas* {
        auto* atlas = new FontAtlas();
        if (!atlas->initGlyphCoverage(font, part, blurRadius)) {
            delete atlas;
            return nullptr;
        }
        return atlas;
    });
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fntFilePath, const Vec2& imageOffset) {
    const std::string key = "fnt|" + fntFilePath + "|" + std::to_string(imageOffset.x) + "," +
                            std::to_string(imageOffset.y);
    return cached(key, [&]() { return FontFNT::newFontAtlas(fntFilePath, imageOffset); });
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas) {
    if (!atlas) {
        return false;
    }
    auto& cached = atlases();
    for (auto it = cached.begin(); it != cached.end(); ++it) {
        if (it->second != atlas) {
            continue;
        }
        atlas->release();
        if (atlas->getReferenceCount() == 1) {
            cached.erase(it);
            atlas->release();
            return true;
        }
        return false;
    }
    atlas->release();  // an atlas the cache no longer holds
    return false;
}

void FontAtlasCache::purgeCachedData() {
    auto& cached = atlases();
    for (auto& entry : cached) {
        entry.second->release();
    }
    cached.clear();
}

size_t FontAtlasCache::getCachedAtlasCount() { return atlases().size(); }

}  // namespace duroz2d
