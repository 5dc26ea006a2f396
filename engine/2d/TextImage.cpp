#include "engine/2d/TextImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/FontText.h"
#include "engine/2d/LabelLayout.h"
#include "engine/2d/SystemFonts.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace duroz2d {

namespace {

// A font file the resource paths hold, or the installed face the name
// stands for.
std::string fontFileFor(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    if (!name.empty() && files->isFileExist(name)) {
        return files->fullPathForFilename(name);
    }
    return SystemFonts::fileFor(name);
}

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// The letter's coverage from its atlas page into the canvas, in the colour;
// where letters overlap the greater coverage holds.
void drawLetter(const LabelLetterQuad& quad, const FontAtlas& atlas, const Color4B& color, Canvas& canvas) {
    const std::vector<unsigned char>& page = atlas.getPageBitmap(quad.page);
    const int side = atlas.getPageWidth();
    if (page.empty() || quad.size.width <= 0 || quad.size.height <= 0) {
        return;
    }
    const int left = static_cast<int>(std::lround(quad.position.x));
    const int top = canvas.height - static_cast<int>(std::lround(quad.position.y + quad.size.height));
    const int width = static_cast<int>(std::lround(quad.size.width));
    const int height = static_cast<int>(std::lround(quad.size.height));
    for (int y = 0; y < height; ++y) {
        const int row = top + y;
        const int sourceY = static_cast<int>(quad.textureRect.origin.y + quad.textureRect.size.height * (y + 0.5f) / height);
        if (row < 0 || row >= canvas.height || sourceY < 0 || sourceY >= side) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int column = left + x;
            const int sourceX =
                static_cast<int>(quad.textureRect.origin.x + quad.textureRect.size.width * (x + 0.5f) / width);
            if (column < 0 || column >= canvas.width || sourceX < 0 || sourceX >= side) {
                continue;
            }
            const unsigned coverage = page[static_cast<size_t>(sourceY) * side + sourceX] * color.a / 255u;
            unsigned char* pixel = &canvas.rgba[(static_cast<size_t>(row) * canvas.width + column) * 4];
            if (coverage <= pixel[3]) {
                continue;
            }
            pixel[0] = static_cast<unsigned char>(color.r * coverage / 255u);
            pixel[1] = static_cast<unsigned char>(color.g * coverage / 255u);
            pixel[2] = static_cast<unsigned char>(color.b * coverage / 255u);
            pixel[3] = static_cast<unsigned char>(coverage);
        }
    }
}

}  // namespace

bool renderTextImage(const char* text, const FontDefinition& definition, Image& out) {
    std::u32string letters;
    if (!text || !FontText::utf8ToUtf32(text, letters) || letters.empty()) {
        log("Texture2D: no text to draw");
        return false;
    }
    if (definition._fontSize <= 0 || definition._fontSize > FontFreeType::kMaxFontSize) {
        log("Texture2D: font size %d is none a text can be drawn in", definition._fontSize);
        return false;
    }
    const std::string file = fontFileFor(definition._fontName);
    if (file.empty()) {
        log("Texture2D: no installed face stands in for font '%s'", definition._fontName.c_str());
        return false;
    }
    TTFConfig config(file, static_cast<float>(definition._fontSize), GlyphCollection::DYNAMIC);
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&config);
    if (!atlas) {
        return false;
    }
    atlas->prepareLetterDefinitions(letters);
    LabelLayoutInput input;
    input.text = letters;
    input.atlas = atlas;
    input.kerning = atlas->getKerningForText(letters);
    input.lineHeight = atlas->getLineHeight();
    input.wrapWidth = definition._enableWrap ? definition._dimensions.width : 0.0f;
    input.hAlignment = definition._alignment;
    input.vAlignment = definition._vertAlignment;
    input.dimensions = definition._dimensions;
    const LabelLayoutResult laidOut = layoutLabelText(input);
    Canvas canvas;
    canvas.width = static_cast<int>(std::ceil(laidOut.contentSize.width));
    canvas.height = static_cast<int>(std::ceil(laidOut.contentSize.height));
    bool drawn = canvas.width > 0 && canvas.height > 0 && canvas.width <= Image::kMaxSide &&
                 canvas.height <= Image::kMaxSide;
    if (drawn) {
        canvas.rgba.assign(static_cast<size_t>(canvas.width) * canvas.height * 4, 0);
        const Color4B color(definition._fontFillColor.r, definition._fontFillColor.g, definition._fontFillColor.b,
                            definition._fontAlpha);
        for (const LabelLetterQuad& quad : laidOut.quads) {
            drawLetter(quad, *atlas, color, canvas);
        }
        drawn = out.initWithRawData(canvas.rgba.data(), static_cast<ssize_t>(canvas.rgba.size()), canvas.width,
                                    canvas.height, 8, true);
    } else {
        log("Texture2D: \"%s\" in %s covers no pixel (%d x %d)", text, definition._fontName.c_str(), canvas.width,
            canvas.height);
    }
    FontAtlasCache::releaseFontAtlas(atlas);
    return drawn;
}

}  // namespace duroz2d
