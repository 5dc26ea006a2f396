#include "engine/2d/FontFNT.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/2d/FontAtlas.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

constexpr long kLargestField = 1 << 24;

// A record's fields: key=value pairs, values optionally in double quotes.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t from) {
    std::map<std::string, std::string> fields;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            const size_t end = close == std::string::npos ? line.size() : close;
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) {
            fields[key] = value;
        }
    }
    return fields;
}

// The field as an integer, clamped to a range no layout overflows in; 0 when absent or no number.
int number(const std::map<std::string, std::string>& fields, const char* key) {
    auto found = fields.find(key);
    if (found == fields.end()) {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(found->second.c_str(), &end, 10);
    if (end == found->second.c_str()) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -kLargestField, kLargestField));
}

bool parseLetter(const std::map<std::string, std::string>& f, FontFNT::Letter& letter, std::string& error) {
    const int id = number(f, "id");
    letter.x = number(f, "x");
    letter.y = number(f, "y");
    letter.width = number(f, "width");
    letter.height = number(f, "height");
    letter.xOffset = number(f, "xoffset");
    letter.yOffset = number(f, "yoffset");
    letter.xAdvance = number(f, "xadvance");
    letter.page = number(f, "page");
    if (id < 0 || id > 0x10FFFF) {
        error = "a letter's id " + std::to_string(id) + " is no character";
        return false;
    }
    if (letter.x < 0 || letter.y < 0 || letter.width < 0 || letter.height < 0 ||
        letter.width > FontFNT::kMaxLetterSide || letter.height > FontFNT::kMaxLetterSide) {
        error = "letter " + std::to_string(id) + " has an impossible rectangle";
        return false;
    }
    letter.id = static_cast<char32_t>(id);
    return true;
}

}  // namespace

bool FontFNT::parse(const std::string& text, Configuration& out, std::string& error) {
    out = Configuration();
    if (text.compare(0, 3, "BMF") == 0) {
        error = "binary bitmap fonts are not read";
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    bool common = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tagEnd = line.find_first_of(" \t\r");
        const std::string tag = line.substr(0, tagEnd);
        const auto fields = fieldsOf(line, tagEnd == std::string::npos ? line.size() : tagEnd);
        if (tag == "info") {
            out.fontSize = static_cast<float>(std::abs(number(fields, "size")));
        } else if (tag == "common") {
            common = true;
            out.lineHeight = static_cast<float>(number(fields, "lineHeight"));
            out.base = static_cast<float>(number(fields, "base"));
            if (number(fields, "pages") > FontAtlas::kMaxPages) {
                error = "more than " + std::to_string(FontAtlas::kMaxPages) + " pages";
                return false;
            }
        } else if (tag == "page") {
            const int id = number(fields, "id");
            auto file = fields.find("file");
            if (id < 0 || id >= FontAtlas::kMaxPages || file == fields.end() || file->second.empty()) {
                error = "a page without a file or with id " + std::to_string(id);
                return false;
            }
            out.pages[id] = file->second;
        } else if (tag == "char") {
            Letter letter;
            if (!parseLetter(fields, letter, error)) {
                return false;
            }
            if (out.letters.size() >= kMaxLetters) {
                error = "more than " + std::to_string(kMaxLetters) + " letters";
                return false;
            }
            out.letters.push_back(letter);
        } else if (tag == "kerning") {
            const int first = number(fields, "first");
            const int second = number(fields, "second");
            if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF) {
                continue;  // a pair of no characters kerns nothing
            }
            if (out.kernings.size() >= kMaxKerningPairs) {
                error = "more than " + std::to_string(kMaxKerningPairs) + " kerning pairs";
                return false;
            }
            out.kernings.push_back({static_cast<char32_t>(first), static_cast<char32_t>(second), number(fields, "amount")});
        }
    }
    if (!common || out.lineHeight <= 0.0f) {
        error = "no \"common\" record with a line height";
        return false;
    }
    if (out.pages.empty()) {
        error = "no page";
        return false;
    }
    if (out.fontSize <= 0.0f) {
        out.fontSize = out.lineHeight;
    }
    return true;
}

FontAtlas* FontFNT::newFontAtlas(const std::string& fntFilePath, const Vec2& imageOffset) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFilePath);
    if (fullPath.empty() || files->getFileSize(fullPath) > static_cast<long>(kMaxFileBytes)) {
        log("FontFNT: cannot read bitmap font '%s'", fntFilePath.c_str());
        return nullptr;
    }
    Configuration config;
    std::string error;
    if (!parse(files->getStringFromFile(fullPath), config, error)) {
        log("FontFNT: bitmap font '%s' not read: %s", fntFilePath.c_str(), error.c_str());
        return nullptr;
    }
    auto* atlas = new FontAtlas();
    atlas->_lineHeight = config.lineHeight;
    // Letters stand on the base; a file without one (or with one past the
    // line) stands them on the line's bottom.
    atlas->_ascender = config.base > 0.0f && config.base <= config.lineHeight ? config.base : config.lineHeight;
    atlas->_fontSize = config.fontSize;
    std::map<int, int> pageIndex;
    for (const auto& page : config.pages) {
        Texture2D* texture = FontAtlas::newTextureFromFile(files->fullPathFromRelativeFile(page.second, fullPath));
        const bool added = texture && atlas->addFixedPage(texture);
        if (texture) {
            texture->release();
        }
        if (!added) {
            log("FontFNT: bitmap font '%s' has no page image '%s'", fntFilePath.c_str(), page.second.c_str());
            atlas->release();
            return nullptr;
        }
        pageIndex[page.first] = atlas->getPageCount() - 1;
    }
    size_t outside = 0;
    for (const Letter& letter : config.letters) {
        auto page = pageIndex.find(letter.page);
        Texture2D* texture = page == pageIndex.end() ? nullptr : atlas->getTexture(page->second);
        FontLetterDefinition definition;
        definition.U = static_cast<float>(letter.x) + imageOffset.x;
        definition.V = static_cast<float>(letter.y) + imageOffset.y;
        definition.width = static_cast<float>(letter.width);
        definition.height = static_cast<float>(letter.height);
        if (!texture || definition.U < 0.0f || definition.V < 0.0f ||
            definition.U + definition.width > static_cast<float>(texture->getPixelsWide()) ||
            definition.V + definition.height > static_cast<float>(texture->getPixelsHigh())) {
            ++outside;
            continue;
        }
        definition.offsetX = static_cast<float>(letter.xOffset);
        definition.offsetY = static_cast<float>(letter.yOffset);
        definition.xAdvance = static_cast<float>(letter.xAdvance);
        definition.textureID = page->second;
        definition.validDefinition = true;
        atlas->addLetterDefinition(letter.id, definition);
    }
    if (outside) {
        log("FontFNT: %zu letters of '%s' lie outside their page and are left out", outside, fntFilePath.c_str());
    }
    for (const Kerning& pair : config.kernings) {
        atlas->setKerning(pair.first, pair.second, pair.amount);
    }
    return atlas;
}

// ---- FontCharMap ----

FontAtlas* FontCharMap::newFontAtlas(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture) {
        log("FontCharMap: no texture to cut into characters");
        return nullptr;
    }
    const int wide = texture->getPixelsWide();
    const int high = texture->getPixelsHigh();
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > wide || itemHeight > high || startCharMap < 0 ||
        startCharMap > 0x10FFFF) {
        log("FontCharMap: cells of %d x %d from character %d do not fit a texture of %d x %d", itemWidth, itemHeight,
            startCharMap, wide, high);
        return nullptr;
    }
    const int columns = wide / itemWidth;
    const long cells = std::min<long>(static_cast<long>(columns) * (high / itemHeight), kMaxItems);
    auto* atlas = new FontAtlas();
    atlas->_lineHeight = static_cast<float>(itemHeight);
    atlas->_ascender = static_cast<float>(itemHeight);
    atlas->_fontSize = static_cast<float>(itemHeight);
    atlas->addFixedPage(texture);
    for (long cell = 0; cell < cells && startCharMap + cell <= 0x10FFFF; ++cell) {
        FontLetterDefinition letter;
        letter.U = static_cast<float>((cell % columns) * itemWidth);
        letter.V = static_cast<float>((cell / columns) * itemHeight);
        letter.width = static_cast<float>(itemWidth);
        letter.height = static_cast<float>(itemHeight);
        letter.xAdvance = static_cast<float>(itemWidth);
        letter.validDefinition = true;
        atlas->addLetterDefinition(static_cast<char32_t>(startCharMap + cell), letter);
    }
    return atlas;
}

FontAtlas* FontCharMap::newFontAtlas(const std::string& charMapFile, int itemWidth, int itemHeight,
                                     int startCharMap) {
    Texture2D* texture = FontAtlas::newTextureFromFile(charMapFile);
    if (!texture) {
        log("FontCharMap: no image '%s' to cut into characters", charMapFile.c_str());
        return nullptr;
    }
    FontAtlas* atlas = newFontAtlas(texture, itemWidth, itemHeight, startCharMap);
    texture->release();
    return atlas;
}

FontAtlas* FontCharMap::newFontAtlas(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    const ValueMap map = fullPath.empty() ? ValueMap() : files->getValueMapFromFile(fullPath);
    for (const char* key : {"textureFilename", "itemWidth", "itemHeight", "firstChar"}) {
        if (map.find(key) == map.end()) {
            log("FontCharMap: character map '%s' has no \"%s\"", plistFile.c_str(), key);
            return nullptr;
        }
    }
    const std::string image = files->fullPathFromRelativeFile(map.at("textureFilename").asString(), fullPath);
    return newFontAtlas(image, map.at("itemWidth").asInt(), map.at("itemHeight").asInt(),
                        map.at("firstChar").asInt());
}

}  // namespace duroz2d
