#pragma once
#include <string>
#include <vector>

#include "engine/2d/TTFConfig.h"
#include "engine/base/Data.h"
#include "engine/base/Ref.h"

struct FT_FaceRec_;
struct FT_StrokerRec_;
struct FT_GlyphSlotRec_;

namespace duroz2d {

// One glyph as FreeType renders it: an 8-bit coverage bitmap, where its
// top-left corner lies from the pen on the baseline (x right, y up), and
// how far the pen moves on.
struct GlyphBitmap {
    std::vector<unsigned char> pixels;  // width * height, rows top down
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    int xAdvance = 0;
};

// Which coverage of a glyph to render. An outlined face's glyph is its
// outline ring and fill together, grown by the outline size; its fill is
// the glyph alone, as it lies inside that ring, with the outlined glyph's
// advance. A face without outline has one coverage.
enum class GlyphPart { WHOLE, FILL };

// The largest blur radius in pixels: beyond it a glyph's blurred copy would
// cost more memory and time than a soft edge is worth.
constexpr int kMaxGlyphBlurRadius = 32;

// The glyph's coverage spread over `radius` pixels (bounded to 0 to
// kMaxGlyphBlurRadius) on every side: three box blurs each way, whose radii
// add up to it, so close to a Gaussian. The bitmap grows by the radius on
// every side and its corner moves out by as much; a blank glyph (or one
// with fewer pixels than its size) is given back as it is.
GlyphBitmap blurGlyph(const GlyphBitmap& glyph, int radius);

// A TrueType (or OpenType) face at one pixel size: its line metrics, its
// glyphs as coverage bitmaps and the kerning between them. The file's bytes
// stay in memory for as long as the face lives, since FreeType reads them
// lazily.
class FontFreeType : public Ref {
public:
    // Beyond this a single glyph no longer fits an atlas page.
    static constexpr float kMaxFontSize = 512.0f;
    static constexpr int kMaxOutlineSize = 32;

    // Null, with a logged line, for a missing or unreadable file, a file
    // that is no font FreeType reads, a face without Unicode map, or a size
    // outside (0, kMaxFontSize]. A bold face thickens every glyph's
    // strokes by getBoldStrength() pixels and moves the pen on by as much.
    static FontFreeType* create(const std::string& fontPath, float fontSize, GlyphCollection glyphs,
                                const char* customGlyphs, bool distanceFieldEnabled = false, int outline = 0,
                                bool bold = false);
    ~FontFreeType() override;

    // The characters a collection prepares in the atlas up front: none for
    // DYNAMIC, the custom text for CUSTOM.
    static std::u32string glyphCollectionText(GlyphCollection glyphs, const char* customGlyphs);
    const std::u32string& getPreparedGlyphs() const { return _preparedGlyphs; }

    const std::string& getFontPath() const { return _fontPath; }
    float getFontSize() const { return _fontSize; }
    int getOutlineSize() const { return _outlineSize; }
    bool isBold() const { return _boldStrength > 0; }
    // In pixels: 0 for a face that is not bold.
    int getBoldStrength() const { return static_cast<int>(_boldStrength / 64); }
    bool isDistanceFieldEnabled() const { return _distanceFieldEnabled; }

    // In pixels, rounded: from the baseline up to the tallest glyph's top,
    // down to the lowest glyph's bottom (negative), and from baseline to
    // baseline. The outline adds to each.
    int getFontAscender() const { return _ascender; }
    int getFontDescender() const { return _descender; }
    int getFontMaxHeight() const { return _lineHeight; }

    bool isGlyphInFont(char32_t code) const;

    // For each character, the kerning in pixels between it and the one
    // before it (0 for the first and for faces without kerning).
    std::vector<int> getHorizontalKerningForTextUTF32(const std::u32string& text) const;

    // False for a character the face has no glyph for, or a glyph larger
    // than an atlas page; a blank glyph (a space) renders as 0 x 0.
    bool renderGlyph(char32_t code, GlyphBitmap& out, GlyphPart part = GlyphPart::WHOLE) const;

private:
    FontFreeType() = default;
    bool initFace(const std::string& fontPath, float fontSize, int outline);
    // Thickens the outline in the glyph slot; false when FreeType cannot.
    bool embolden(FT_GlyphSlotRec_* slot) const;

    std::string _fontPath;
    float _fontSize = 0.0f;
    int _outlineSize = 0;
    long _boldStrength = 0;  // 26.6 pixels
    bool _distanceFieldEnabled = false;
    int _ascender = 0;
    int _descender = 0;
    int _lineHeight = 0;
    std::u32string _preparedGlyphs;
    Data _fontData;
    FT_FaceRec_* _face = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::FontFreeType);
