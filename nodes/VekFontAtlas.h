#pragma once
#include <map>

#include "engine/2d/FontAtlas.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {
class FontFreeType;
namespace brinmar {

// The engine's glyph atlas, whose characters come from the face of their
// class when one is set: class 1 the digits, class 2 the other characters
// below 128; the rest, and classes without a face, from the main face.
// Each class face adds its offsets (in units of the font size).
class VekFontAtlas : public FontAtlas {
public:
    static constexpr int kDigits = 1;
    static constexpr int kOtherAscii = 2;

    // With one reference for the caller; null when the atlas cannot be made.
    static VekFontAtlas* create(FontFreeType* font, float fontSize);
    ~VekFontAtlas() override;

    // Retained; another face of the class is released first.
    void setFontFreeTypeSetting(int charClass, FontFreeType* face, float offsetX, float offsetY);
    // The class a character's glyph is taken from, 0 for the main face.
    static int classOf(char32_t code);
    float getVekFontSize() const { return _vekFontSize; }

protected:
    bool addLetter(char32_t code) override;

private:
    VekFontAtlas() = default;

    struct ClassFace {
        float offsetX;
        float offsetY;
        FontFreeType* face;
    };
    std::map<int, ClassFace> _classFaces;
    float _vekFontSize = 0;
};

}  // namespace brinmar
}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::brinmar::VekFontAtlas);
