// TrueType and OpenType faces, through a file as the font API takes them.
// Byte 0 is the pixel size (1 to 64), byte 1 the outline (0 to 3, bit 2:
// bold); the rest is the font file. A face that opens renders a few glyphs
// (whole and fill), each bitmap as large as it says, and its kerning.
#include <cstdint>
#include <string>

#include "engine/2d/FontFreeType.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "face.ttf");
    if (size < 2) {
        return 0;
    }
    const float fontSize = static_cast<float>(1 + data[0] % 64);
    const int outline = data[1] & 3;
    const bool bold = (data[1] & 4) != 0;
    fuzz::writeFile(path, data + 2, size - 2);
    FontFreeType* font = FontFreeType::create(path, fontSize, GlyphCollection::DYNAMIC, nullptr, false, outline, bold);
    if (font) {
        const std::u32string text = U"Ag \u00e9\u4e2d\U0001F600";
        for (char32_t code : text) {
            (void)font->isGlyphInFont(code);
            for (GlyphPart part : {GlyphPart::WHOLE, GlyphPart::FILL}) {
                GlyphBitmap glyph;
                if (font->renderGlyph(code, glyph, part) &&
                    (glyph.width < 0 || glyph.height < 0 ||
                     glyph.pixels.size() != size_t(glyph.width) * size_t(glyph.height))) {
                    fuzz::fail("a glyph of %dx%d holds %zu pixels", glyph.width, glyph.height, glyph.pixels.size());
                }
            }
        }
        (void)font->getHorizontalKerningForTextUTF32(text);
    }
    fuzz::drainAutoreleasePool();
    return 0;
}
