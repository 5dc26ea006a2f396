#include "nodes/VekLabelFont.h"

#include <cstdio>

#include "engine/2d/FontFreeType.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "nodes/VekFontAtlas.h"

namespace duroz2d {
namespace brinmar {

namespace {

std::map<int, VekLabelFont*>& registry() {
    static auto* fonts = new std::map<int, VekLabelFont*>();
    return *fonts;
}

// Holds no reference: an entry lives while some label holds its atlas.
std::map<std::string, VekFontAtlas*>& atlasCache() {
    static auto* atlases = new std::map<std::string, VekFontAtlas*>();
    return *atlases;
}

}  // namespace

VekLabelFont::VekLabelFont(int type, const std::string& name) : _type(type), _name(name) {
    if (type == kTrueType && !FileUtils::getInstance()->isFileExist(name)) {
        log("This font %s is not exist, please check the data!", name.c_str());
        _type = kSystemFont;
        _name = "Arials";
    }
}

VekLabelFont* VekLabelFont::createFont(int type, const std::string& name) {
    auto* font = new VekLabelFont(type, name);
    font->autorelease();
    return font;
}

void VekLabelFont::setFont(int id, VekLabelFont* font) {
    auto& fonts = registry();
    auto found = fonts.find(id);
    if (found != fonts.end()) {
        if (found->second == font) {
            return;
        }
        found->second->release();
        fonts.erase(found);
    }
    if (font) {
        font->retain();
        font->setFontId(id);
        fonts[id] = font;
    }
}

VekLabelFont* VekLabelFont::getFont(int id) {
    auto found = registry().find(id);
    return found == registry().end() ? nullptr : found->second;
}

void VekLabelFont::removeFont(int id) { setFont(id, nullptr); }

void VekLabelFont::setFontSuitable(float minSize, float maxSize, float fontSize, float outlineSize,
                                   float shadowOffsetX, float shadowOffsetY, float shadowBlur) {
    _styles.push_back(FontSuitable{minSize, maxSize, fontSize, outlineSize, shadowOffsetX, shadowOffsetY, shadowBlur});
}

VekLabelFont::FontSuitable VekLabelFont::getFontSuitable(float size) const {
    for (const FontSuitable& style : _styles) {
        if (style.minSize <= size && size <= style.maxSize) {
            return style;
        }
    }
    return FontSuitable();
}

void VekLabelFont::setFontCharSetting(int charClass, const std::string& file, float scale, float offsetX,
                                      float offsetY) {
    if (_type != kTrueType) {
        log("Only supported TTF NOW!");
        return;
    }
    _charSettings[charClass] = FontCharSetting{file, scale, offsetX, offsetY};
}

// The whole file name: two long paths must not meet in one key.
std::string VekLabelFont::atlasKey(const TTFConfig& config) {
    const bool distanceField = config.distanceFieldEnabled && config.outlineSize <= 0;
    char head[64];
    std::snprintf(head, sizeof head, distanceField ? "df %.2f %d " : "%.2f %d ", static_cast<double>(config.fontSize),
                  config.outlineSize);
    return head + config.fontFilePath;
}

size_t VekLabelFont::cachedAtlasCount() { return atlasCache().size(); }

VekFontAtlas* VekLabelFont::getFontAtlas(const TTFConfig& config) {
    const bool distanceField = config.distanceFieldEnabled && config.outlineSize <= 0;
    const std::string key = atlasKey(config);
    auto& cache = atlasCache();
    auto found = cache.find(key);
    if (found != cache.end()) {
        found->second->retain();
        return found->second;
    }
    FontFreeType* face = FontFreeType::create(config.fontFilePath, config.fontSize, config.glyphs, config.customGlyphs,
                                              distanceField, config.outlineSize);
    if (!face) {
        return nullptr;
    }
    // The faces come autoreleased; the atlas holds them.
    VekFontAtlas* atlas = VekFontAtlas::create(face, config.fontSize);
    if (!atlas) {
        return nullptr;
    }
    cache[key] = atlas;
    for (const auto& [charClass, setting] : _charSettings) {
        FontFreeType* classFace = FontFreeType::create(setting.file, config.fontSize * setting.scale, config.glyphs,
                                                       config.customGlyphs, distanceField, config.outlineSize);
        if (classFace) {
            atlas->setFontFreeTypeSetting(charClass, classFace, setting.offsetX, setting.offsetY);
        }
    }
    return atlas;
}

void VekLabelFont::releaseFontAtlas(VekFontAtlas* atlas) {
    if (!atlas) {
        return;
    }
    auto& cache = atlasCache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->second == atlas) {
            if (atlas->getReferenceCount() == 1) {
                cache.erase(it);
            }
            atlas->release();
            return;
        }
    }
}

}  // namespace brinmar
}  // namespace duroz2d
