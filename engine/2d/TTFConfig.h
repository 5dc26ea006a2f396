#pragma once
#include <memory>
#include <string>

namespace duroz2d {

// Which glyphs a TrueType font atlas prepares up front. Scripts pass the
// integer codes.
enum class GlyphCollection {
    DYNAMIC = 0,
    NEHE = 1,
    ASCII = 2,
    CUSTOM = 3,
};

// The TrueType configuration of a label.
//
// `customGlyphs` is what the atlas reads; the text it points to usually comes
// from a script, whose string Lua may collect at any time. So the setter and
// the constructor keep a copy shared by every copy of the configuration, and
// the pointer stays valid for as long as any of them lives.
struct _ttfConfig {
    std::string fontFilePath;
    float fontSize;
    GlyphCollection glyphs;
    const char* customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;
    // Glyphs with thickened strokes (a label's bold effect).
    bool bold = false;

    explicit _ttfConfig(const std::string& filePath = "", float size = 12.0f,
                        GlyphCollection glyphCollection = GlyphCollection::DYNAMIC,
                        const char* customGlyphCollection = nullptr, bool useDistanceField = false,
                        int outline = 0)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(nullptr),
          distanceFieldEnabled(useDistanceField),
          outlineSize(outline) {
        setCustomGlyphs(customGlyphCollection);
    }

    // Copies the text; null clears the glyphs.
    void setCustomGlyphs(const char* text) {
        if (!text) {
            _customGlyphsCopy.reset();
            customGlyphs = nullptr;
            return;
        }
        _customGlyphsCopy = std::make_shared<const std::string>(text);
        customGlyphs = _customGlyphsCopy->c_str();
    }

private:
    std::shared_ptr<const std::string> _customGlyphsCopy;
};

using TTFConfig = _ttfConfig;

}  // namespace duroz2d
