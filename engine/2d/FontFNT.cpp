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

// "info padding=up,right,down,left"; missing numbers stay 0.
FontFNT::Padding paddingOf(const std::map<std::string, std::string>& fields) {
    FontFNT::Padding padding;
    auto found = fields.find("padding");
    if (found == fields.end()) {
        return padding;
    }
    int* sides[] = {&padding.up, &padding.right, &padding.down, &padding.left};
    const char* at = found->second.c_str();
    for (int* side : sides) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at) {
            break;
        }
        *side = static_cast<int>(std::clamp(value, -kLargestField, kLargestField));
        at = *end == ',' ? end + 1 : end;
    }
    return padding;
}

// ---- What both forms check of a record ----

bool checkPageCount(long pages, std::string& error) {
    if (pages > FontAtlas::kMaxPages) {
        error = "more than " + std::to_string(FontAtlas::kMaxPages) + " pages";
        return false;
    }
    return true;
}

bool addPage(FontFNT::Configuration& out, long id, const std::string& file, std::string& error) {
    if (id < 0 || id >= FontAtlas::kMaxPages || file.empty()) {
        error = "a page without a file or with id " + std::to_string(id);
        return false;
    }
    out.pages[static_cast<int>(id)] = file;
    return true;
}

bool addLetter(FontFNT::Configuration& out, long long id, FontFNT::Letter letter, std::string& error) {
    if (id < 0 || id > 0x10FFFF) {
        error = "a letter's id " + std::to_string(id) + " is no character";
        return false;
    }
    if (letter.x < 0 || letter.y < 0 || letter.width < 0 || letter.height < 0 ||
        letter.width > FontFNT::kMaxLetterSide || letter.height > FontFNT::kMaxLetterSide) {
        error = "letter " + std::to_string(id) + " has an impossible rectangle";
        return false;
    }
    if (out.letters.size() >= FontFNT::kMaxLetters) {
        error = "more than " + std::to_string(FontFNT::kMaxLetters) + " letters";
        return false;
    }
    letter.id = static_cast<char32_t>(id);
    out.letters.push_back(letter);
    return true;
}

bool addKerning(FontFNT::Configuration& out, long long first, long long second, int amount, std::string& error) {
    if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF) {
        return true;  // a pair of no characters kerns nothing
    }
    if (out.kernings.size() >= FontFNT::kMaxKerningPairs) {
        error = "more than " + std::to_string(FontFNT::kMaxKerningPairs) + " kerning pairs";
        return false;
    }
    out.kernings.push_back({static_cast<char32_t>(first), static_cast<char32_t>(second), amount});
    return true;
}

bool finish(FontFNT::Configuration& out, bool common, std::string& error) {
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

// ---- The text form ----

bool parseLetter(const std::map<std::string, std::string>& f, FontFNT::Configuration& out, std::string& error) {
    FontFNT::Letter letter;
    letter.x = number(f, "x");
    letter.y = number(f, "y");
    letter.width = number(f, "width");
    letter.height = number(f, "height");
    letter.xOffset = number(f, "xoffset");
    letter.yOffset = number(f, "yoffset");
    letter.xAdvance = number(f, "xadvance");
    letter.page = number(f, "page");
    return addLetter(out, number(f, "id"), letter, error);
}

bool parseText(const std::string& text, FontFNT::Configuration& out, std::string& error) {
    bool common = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tagEnd = line.find_first_of(" \t\r");
        const std::string tag = line.substr(0, tagEnd);
        const auto fields = fieldsOf(line, tagEnd == std::string::npos ? line.size() : tagEnd);
        bool read = true;
        if (tag == "info") {
            out.fontSize = static_cast<float>(std::abs(number(fields, "size")));
            out.padding = paddingOf(fields);
        } else if (tag == "common") {
            common = true;
            out.lineHeight = static_cast<float>(number(fields, "lineHeight"));
            out.base = number(fields, "base");
            read = checkPageCount(number(fields, "pages"), error);
        } else if (tag == "page") {
            auto file = fields.find("file");
            read = addPage(out, number(fields, "id"), file == fields.end() ? std::string() : file->second, error);
        } else if (tag == "char") {
            read = parseLetter(fields, out, error);
        } else if (tag == "kerning") {
            read = addKerning(out, number(fields, "first"), number(fields, "second"), number(fields, "amount"), error);
        }
        if (!read) {
            return false;
        }
    }
    return finish(out, common, error);
}

// ---- The binary form ----

constexpr unsigned kBinaryVersion = 3;
constexpr size_t kBinaryHeaderBytes = 4;  // "BMF" and the version
constexpr size_t kBlockHeaderBytes = 5;   // type and size
constexpr size_t kInfoFixedBytes = 14;    // before the font's name
constexpr size_t kCommonBytes = 15;
constexpr size_t kLetterBytes = 20;
constexpr size_t kKerningBytes = 10;

enum BlockType { kInfoBlock = 1, kCommonBlock = 2, kPagesBlock = 3, kCharsBlock = 4, kKerningBlock = 5 };

// Reads little-endian fields in order from a span of the file. Callers
// check the span holds a record before reading it; a read past the span's
// end still never leaves it, and gives 0.
class BlockReader {
public:
    BlockReader(const std::string& bytes, size_t at, size_t size) : _bytes(bytes), _at(at), _end(at + size) {}

    size_t left() const { return _end - _at; }
    void skip(size_t count) { _at += std::min(count, left()); }
    unsigned u8() { return _at < _end ? static_cast<unsigned char>(_bytes[_at++]) : 0u; }
    unsigned u16() {
        const unsigned low = u8();
        return low | (u8() << 8);
    }
    int s16() {
        const unsigned value = u16();
        return value >= 0x8000u ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    // A zero-terminated name; false when the span ends before its zero.
    bool name(std::string& out) {
        const size_t zero = _bytes.find('\0', _at);
        if (zero == std::string::npos || zero >= _end) {
            return false;
        }
        out.assign(_bytes, _at, zero - _at);
        _at = zero + 1;
        return true;
    }

private:
    const std::string& _bytes;
    size_t _at;
    size_t _end;
};

std::string blockSizeError(const char* block, size_t size) {
    return "the " + std::string(block) + " block of " + std::to_string(size) + " bytes is cut short";
}

bool readInfoBlock(BlockReader& block, FontFNT::Configuration& out, std::string& error) {
    if (block.left() < kInfoFixedBytes) {
        error = blockSizeError("info", block.left());
        return false;
    }
    out.fontSize = static_cast<float>(std::abs(block.s16()));
    block.skip(5);  // bit field, character set, stretchH, antialiasing
    out.padding.up = static_cast<int>(block.u8());
    out.padding.right = static_cast<int>(block.u8());
    out.padding.down = static_cast<int>(block.u8());
    out.padding.left = static_cast<int>(block.u8());
    block.skip(3);  // spacing and outline
    std::string face;
    if (!block.name(face)) {
        error = "the font's name runs past the info block";
        return false;
    }
    return true;
}

bool readCommonBlock(BlockReader& block, FontFNT::Configuration& out, unsigned& pageCount, std::string& error) {
    if (block.left() < kCommonBytes) {
        error = blockSizeError("common", block.left());
        return false;
    }
    out.lineHeight = static_cast<float>(block.u16());
    out.base = static_cast<int>(block.u16());
    block.skip(4);  // scaleW, scaleH: the pages' own images say their size
    pageCount = block.u16();
    return checkPageCount(pageCount, error);
}

// As many names as the common block counts pages, all of one length.
bool readPagesBlock(BlockReader& block, unsigned pageCount, FontFNT::Configuration& out, std::string& error) {
    std::string name;
    for (unsigned id = 0; id < pageCount; ++id) {
        const size_t length = name.size();
        if (!block.name(name)) {
            error = "page " + std::to_string(id) + "'s name runs past the pages block";
            return false;
        }
        if (id > 0 && name.size() != length) {
            error = "the pages block holds names of different lengths";
            return false;
        }
        if (!addPage(out, id, name, error)) {
            return false;
        }
    }
    if (block.left() != 0) {
        error = "the pages block holds more than its " + std::to_string(pageCount) + " pages";
        return false;
    }
    return true;
}

// A block of fixed-size records, each read by `readOne` (false stops).
template <typename ReadOne>
bool readRecords(BlockReader& block, size_t recordBytes, const char* blockName, const char* records,
                 std::string& error, ReadOne readOne) {
    if (block.left() % recordBytes != 0) {
        error = "the " + std::string(blockName) + " block of " + std::to_string(block.left()) +
                " bytes holds no whole number of " + records;
        return false;
    }
    while (block.left() > 0) {
        if (!readOne()) {
            return false;
        }
    }
    return true;
}

bool readLetter(BlockReader& block, FontFNT::Configuration& out, std::string& error) {
    const uint32_t id = block.u32();
    FontFNT::Letter letter;
    letter.x = static_cast<int>(block.u16());
    letter.y = static_cast<int>(block.u16());
    letter.width = static_cast<int>(block.u16());
    letter.height = static_cast<int>(block.u16());
    letter.xOffset = block.s16();
    letter.yOffset = block.s16();
    letter.xAdvance = block.s16();
    letter.page = static_cast<int>(block.u8());
    block.skip(1);  // channel
    return addLetter(out, id, letter, error);
}

bool readKerning(BlockReader& block, FontFNT::Configuration& out, std::string& error) {
    const uint32_t first = block.u32();
    const uint32_t second = block.u32();
    return addKerning(out, first, second, block.s16(), error);
}

bool parseBinary(const std::string& bytes, FontFNT::Configuration& out, std::string& error) {
    if (bytes.size() < kBinaryHeaderBytes) {
        error = "the binary header is cut short";
        return false;
    }
    const unsigned version = static_cast<unsigned char>(bytes[3]);
    if (version != kBinaryVersion) {
        error = "binary version " + std::to_string(version) + " is not read, only " + std::to_string(kBinaryVersion);
        return false;
    }
    bool common = false;
    unsigned pageCount = 0;
    size_t at = kBinaryHeaderBytes;
    while (at < bytes.size()) {
        if (bytes.size() - at < kBlockHeaderBytes) {
            error = "a block header at byte " + std::to_string(at) + " is cut short";
            return false;
        }
        BlockReader header(bytes, at, kBlockHeaderBytes);
        const unsigned type = header.u8();
        const uint32_t size = header.u32();
        at += kBlockHeaderBytes;
        if (size > bytes.size() - at) {
            error = "block " + std::to_string(type) + " of " + std::to_string(size) + " bytes runs past the end";
            return false;
        }
        BlockReader block(bytes, at, size);
        at += size;
        bool read = true;
        switch (type) {
        case kInfoBlock:
            read = readInfoBlock(block, out, error);
            break;
        case kCommonBlock:
            common = true;
            read = readCommonBlock(block, out, pageCount, error);
            break;
        case kPagesBlock:
            if (!common) {
                error = "the pages block comes before the common block";
                return false;
            }
            read = readPagesBlock(block, pageCount, out, error);
            break;
        case kCharsBlock:
            read = readRecords(block, kLetterBytes, "chars", "letters", error,
                               [&] { return readLetter(block, out, error); });
            break;
        case kKerningBlock:
            read = readRecords(block, kKerningBytes, "kerning", "pairs", error,
                               [&] { return readKerning(block, out, error); });
            break;
        default:
            break;  // a block of a later writer says nothing we draw
        }
        if (!read) {
            return false;
        }
    }
    return finish(out, common, error);
}

}  // namespace

bool FontFNT::parse(const std::string& bytes, Configuration& out, std::string& error) {
    out = Configuration();
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    if (bytes.compare(0, 3, "BMF") == 0) {
        return parseBinary(bytes, out, error);
    }
    return parseText(bytes, out, error);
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
    atlas->_ascender = config.base > 0 && config.base <= config.lineHeight ? static_cast<float>(config.base) : config.lineHeight;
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
