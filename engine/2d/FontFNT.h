#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace duroz2d {

class FontAtlas;
class Texture2D;

// Bitmap fonts in the text form of the .fnt format: a line per record
// ("info", "common", "page", "char", "kerning"), each a tag followed by
// key=value fields. The letters are drawn already, in page images beside
// the file.
class FontFNT {
public:
    // Bounds a hostile file cannot talk the reader past.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxLetters = 65536;
    static constexpr size_t kMaxKerningPairs = 65536;
    static constexpr int kMaxLetterSide = 4096;

    struct Letter {
        char32_t id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        int page = 0;
    };
    struct Kerning {
        char32_t first = 0;
        char32_t second = 0;
        int amount = 0;
    };
    struct Configuration {
        float fontSize = 0.0f;  // "info size"; negative sizes count as positive
        float lineHeight = 0.0f;
        float base = 0.0f;  // from a line's top down to its baseline; 0 when not given
        std::map<int, std::string> pages;  // by page id
        std::vector<Letter> letters;
        std::vector<Kerning> kernings;
    };

    // False, with the reason in `error`, for text that is no text .fnt
    // (a binary one among them) or breaks a bound.
    static bool parse(const std::string& text, Configuration& out, std::string& error);

    // A new atlas of the file's letters and page images, not autoreleased:
    // the caller owns its one reference. Null, with a logged line, for a
    // file that cannot be read or parsed or a page image that cannot be loaded.
    static FontAtlas* newFontAtlas(const std::string& fntFilePath, const Vec2& imageOffset);
};

// Character maps: one image cut into a grid of equal cells, the cells
// holding consecutive characters from a first one, row by row.
class FontCharMap {
public:
    static constexpr int kMaxItems = 65536;

    // New atlases, not autoreleased (the caller owns the one reference);
    // null with a logged line for a missing texture or image, cells that
    // do not fit it, or a plist without the map's keys ("textureFilename",
    // "itemWidth", "itemHeight", "firstChar").
    static FontAtlas* newFontAtlas(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static FontAtlas* newFontAtlas(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static FontAtlas* newFontAtlas(const std::string& plistFile);
};

}  // namespace duroz2d
