#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/2d/TTFConfig.h"
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace duroz2d {
namespace brinmar {

class VekFontAtlas;

// One of the game's fonts: a TrueType file (type 0) or a system font
// (type 1), a drawing offset, the styles that pick the size an atlas is
// drawn at for a requested size, and (TrueType only) faces of their own for
// the digits and the other ASCII characters. Scripts register fonts by id;
// the glyph atlases of every font are cached process-wide by size, outline
// and file, so labels of one style share one atlas.
class VekLabelFont : public Ref {
public:
    static constexpr int kTrueType = 0;
    static constexpr int kSystemFont = 1;

    struct FontSuitable {
        float minSize = 0, maxSize = 0, fontSize = 0, outlineSize = 0;
        float shadowOffsetX = 0, shadowOffsetY = 0, shadowBlur = 0;
    };
    struct FontCharSetting {
        std::string file;
        float scale = 1, offsetX = 0, offsetY = 0;
    };

    // A missing TrueType file becomes the system font "Arials" (logged).
    VekLabelFont(int type, const std::string& name);
    ~VekLabelFont() override = default;
    static VekLabelFont* createFont(int type, const std::string& name);

    // The registry: one reference per entry; null removes the entry.
    static void setFont(int id, VekLabelFont* font);
    static VekLabelFont* getFont(int id);
    static void removeFont(int id);

    int getFontId() const { return _id; }
    void setFontId(int id) { _id = id; }
    int getFontType() const { return _type; }
    const std::string& getFontName() const { return _name; }
    const Vec2& getFontOffset() const { return _offset; }
    void setFontOffset(float x, float y) { _offset = Vec2(x, y); }

    void setFontSuitable(float minSize, float maxSize, float fontSize, float outlineSize, float shadowOffsetX,
                         float shadowOffsetY, float shadowBlur);
    // The first style whose range holds the size; all zero when none does.
    FontSuitable getFontSuitable(float size) const;
    void setFontCharSetting(int charClass, const std::string& file, float scale, float offsetX, float offsetY);
    const std::map<int, FontCharSetting>& getFontCharSettings() const { return _charSettings; }

    // The atlas of the configuration with one reference for the caller,
    // from the cache or made with this font's class faces; null when the
    // face cannot be read. Hand it back with releaseFontAtlas.
    VekFontAtlas* getFontAtlas(const TTFConfig& config);
    static void releaseFontAtlas(VekFontAtlas* atlas);
    static std::string atlasKey(const TTFConfig& config);
    static size_t cachedAtlasCount();

private:
    int _id = 0;
    int _type;
    std::string _name;
    Vec2 _offset;
    std::vector<FontSuitable> _styles;
    std::map<int, FontCharSetting> _charSettings;
};
DUROZ_REF_AT_OFFSET_ZERO(VekLabelFont);

}  // namespace brinmar
}  // namespace duroz2d
