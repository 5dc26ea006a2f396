#include "engine/2d/LabelLayout.h"

#include <algorithm>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontText.h"

namespace duroz2d {

namespace {

// A character placed on a line, before the line is aligned.
struct Placed {
    int index;
    float penX;
    FontLetterDefinition letter;
};

struct Line {
    std::vector<Placed> letters;
    float width = 0.0f;  // up to the last letter that is not a space
};

class LineBreaker {
public:
    explicit LineBreaker(const LabelLayoutInput& input) : _in(input) { _lines.emplace_back(); }

    std::vector<Line> run() {
        const std::u32string& text = _in.text;
        size_t i = 0;
        while (i < text.size()) {
            const char32_t c = text[i];
            if (c == U'\n') {
                newLine(false);
                ++i;
            } else if (FontText::isBreakingSpace(c)) {
                placeSpace(static_cast<int>(i));
                ++i;
            } else {
                i = placeWord(i);
            }
        }
        return std::move(_lines);
    }

private:
    bool letterOf(size_t i, FontLetterDefinition& out) const {
        return _in.atlas && _in.atlas->getLetterDefinitionForChar(_in.text[i], out) && out.validDefinition;
    }

    // The kerning with the character before; none at the start of a line.
    float kerningOf(size_t i, bool lineStart) const {
        return lineStart || i >= _in.kerning.size() ? 0.0f : static_cast<float>(_in.kerning[i]) * _in.scale;
    }

    // How far the pen moves for the character, its kerning included.
    float advanceOf(size_t i, const FontLetterDefinition& letter, bool lineStart) const {
        return kerningOf(i, lineStart) + letter.xAdvance * _in.scale + _in.additionalKerning;
    }

    bool wraps() const { return _in.wrapWidth > 0.0f; }
    Line& line() { return _lines.back(); }

    void newLine(bool wrapped) {
        _lines.emplace_back();
        _penX = 0.0f;
        _wrapped = wrapped;
    }

    void place(size_t i, const FontLetterDefinition& letter, float advance, bool space) {
        const Placed placed{static_cast<int>(i), _penX + kerningOf(i, line().letters.empty()), letter};
        line().letters.push_back(placed);
        _penX += advance;
        if (!space) {
            line().width = _penX - _in.additionalKerning;
        }
    }

    void placeSpace(int index) {
        FontLetterDefinition letter;
        if (!letterOf(static_cast<size_t>(index), letter)) {
            return;
        }
        // A space neither starts a wrapped line nor carries one over the edge.
        if (_wrapped && line().letters.empty()) {
            return;
        }
        const float advance = advanceOf(static_cast<size_t>(index), letter, line().letters.empty());
        if (wraps() && !line().letters.empty() && _penX + advance - _in.additionalKerning > _in.wrapWidth) {
            newLine(true);
            return;
        }
        place(static_cast<size_t>(index), letter, advance, true);
    }

    // The characters up to the next space or line break; one character
    // alone where lines break anywhere.
    size_t wordEnd(size_t start) const {
        size_t end = start + 1;
        if (_in.breakWithoutSpace || FontText::isCJK(_in.text[start])) {
            return end;
        }
        while (end < _in.text.size() && !FontText::isBreakingSpace(_in.text[end]) && !FontText::isCJK(_in.text[end])) {
            ++end;
        }
        return end;
    }

    size_t placeWord(size_t start) {
        const size_t end = wordEnd(start);
        if (wraps() && !line().letters.empty()) {
            float width = _penX;
            for (size_t i = start; i < end; ++i) {
                FontLetterDefinition letter;
                if (letterOf(i, letter)) {
                    width += advanceOf(i, letter, false);
                }
            }
            if (width - _in.additionalKerning > _in.wrapWidth) {
                newLine(true);
            }
        }
        for (size_t i = start; i < end; ++i) {
            FontLetterDefinition letter;
            if (!letterOf(i, letter)) {
                continue;
            }
            float advance = advanceOf(i, letter, line().letters.empty());
            // A word longer than a whole line breaks between its characters.
            if (wraps() && !line().letters.empty() && _penX + advance - _in.additionalKerning > _in.wrapWidth) {
                newLine(true);
                advance = advanceOf(i, letter, true);
            }
            place(i, letter, advance, false);
        }
        return end;
    }

    const LabelLayoutInput& _in;
    std::vector<Line> _lines;
    float _penX = 0.0f;
    bool _wrapped = false;
};

float alignedX(TextHAlignment alignment, float contentWidth, float lineWidth) {
    switch (alignment) {
        case TextHAlignment::CENTER:
            return (contentWidth - lineWidth) / 2.0f;
        case TextHAlignment::RIGHT:
            return contentWidth - lineWidth;
        case TextHAlignment::LEFT:
        default:
            return 0.0f;
    }
}

// The y of the first line's top.
float alignedTop(TextVAlignment alignment, float contentHeight, float textHeight) {
    switch (alignment) {
        case TextVAlignment::CENTER:
            return contentHeight - (contentHeight - textHeight) / 2.0f;
        case TextVAlignment::BOTTOM:
            return textHeight;
        case TextVAlignment::TOP:
        default:
            return contentHeight;
    }
}

}  // namespace

LabelLayoutResult layoutLabelText(const LabelLayoutInput& input) {
    LabelLayoutResult result;
    if (input.text.empty()) {
        result.contentSize = input.dimensions;
        return result;
    }
    std::vector<Line> lines = LineBreaker(input).run();
    const float lineHeight = input.lineHeight;
    const float lineStep = lineHeight + input.lineSpacing;
    result.numberOfLines = static_cast<int>(lines.size());
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    result.textSize = Size(widest, lineHeight * lines.size() + input.lineSpacing * (lines.size() - 1));
    result.contentSize = Size(input.dimensions.width > 0.0f ? input.dimensions.width : widest,
                              input.dimensions.height > 0.0f ? input.dimensions.height : result.textSize.height);

    const float top = alignedTop(input.vAlignment, result.contentSize.height, result.textSize.height);
    const float ascender = input.atlas ? input.atlas->getAscender() * input.scale : 0.0f;
    for (size_t n = 0; n < lines.size(); ++n) {
        const float x0 = alignedX(input.hAlignment, result.contentSize.width, lines[n].width);
        const float lineTop = top - lineStep * static_cast<float>(n);
        result.lines.push_back({x0, lines[n].width, lineTop, lineTop - ascender});
        for (const Placed& placed : lines[n].letters) {
            const FontLetterDefinition& letter = placed.letter;
            if (letter.width <= 0.0f || letter.height <= 0.0f) {
                continue;  // blank glyphs take room but draw nothing
            }
            LabelLetterQuad quad;
            quad.character = input.text[static_cast<size_t>(placed.index)];
            quad.letterIndex = placed.index;
            quad.lineIndex = static_cast<int>(n);
            quad.page = letter.textureID;
            quad.size = Size(letter.width * input.scale, letter.height * input.scale);
            quad.position = Vec2(x0 + placed.penX + letter.offsetX * input.scale,
                                 lineTop - letter.offsetY * input.scale - quad.size.height);
            quad.textureRect = Rect(letter.U, letter.V, letter.width, letter.height);
            quad.baseline = result.lines.back().baseline;
            result.quads.push_back(quad);
        }
    }
    return result;
}

std::vector<LabelLetterQuad> lettersInAtlas(const std::vector<LabelLetterQuad>& letters, const FontAtlas& laidOutWith,
                                            const FontAtlas& shownFrom, float scale) {
    std::vector<LabelLetterQuad> shown;
    shown.reserve(letters.size());
    for (const LabelLetterQuad& letter : letters) {
        FontLetterDefinition own;
        FontLetterDefinition other;
        if (!laidOutWith.getLetterDefinitionForChar(letter.character, own) ||
            !shownFrom.getLetterDefinitionForChar(letter.character, other) || other.width <= 0.0f ||
            other.height <= 0.0f) {
            continue;
        }
        LabelLetterQuad quad = letter;
        quad.page = other.textureID;
        quad.textureRect = Rect(other.U, other.V, other.width, other.height);
        quad.size = Size(other.width * scale, other.height * scale);
        const float top = letter.position.y + letter.size.height - (other.offsetY - own.offsetY) * scale;
        quad.position = Vec2(letter.position.x + (other.offsetX - own.offsetX) * scale, top - quad.size.height);
        shown.push_back(quad);
    }
    return shown;
}

}  // namespace duroz2d
