#pragma once
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class FontAtlas;

// One drawn letter: the rectangle it covers in the label (origin at the
// label's bottom-left corner, y up) and the part of an atlas page it shows
// (pixels from the page's top-left corner). This is what a renderer turns
// into textured quads, one batch per page.
struct LabelLetterQuad {
    char32_t character = 0;
    int letterIndex = 0;  // into the label's UTF-32 text
    int lineIndex = 0;
    int page = 0;
    Vec2 position;  // bottom-left corner
    Size size;
    Rect textureRect;
    float baseline = 0.0f;  // the y of its line's baseline
};

// One laid-out line: where it starts after alignment, how wide its letters
// reach (trailing spaces left out), the y its letters hang from and the y
// they stand on.
struct LabelLine {
    float x = 0.0f;
    float width = 0.0f;
    float top = 0.0f;
    float baseline = 0.0f;
};

// What the text is laid out with. Lengths are in points; `scale` sizes
// every glyph metric (not the line height, spacing and kerning the label
// gives, which are already its own).
struct LabelLayoutInput {
    std::u32string text;
    const FontAtlas* atlas = nullptr;
    std::vector<int> kerning;  // per character, from the one before it
    float lineHeight = 0.0f;
    float lineSpacing = 0.0f;
    float additionalKerning = 0.0f;
    float wrapWidth = 0.0f;  // 0: lines break at explicit line breaks only
    bool breakWithoutSpace = false;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    Size dimensions;  // a zero side takes the text's own extent
    float scale = 1.0f;
};

struct LabelLayoutResult {
    std::vector<LabelLetterQuad> quads;
    std::vector<LabelLine> lines;
    int numberOfLines = 0;
    Size textSize;     // the laid-out lines' extent
    Size contentSize;  // the dimensions, a zero side replaced by the text's
};

// Breaks the text into lines (explicit line breaks; words, or any
// character with breakWithoutSpace, longer words by character, at the wrap
// width) and places every letter that has a glyph, each line aligned in
// the content width and the lines together in the content height.
// Characters without a glyph in the atlas take no room.
LabelLayoutResult layoutLabelText(const LabelLayoutInput& input);

// The letters laid out with one atlas as another atlas of the same face
// holds them (the fill of outlined glyphs, the glyphs blurred): each letter
// shows that atlas's bitmap of its character, sized by the glyph scale and
// placed where that bitmap lies against the letter's own. Letters the other
// atlas has no bitmap for are left out.
std::vector<LabelLetterQuad> lettersInAtlas(const std::vector<LabelLetterQuad>& letters, const FontAtlas& laidOutWith,
                                            const FontAtlas& shownFrom, float scale);

}  // namespace duroz2d
