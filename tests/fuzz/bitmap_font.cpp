// Bitmap fonts, text and binary .fnt: parsed within the reader's bounds,
// then made into an atlas beside a 64 x 64 page image "page.png" (letters
// outside their page are left out), whose letters and kerning are asked for.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFNT.h"
#include "engine/platform/Image.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

void writePage(const std::string& path) {
    std::vector<unsigned char> pixels(64 * 64 * 4, 0xFF);
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 64, 64, 8) ||
        !image->saveToFile(path, false)) {
        fuzz::fail("cannot write the page image %s", path.c_str());
    }
    image->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fuzz::quietEngineLog();
        writePage(fuzz::scratchDirectory() + "page.png");
        return fuzz::scratchDirectory() + "font.fnt";
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    FontFNT::Configuration config;
    std::string error;
    if (FontFNT::parse(bytes, config, error)) {
        if (config.letters.size() > FontFNT::kMaxLetters || config.kernings.size() > FontFNT::kMaxKerningPairs) {
            fuzz::fail("%zu letters and %zu kerning pairs passed the bounds", config.letters.size(),
                       config.kernings.size());
        }
        for (const FontFNT::Letter& letter : config.letters) {
            if (letter.width < 0 || letter.height < 0 || letter.width > FontFNT::kMaxLetterSide ||
                letter.height > FontFNT::kMaxLetterSide) {
                fuzz::fail("a letter of %dx%d passed the bounds", letter.width, letter.height);
            }
        }
    }
    fuzz::writeFile(path, data, size);
    if (FontAtlas* atlas = FontFNT::newFontAtlas(path, Vec2(0, 0))) {
        std::u32string text;
        for (size_t i = 0; i < config.letters.size() && i < 32; ++i) {
            text.push_back(config.letters[i].id);
        }
        text += U"Ag ";
        (void)atlas->getKerningForText(text);
        FontLetterDefinition definition;
        for (char32_t code : text) {
            atlas->getLetterDefinitionForChar(code, definition);
        }
        atlas->release();
    }
    fuzz::drainAutoreleasePool();
    return 0;
}
