#include "engine/2d/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/2d/FontText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

// The largest glyph bitmap side an atlas page can still hold.
constexpr int kMaxGlyphSide = 1000;

// One library for the process; faces are made and dropped on the main thread.
FT_Library freeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            log("FontFreeType: FreeType could not be initialised");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

// Rounded to pixels, and bounded: a hostile face's metrics must not overflow a layout.
int pixelsOf26Dot6(FT_Pos value) {
    const double pixels = std::round(static_cast<double>(value) / 64.0);
    return static_cast<int>(std::max(-65536.0, std::min(65536.0, pixels)));
}

// Copies a FreeType coverage bitmap row by row (its pitch may pad or run upwards).
bool copyBitmap(const FT_Bitmap& bitmap, GlyphBitmap& out) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0) {
        return false;
    }
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    if (out.width > kMaxGlyphSide || out.height > kMaxGlyphSide) {
        return false;
    }
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const int pitch = bitmap.pitch;
    for (int row = 0; row < out.height && bitmap.buffer; ++row) {
        const unsigned char* source =
            pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (out.height - 1 - row) * (-pitch);
        std::memcpy(out.pixels.data() + static_cast<size_t>(row) * out.width, source, static_cast<size_t>(out.width));
    }
    return true;
}

// A hostile face can draw an outline far beyond its em square; measure it
// before FreeType allocates a bitmap for it.
bool outlineFits(const FT_GlyphSlot slot, int grow) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double width = (static_cast<double>(box.xMax) - static_cast<double>(box.xMin)) / 64.0 + 2.0 * grow;
    const double height = (static_cast<double>(box.yMax) - static_cast<double>(box.yMin)) / 64.0 + 2.0 * grow;
    return width <= kMaxGlyphSide && height <= kMaxGlyphSide;
}

// How much a bold face thickens its strokes: a whole pixel per 24 pixels
// of size, at least one, so that the pen moves on by whole pixels.
long boldStrengthFor(float fontSize) {
    return std::max(1L, std::lround(fontSize / 24.0f)) * 64;
}

// One box blur of `count` values `stride` apart: each becomes the rounded
// mean of the 2 x radius + 1 values about it, those beyond the ends counted
// as blank. A running sum keeps it linear in the count whatever the radius.
void boxBlurLine(unsigned char* values, size_t count, size_t stride, int radius, std::vector<unsigned char>& line) {
    line.resize(count);
    for (size_t i = 0; i < count; ++i) {
        line[i] = values[i * stride];
    }
    const auto r = static_cast<size_t>(radius);
    const int width = 2 * radius + 1;
    int sum = 0;
    for (size_t i = 0; i < r && i < count; ++i) {
        sum += line[i];
    }
    for (size_t i = 0; i < count; ++i) {
        if (i + r < count) {
            sum += line[i + r];
        }
        values[i * stride] = static_cast<unsigned char>((sum + width / 2) / width);
        if (i >= r) {
            sum -= line[i - r];
        }
    }
}

}  // namespace

GlyphBitmap blurGlyph(const GlyphBitmap& glyph, int radius) {
    radius = std::clamp(radius, 0, kMaxGlyphBlurRadius);
    if (radius == 0 || glyph.width <= 0 || glyph.height <= 0 ||
        glyph.pixels.size() < static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height)) {
        return glyph;  // nothing to spread, or fewer pixels than the bitmap's size says
    }
    GlyphBitmap blurred;
    blurred.width = glyph.width + 2 * radius;
    blurred.height = glyph.height + 2 * radius;
    blurred.bearingX = glyph.bearingX - radius;
    blurred.bearingY = glyph.bearingY + radius;
    blurred.xAdvance = glyph.xAdvance;
    const auto width = static_cast<size_t>(blurred.width);
    const auto height = static_cast<size_t>(blurred.height);
    blurred.pixels.assign(width * height, 0);
    for (int row = 0; row < glyph.height; ++row) {
        std::memcpy(blurred.pixels.data() + (static_cast<size_t>(row + radius)) * width + static_cast<size_t>(radius),
                    glyph.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                    static_cast<size_t>(glyph.width));
    }
    std::vector<unsigned char> line;
    const int boxes[] = {(radius + 2) / 3, (radius + 1) / 3, radius / 3};
    for (int box : boxes) {
        if (box == 0) {
            continue;
        }
        for (size_t row = 0; row < height; ++row) {
            boxBlurLine(blurred.pixels.data() + row * width, width, 1, box, line);
        }
        for (size_t column = 0; column < width; ++column) {
            boxBlurLine(blurred.pixels.data() + column, height, width, box, line);
        }
    }
    return blurred;
}

FontFreeType* FontFreeType::create(const std::string& fontPath, float fontSize, GlyphCollection glyphs,
                                   const char* customGlyphs, bool distanceFieldEnabled, int outline, bool bold) {
    auto* font = new FontFreeType();
    if (!font->initFace(fontPath, fontSize, outline)) {
        delete font;
        return nullptr;
    }
    font->_boldStrength = bold ? boldStrengthFor(fontSize) : 0;
    font->_distanceFieldEnabled = distanceFieldEnabled;
    font->_preparedGlyphs = glyphCollectionText(glyphs, customGlyphs);
    font->autorelease();
    return font;
}

FontFreeType::~FontFreeType() {
    if (_stroker) {
        FT_Stroker_Done(_stroker);
    }
    if (_face) {
        FT_Done_Face(_face);
    }
}

bool FontFreeType::initFace(const std::string& fontPath, float fontSize, int outline) {
    if (!(fontSize > 0.0f && fontSize <= kMaxFontSize)) {
        log("FontFreeType: font size %g of '%s' is outside 0 to %g", static_cast<double>(fontSize), fontPath.c_str(),
            static_cast<double>(kMaxFontSize));
        return false;
    }
    if (outline < 0 || outline > kMaxOutlineSize) {
        log("FontFreeType: outline size %d of '%s' is outside 0 to %d", outline, fontPath.c_str(), kMaxOutlineSize);
        return false;
    }
    FT_Library library = freeTypeLibrary();
    if (!library) {
        return false;
    }
    if (fontPath.empty()) {
        log("FontFreeType: no font file given");
        return false;
    }
    _fontData = FileUtils::getInstance()->getDataFromFile(fontPath);
    if (_fontData.isNull()) {
        log("FontFreeType: cannot read font file '%s'", fontPath.c_str());
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, _fontData.getBytes(), static_cast<FT_Long>(_fontData.getSize()), 0, &face) != 0) {
        log("FontFreeType: '%s' is not a font FreeType can read", fontPath.c_str());
        return false;
    }
    _face = face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        log("FontFreeType: '%s' has no Unicode character map", fontPath.c_str());
        return false;
    }
    // 72 dots per inch: one point is one pixel.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(fontSize * 64.0f)), 72, 72) != 0) {
        log("FontFreeType: '%s' cannot be scaled to %g", fontPath.c_str(), static_cast<double>(fontSize));
        return false;
    }
    if (outline > 0) {
        if (FT_Stroker_New(library, &_stroker) != 0) {
            log("FontFreeType: no outline stroker for '%s'", fontPath.c_str());
            return false;
        }
        FT_Stroker_Set(_stroker, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    _fontPath = fontPath;
    _fontSize = fontSize;
    _outlineSize = outline;
    const FT_Size_Metrics& metrics = face->size->metrics;
    _ascender = pixelsOf26Dot6(metrics.ascender) + outline;
    _descender = pixelsOf26Dot6(metrics.descender) - outline;
    _lineHeight = pixelsOf26Dot6(metrics.height) + 2 * outline;
    return true;
}

std::u32string FontFreeType::glyphCollectionText(GlyphCollection glyphs, const char* customGlyphs) {
    std::u32string text;
    switch (glyphs) {
        case GlyphCollection::NEHE:
            for (char32_t c = 0x20; c <= 0x7E; ++c) {
                text.push_back(c);
            }
            break;
        case GlyphCollection::ASCII:
            for (char32_t c = 0x20; c <= 0x7E; ++c) {
                text.push_back(c);
            }
            for (char32_t c = 0xA0; c <= 0xFF; ++c) {
                text.push_back(c);
            }
            break;
        case GlyphCollection::CUSTOM:
            if (customGlyphs && !FontText::utf8ToUtf32(customGlyphs, text)) {
                log("FontFreeType: the custom glyphs are not UTF-8; none is prepared");
            }
            break;
        case GlyphCollection::DYNAMIC:
        default:
            break;
    }
    return text;
}

bool FontFreeType::isGlyphInFont(char32_t code) const {
    return _face && FT_Get_Char_Index(_face, static_cast<FT_ULong>(code)) != 0;
}

std::vector<int> FontFreeType::getHorizontalKerningForTextUTF32(const std::u32string& text) const {
    std::vector<int> kerning(text.size(), 0);
    if (!_face || !FT_HAS_KERNING(_face)) {
        return kerning;
    }
    FT_UInt previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const FT_UInt index = FT_Get_Char_Index(_face, static_cast<FT_ULong>(text[i]));
        if (previous && index) {
            FT_Vector delta{0, 0};
            if (FT_Get_Kerning(_face, previous, index, FT_KERNING_DEFAULT, &delta) == 0) {
                kerning[i] = pixelsOf26Dot6(delta.x);
            }
        }
        previous = index;
    }
    return kerning;
}

bool FontFreeType::embolden(FT_GlyphSlot slot) const {
    if (_boldStrength == 0 || slot->outline.n_points == 0) {
        return true;
    }
    return FT_Outline_EmboldenXY(&slot->outline, _boldStrength, _boldStrength) == 0;
}

bool FontFreeType::renderGlyph(char32_t code, GlyphBitmap& out, GlyphPart part) const {
    out = GlyphBitmap();
    if (!_face) {
        return false;
    }
    const FT_UInt index = FT_Get_Char_Index(_face, static_cast<FT_ULong>(code));
    if (index == 0 || FT_Load_Glyph(_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    FT_GlyphSlot slot = _face->glyph;
    if (!outlineFits(slot, _outlineSize + getBoldStrength()) || !embolden(slot)) {
        return false;
    }
    // The outline grows the advance of both parts, so that they stay together.
    out.xAdvance = pixelsOf26Dot6(slot->metrics.horiAdvance + _boldStrength) + 2 * _outlineSize;
    if (!_stroker || part == GlyphPart::FILL) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || !copyBitmap(slot->bitmap, out)) {
            out = GlyphBitmap();
            return false;
        }
        out.bearingX = slot->bitmap_left;
        out.bearingY = slot->bitmap_top;
        return true;
    }
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0) {
        return true;  // a blank glyph has nothing to stroke
    }
    // The outlined glyph: the outline's outer border, filled, grows the glyph on every side.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) {
        return false;
    }
    bool rendered = false;
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE && FT_Glyph_StrokeBorder(&glyph, _stroker, 0, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        rendered = copyBitmap(bitmapGlyph->bitmap, out);
        out.bearingX = bitmapGlyph->left;
        out.bearingY = bitmapGlyph->top;
    }
    FT_Done_Glyph(glyph);
    if (!rendered) {
        out = GlyphBitmap();
    }
    return rendered;
}

}  // namespace duroz2d
