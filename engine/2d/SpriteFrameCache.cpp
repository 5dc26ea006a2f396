#include "engine/2d/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// The numbers of a plist geometry string such as "{{1,2},{3,4}}": exactly
// `count` of them, each a whole number text, or false.
bool readNumbers(const std::string& text, size_t count, float* out) {
    std::vector<float> numbers;
    std::string token;
    auto flush = [&]() {
        if (token.empty()) {
            return true;
        }
        char* end = nullptr;
        float value = std::strtof(token.c_str(), &end);
        if (*end != '\0' || !std::isfinite(value)) {
            return false;
        }
        numbers.push_back(value);
        token.clear();
        return true;
    };
    for (char c : text) {
        if (c == '{' || c == '}' || c == ',') {
            if (!flush()) {
                return false;
            }
        } else if (c != ' ') {
            token += c;
        }
    }
    if (!flush() || numbers.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = numbers[i];
    }
    return true;
}

bool readRect(const Value& value, Rect* rect) {
    float n[4];
    if (value.getType() != Value::Type::STRING || !readNumbers(value.asString(), 4, n)) {
        return false;
    }
    *rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPair(const Value& value, float* pair) {
    return value.getType() == Value::Type::STRING && readNumbers(value.asString(), 2, pair);
}

const Value& field(const ValueMap& map, const std::string& key) {
    static const Value none;
    auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

bool has(const ValueMap& map, const std::string& key) { return map.find(key) != map.end(); }


// The plist's dictionary and its full path; empty, with a logged line
// saying what for, when it does not read.
ValueMap readPlistFile(const std::string& plist, const char* purpose, std::string* fullPath) {
    FileUtils* files = FileUtils::getInstance();
    *fullPath = files->fullPathForFilename(plist);
    ValueMap dictionary = fullPath->empty() ? ValueMap() : files->getValueMapFromFile(*fullPath);
    if (dictionary.empty()) {
        log("SpriteFrameCache: \"%s\" is no readable sprite sheet%s", plist.c_str(), purpose);
    }
    return dictionary;
}

// The mesh a format 3 frame may carry: vertex positions in the untrimmed
// sprite's pixels (y down), their texture positions in the texture's
// pixels, and triangles as vertex indices.
struct PolygonData {
    std::vector<float> vertices;
    std::vector<float> uvs;
    std::vector<unsigned short> triangles;
};

// Numbers separated by blanks; false when any part is no number.
bool readNumberList(const Value& value, std::vector<float>* out) {
    std::string text = value.asString();
    const char* cursor = text.c_str();
    for (;;) {
        while (*cursor == ' ' || *cursor == '\t' || *cursor == '\n') {
            ++cursor;
        }
        if (*cursor == '\0') {
            return true;
        }
        char* end = nullptr;
        float number = std::strtof(cursor, &end);
        if (end == cursor || !std::isfinite(number)) {
            return false;
        }
        out->push_back(number);
        cursor = end;
    }
}

// Empty data when the frame has no mesh or one that does not hold
// together (then with a logged line): the frame is drawn as its rectangle.
PolygonData readPolygon(const ValueMap& entry, const std::string& frameName) {
    PolygonData data;
    if (!has(entry, "vertices") && !has(entry, "verticesUV") && !has(entry, "triangles")) {
        return data;
    }
    std::vector<float> indices;
    bool whole = readNumberList(field(entry, "vertices"), &data.vertices) &&
                 readNumberList(field(entry, "verticesUV"), &data.uvs) &&
                 readNumberList(field(entry, "triangles"), &indices) && !indices.empty() &&
                 indices.size() % 3 == 0 && data.vertices.size() % 2 == 0 && data.uvs.size() == data.vertices.size() &&
                 data.vertices.size() / 2 <= 65536;
    const float vertexCount = static_cast<float>(data.vertices.size() / 2);
    for (size_t i = 0; whole && i < indices.size(); ++i) {
        whole = indices[i] >= 0 && indices[i] < vertexCount && indices[i] == std::floor(indices[i]);
        data.triangles.push_back(static_cast<unsigned short>(whole ? indices[i] : 0));
    }
    if (!whole) {
        log("SpriteFrameCache: the polygon of frame \"%s\" is malformed; the frame is drawn as its rectangle",
            frameName.c_str());
        return PolygonData();
    }
    return data;
}

// The mesh with y up over the untrimmed sprite, in the units the frame's
// rectangle is read in; texture coordinates over the whole texture.
PolygonInfo polygonInfoOf(const PolygonData& data, const Size& originalSize, const Size& texturePixels) {
    std::vector<V3F_C4B_T2F> verts(data.vertices.size() / 2);
    for (size_t i = 0; i < verts.size(); ++i) {
        verts[i].vertices = Vec3(data.vertices[i * 2], originalSize.height - data.vertices[i * 2 + 1], 0.0f);
        verts[i].colors = Color4B::WHITE;
        verts[i].texCoords = Tex2F(data.uvs[i * 2] / texturePixels.width, data.uvs[i * 2 + 1] / texturePixels.height);
    }
    std::vector<unsigned short> indices(data.triangles);
    PolygonInfo info;
    info.setTriangles({verts.data(), indices.data(), static_cast<int>(verts.size()), static_cast<int>(indices.size())});
    info.setRect(Rect(Vec2::ZERO, originalSize));
    return info;
}

}  // namespace

// A sheet as read, before any of it enters the cache.
struct SpriteFrameCache::Sheet {
    struct Frame {
        std::string name;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
        std::vector<std::string> aliases;
        PolygonData polygon;
    };
    std::vector<Frame> frames;
};

namespace {

bool readFormat0(const ValueMap& entry, Rect* rect, Vec2* offset, Size* originalSize) {
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!has(entry, key)) {
            return false;
        }
    }
    *rect = Rect(field(entry, "x").asFloat(), field(entry, "y").asFloat(), field(entry, "width").asFloat(),
                 field(entry, "height").asFloat());
    *offset = Vec2(field(entry, "offsetX").asFloat(), field(entry, "offsetY").asFloat());
    // Some tools write the untrimmed size negated.
    *originalSize = Size(std::fabs(field(entry, "originalWidth").asFloat()),
                         std::fabs(field(entry, "originalHeight").asFloat()));
    return true;
}

bool readFormat12(const ValueMap& entry, int format, Rect* rect, bool* rotated, Vec2* offset, Size* originalSize) {
    if (!readRect(field(entry, "frame"), rect)) {
        return false;
    }
    float pair[2] = {0, 0};
    if (has(entry, "offset") && !readPair(field(entry, "offset"), pair)) {
        return false;
    }
    *offset = Vec2(pair[0], pair[1]);
    pair[0] = rect->size.width;
    pair[1] = rect->size.height;
    if (has(entry, "sourceSize") && !readPair(field(entry, "sourceSize"), pair)) {
        return false;
    }
    *originalSize = Size(pair[0], pair[1]);
    *rotated = format == 2 && field(entry, "rotated").asBool();
    return true;
}

bool readFormat3(const ValueMap& entry, Rect* rect, bool* rotated, Vec2* offset, Size* originalSize,
                 std::vector<std::string>* aliases) {
    Rect textureRect;
    float size[2], spriteOffset[2], source[2];
    if (!readRect(field(entry, "textureRect"), &textureRect) || !readPair(field(entry, "spriteSize"), size) ||
        !readPair(field(entry, "spriteOffset"), spriteOffset) || !readPair(field(entry, "spriteSourceSize"), source)) {
        return false;
    }
    *rect = Rect(textureRect.origin.x, textureRect.origin.y, size[0], size[1]);
    *offset = Vec2(spriteOffset[0], spriteOffset[1]);
    *originalSize = Size(source[0], source[1]);
    *rotated = field(entry, "textureRotated").asBool();
    const Value& list = field(entry, "aliases");
    if (list.getType() == Value::Type::VECTOR) {
        for (const Value& alias : list.asValueVector()) {
            if (alias.getType() == Value::Type::STRING && !alias.asString().empty()) {
                aliases->push_back(alias.asString());
            }
        }
    }
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new SpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() { DUROZ_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache); }

SpriteFrameCache::~SpriteFrameCache() {
    if (s_sharedSpriteFrameCache == this) {
        s_sharedSpriteFrameCache = nullptr;
    }
}

bool SpriteFrameCache::init() {
    removeSpriteFrames();
    return true;
}

bool SpriteFrameCache::readSheet(const ValueMap& dictionary, Sheet* sheet) const {
    const Value& frames = field(dictionary, "frames");
    if (frames.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: the sprite sheet has no \"frames\" dictionary");
        return false;
    }
    int format = 0;
    const Value& metadata = field(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) {
        format = field(metadata.asValueMap(), "format").asInt();
    }
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: sprite sheet format %d is not one of 0 to 3; nothing is loaded", format);
        return false;
    }
    for (const auto& named : frames.asValueMap()) {
        Sheet::Frame frame;
        frame.name = named.first;
        bool read = false;
        if (named.second.getType() == Value::Type::MAP) {
            const ValueMap& entry = named.second.asValueMap();
            if (format == 0) {
                read = readFormat0(entry, &frame.rect, &frame.offset, &frame.originalSize);
            } else if (format == 3) {
                read = readFormat3(entry, &frame.rect, &frame.rotated, &frame.offset, &frame.originalSize,
                                   &frame.aliases);
                frame.polygon = readPolygon(entry, frame.name);
            } else {
                read = readFormat12(entry, format, &frame.rect, &frame.rotated, &frame.offset, &frame.originalSize);
            }
        }
        if (!read || frame.rect.size.width < 0 || frame.rect.size.height < 0) {
            log("SpriteFrameCache: frame \"%s\" of the sprite sheet is malformed and skipped", frame.name.c_str());
            continue;
        }
        sheet->frames.push_back(std::move(frame));
    }
    return true;
}

void SpriteFrameCache::addSheet(const Sheet& sheet, Texture2D* texture) {
    for (const Sheet::Frame& entry : sheet.frames) {
        if (_spriteFrames.at(entry.name)) {
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        const Size pixels = texture->getContentSizeInPixels();
        if (!entry.polygon.triangles.empty() && pixels.width > 0 && pixels.height > 0) {
            frame->setPolygonInfo(polygonInfoOf(entry.polygon, entry.originalSize, pixels));
        }
        _spriteFrames.insert(entry.name, frame);
        for (const std::string& alias : entry.aliases) {
            auto placed = _aliases.emplace(alias, entry.name);
            if (!placed.second && placed.first->second != entry.name) {
                log("SpriteFrameCache: alias \"%s\" already names frame \"%s\"; it is kept", alias.c_str(),
                    placed.first->second.c_str());
            }
        }
    }
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: a sprite sheet without a texture is not loaded");
        return;
    }
    Sheet sheet;
    if (readSheet(dictionary, &sheet)) {
        addSheet(sheet, texture);
    }
}

void SpriteFrameCache::addSheetFromFile(const std::string& plist, const std::string& textureFileName,
                                        Texture2D* texture) {
    if (isSpriteFramesWithFileLoaded(plist)) {
        return;
    }
    std::string fullPath;
    ValueMap dictionary = readPlistFile(plist, "", &fullPath);
    if (dictionary.empty()) {
        return;
    }
    Sheet sheet;
    if (!readSheet(dictionary, &sheet)) {
        log("SpriteFrameCache: \"%s\" is not loaded", plist.c_str());
        return;
    }
    if (!texture) {
        std::string path = textureFileName.empty() ? sheetTexturePath(dictionary, fullPath) : textureFileName;
        texture = Director::getInstance()->getTextureCache()->addImage(path);
        if (!texture) {
            log("SpriteFrameCache: the texture \"%s\" of \"%s\" does not load", path.c_str(), plist.c_str());
            return;
        }
    }
    addSheet(sheet, texture);
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addSheetFromFile(plist, "", nullptr); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    addSheetFromFile(plist, textureFileName, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: \"%s\" is not loaded without a texture", plist.c_str());
        return;
    }
    addSheetFromFile(plist, "", texture);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    ValueMap dictionary =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    if (dictionary.empty()) {
        log("SpriteFrameCache: the sprite sheet text is no readable plist");
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texture);
}

std::string SpriteFrameCache::sheetTexturePath(const ValueMap& dictionary, const std::string& plistPath) {
    const Value& metadata = field(dictionary, "metadata");
    std::string name;
    if (metadata.getType() == Value::Type::MAP) {
        name = field(metadata.asValueMap(), "textureFileName").asString();
    }
    if (!name.empty()) {
        return FileUtils::getInstance()->fullPathFromRelativeFile(name, plistPath);
    }
    size_t dot = plistPath.find_last_of('.');
    size_t slash = plistPath.find_last_of('/');
    std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                           ? plistPath
                           : plistPath.substr(0, dot);
    return stem + ".png";
}

void SpriteFrameCache::addSpriteFramesAsync(const ValueMap& dictionary, Texture2D* texture, const std::string& plist) {
    Sheet sheet;
    if (!texture) {
        log("SpriteFrameCache: \"%s\" came without a texture and is not loaded", plist.c_str());
        return;
    }
    if (!readSheet(dictionary, &sheet)) {
        log("SpriteFrameCache: \"%s\" is not loaded", plist.c_str());
        return;
    }
    addSheet(sheet, texture);
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) {
        log("SpriteFrameCache: no frame to add as \"%s\"", frameName.c_str());
        return;
    }
    _spriteFrames.insert(frameName, frame);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFileNames.count(plist) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = _spriteFrames.at(name);
    if (!frame) {
        auto alias = _aliases.find(name);
        if (alias != _aliases.end()) {
            frame = _spriteFrames.at(alias->second);
        }
    }
    if (!frame) {
        log("SpriteFrameCache: no frame \"%s\"", name.c_str());
    }
    return frame;
}

void SpriteFrameCache::removeSpriteFrames() {
    _spriteFrames.clear();
    _aliases.clear();
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeAliasesOf(const std::string& frameName) {
    for (auto it = _aliases.begin(); it != _aliases.end();) {
        it = it->second == frameName ? _aliases.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& entry : _spriteFrames) {
        if (entry.second->getReferenceCount() == 1) {
            unused.push_back(entry.first);
        }
    }
    for (const std::string& name : unused) {
        _spriteFrames.erase(name);
        removeAliasesOf(name);
    }
    if (!unused.empty()) {
        // A sheet that lost frames must be readable again in full.
        _loadedFileNames.clear();
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto alias = _aliases.find(name);
    std::string frameName = name;
    if (!_spriteFrames.at(name) && alias != _aliases.end()) {
        frameName = alias->second;
        _aliases.erase(alias);
    }
    if (_spriteFrames.erase(frameName) > 0) {
        removeAliasesOf(frameName);
        _loadedFileNames.clear();
    }
}

void SpriteFrameCache::removeFrameNames(const ValueMap& dictionary) {
    const Value& frames = field(dictionary, "frames");
    if (frames.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: the sprite sheet has no \"frames\" dictionary to remove");
        return;
    }
    for (const auto& named : frames.asValueMap()) {
        _spriteFrames.erase(named.first);
        removeAliasesOf(named.first);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string fullPath;
    ValueMap dictionary = readPlistFile(plist, " to remove", &fullPath);
    if (dictionary.empty()) {
        return;
    }
    removeFrameNames(dictionary);
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    ValueMap dictionary =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    if (dictionary.empty()) {
        log("SpriteFrameCache: the sprite sheet text to remove is no readable plist");
        return;
    }
    removeSpriteFramesFromDictionary(dictionary);
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary) { removeFrameNames(dictionary); }

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::vector<std::string> held;
    for (const auto& entry : _spriteFrames) {
        if (texture && entry.second->holdsTexture(texture)) {
            held.push_back(entry.first);
        }
    }
    for (const std::string& name : held) {
        _spriteFrames.erase(name);
        removeAliasesOf(name);
    }
}

bool SpriteFrameCache::reloadTexture(const std::string& plist) {
    if (!isSpriteFramesWithFileLoaded(plist)) {
        log("SpriteFrameCache: \"%s\" was not loaded, so it is not reloaded", plist.c_str());
        return false;
    }
    std::string fullPath;
    ValueMap dictionary = readPlistFile(plist, " to reload", &fullPath);
    if (dictionary.empty()) {
        return false;
    }
    if (!Director::getInstance()->getTextureCache()->reloadTexture(sheetTexturePath(dictionary, fullPath))) {
        return false;
    }
    removeFrameNames(dictionary);
    _loadedFileNames.erase(plist);
    addSpriteFramesWithFile(plist);
    return true;
}

}  // namespace duroz2d
