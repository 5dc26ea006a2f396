#include "engine/2d/TMXXMLParser.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourcePath.h"

namespace duroz2d {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

int intAttribute(const XMLElement* element, const char* name, int fallback = 0) {
    return element->IntAttribute(name, fallback);
}

float floatAttribute(const XMLElement* element, const char* name, float fallback = 0) {
    return element->FloatAttribute(name, fallback);
}

std::string textAttribute(const XMLElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text ? text : "";
}

int countChildren(const XMLElement* parent, const char* name) {
    int count = 0;
    for (const XMLElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        ++count;
    }
    return count;
}

// The <properties> of an element into the map, every value a string; a
// value may stand in the element's text when it spans lines.
void readProperties(const XMLElement* element, ValueMap* properties) {
    for (const XMLElement* group = element->FirstChildElement("properties"); group;
         group = group->NextSiblingElement("properties")) {
        for (const XMLElement* property = group->FirstChildElement("property"); property;
             property = property->NextSiblingElement("property")) {
            const char* value = property->Attribute("value");
            if (!value) {
                value = property->GetText() ? property->GetText() : "";
            }
            (*properties)[textAttribute(property, "name")] = Value(std::string(value));
        }
    }
}

// "x1,y1 x2,y2 ..." as an array of {x, y}.
ValueVector readPoints(const char* text) {
    ValueVector points;
    const char* at = text;
    while (at && *at) {
        char* end = nullptr;
        const float x = std::strtof(at, &end);
        if (end == at || *end != ',') {
            break;
        }
        at = end + 1;
        const float y = std::strtof(at, &end);
        if (end == at) {
            break;
        }
        ValueMap point;
        point["x"] = Value(x);
        point["y"] = Value(y);
        points.emplace_back(std::move(point));
        at = end;
        while (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t') {
            ++at;
        }
    }
    return points;
}

bool sizeWithinLimits(int width, int height) {
    return width >= 0 && height >= 0 &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= TMXMapInfo::kMaxTiles;
}

bool tileSideWithinLimits(int side) { return side > 0 && side <= TMXMapInfo::kMaxTileSide; }

// Inflates a zlib or gzip stream into exactly `expected` bytes; a stream
// longer than the layer stops one byte past it.
const char* inflateExactly(const std::vector<unsigned char>& in, size_t expected, std::vector<unsigned char>* out) {
    out->reserve(expected);
    switch (inflateBounded(in.data(), in.size(), expected, *out)) {
        case InflateResult::Inflated:
            return out->size() < expected ? "its data holds fewer tiles than the layer" : nullptr;
        case InflateResult::TooLong:
            return "its data holds more tiles than the layer";
        case InflateResult::CutShort:
        case InflateResult::NotDeflate:
            break;
    }
    return "its compressed data is damaged or cut short";
}

// The tileset image's colour key ("ff00ff", or "#ff00ff"); a key that is
// no colour is ignored with a line.
void readTransparentColor(const XMLElement* image, TMXTilesetInfo* tileset) {
    const char* key = image->Attribute("trans");
    if (!key) {
        return;
    }
    const char* digits = key[0] == '#' ? key + 1 : key;
    const auto isHexDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const bool hex = std::strlen(digits) == 6 && std::all_of(digits, digits + 6, isHexDigit);
    if (!hex) {
        log("TMXMapInfo: the transparent colour \"%s\" of tileset \"%s\" is no colour; it is ignored", key,
            tileset->_name.c_str());
        return;
    }
    const unsigned long rgb = std::strtoul(digits, nullptr, 16);
    tileset->_keyed = true;
    tileset->_transparentColor = Color3B(static_cast<GLubyte>(rgb >> 16), static_cast<GLubyte>((rgb >> 8) & 0xff),
                                         static_cast<GLubyte>(rgb & 0xff));
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// ---- TMXTilesetInfo ----

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    Rect rect;
    rect.size = _tileSize;
    gid &= kTMXFlippedMask;
    gid -= _firstGid;
    const float stepX = _tileSize.width + static_cast<float>(_spacing);
    // A row holds more tiles than any gid numbers once the image's width is
    // past 2^30 of them: the count is bounded before it becomes an integer
    // (a file may give any width, NaN included).
    const float across = stepX > 0 ? (_imageSize.width - 2.0f * _margin + _spacing) / stepX : 0.0f;
    const uint32_t columns = across >= 1.0f ? static_cast<uint32_t>(std::min(across, 1073741824.0f)) : 0;
    if (columns == 0) {
        rect.origin = Vec2(static_cast<float>(_margin), static_cast<float>(_margin));
        return rect;
    }
    rect.origin.x = static_cast<float>(gid % columns) * stepX + static_cast<float>(_margin);
    rect.origin.y = static_cast<float>(gid / columns) * (_tileSize.height + _spacing) +
                    static_cast<float>(_margin);
    return rect;
}

uint32_t TMXTilesetInfo::getShownGID(uint32_t gid) const {
    const uint32_t number = gid & kTMXFlippedMask;
    if (number < _firstGid) {
        return gid;
    }
    auto frame = _firstFrames.find(number - _firstGid);
    if (frame == _firstFrames.end()) {
        return gid;
    }
    return (gid & kTMXFlipedAll) | ((_firstGid + frame->second) & kTMXFlippedMask);
}

// ---- TMXMapInfo ----

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    auto* info = new TMXMapInfo();
    if (!info->initWithTMXFile(tmxFile)) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* info = new TMXMapInfo();
    if (!info->initWithXML(tmxString, resourcePath)) {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

void TMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath) {
    _orientation = TMXOrientationOrtho;
    _staggerAxis = TMXStaggerAxis_Y;
    _staggerIndex = TMXStaggerIndex_Even;
    _hexSideLength = 0;
    _mapSize = Size();
    _tileSize = Size();
    _layers.clear();
    _tilesets.clear();
    _objectGroups.clear();
    _properties.clear();
    _tileProperties.clear();
    _parentElement = TMXPropertyNone;
    _parentGID = 0;
    _layerAttribs = TMXLayerAttribNone;
    _storingCharacters = false;
    _currentString.clear();
    _externalTilesetFilename.clear();
    _TMXFileName = tmxFileName.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(tmxFileName);
    _resources = resourcePath;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, std::string());
    if (_TMXFileName.empty()) {
        return fail("no map file " + tmxFile);
    }
    _resources = folderOf(_TMXFileName);
    return parseXMLFile(_TMXFileName);
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit(std::string(), resourcePath);
    return parseXMLString(tmxString);
}

bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(xmlFilename);
    if (text.empty()) {
        return fail("cannot read " + xmlFilename);
    }
    return parseXMLString(text);
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) {
    XMLDocument document;
    if (document.Parse(xmlString.data(), xmlString.size()) != tinyxml2::XML_SUCCESS) {
        return fail(std::string("malformed XML: ") + (document.ErrorStr() ? document.ErrorStr() : "?"));
    }
    const XMLElement* map = document.RootElement();
    if (!map || std::strcmp(map->Name(), "map") != 0) {
        return fail("the root element is not <map>");
    }
    return parseMap(map);
}

bool TMXMapInfo::fail(const std::string& why) {
    log("TMXMapInfo: %s", why.c_str());
    _layers.clear();
    _tilesets.clear();
    _objectGroups.clear();
    return false;
}

bool TMXMapInfo::parseMap(const XMLElement* map) {
    _parentElement = TMXPropertyMap;
    const std::string orientation = textAttribute(map, "orientation");
    if (orientation == "orthogonal" || orientation.empty()) {
        _orientation = TMXOrientationOrtho;
    } else if (orientation == "isometric") {
        _orientation = TMXOrientationIso;
    } else if (orientation == "hexagonal") {
        _orientation = TMXOrientationHex;
    } else if (orientation == "staggered") {
        _orientation = TMXOrientationStaggered;
    } else {
        return fail("orientation \"" + orientation + "\" is not supported");
    }
    if (intAttribute(map, "infinite") != 0) {
        return fail("infinite (chunked) maps are not read");
    }
    const std::string axis = textAttribute(map, "staggeraxis");
    _staggerAxis = axis == "x" ? TMXStaggerAxis_X : TMXStaggerAxis_Y;
    const std::string index = textAttribute(map, "staggerindex");
    _staggerIndex = index == "odd" ? TMXStaggerIndex_Odd : TMXStaggerIndex_Even;
    _hexSideLength = intAttribute(map, "hexsidelength");

    const int width = intAttribute(map, "width");
    const int height = intAttribute(map, "height");
    const int tileWidth = intAttribute(map, "tilewidth");
    const int tileHeight = intAttribute(map, "tileheight");
    if (!sizeWithinLimits(width, height)) {
        return fail("a map of " + std::to_string(width) + " x " + std::to_string(height) + " tiles is too large");
    }
    if (!tileSideWithinLimits(tileWidth) || !tileSideWithinLimits(tileHeight)) {
        return fail("tiles of " + std::to_string(tileWidth) + " x " + std::to_string(tileHeight) +
                    " pixels are not supported");
    }
    if (countChildren(map, "layer") > kMaxLayers || countChildren(map, "tileset") > kMaxTilesets) {
        return fail("a map of more than 256 layers or tilesets is not read");
    }
    _mapSize = Size(static_cast<float>(width), static_cast<float>(height));
    _tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    readProperties(map, &_properties);

    for (const XMLElement* child = map->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* name = child->Name();
        bool ok = true;
        if (std::strcmp(name, "tileset") == 0) {
            ok = parseTileset(child, _resources);
        } else if (std::strcmp(name, "layer") == 0) {
            ok = parseLayer(child);
        } else if (std::strcmp(name, "objectgroup") == 0) {
            parseObjectGroup(child);
        } else if (std::strcmp(name, "imagelayer") == 0) {
            log("TMXMapInfo: image layer \"%s\" is not drawn; the map is made without it",
                textAttribute(child, "name").c_str());
        } else if (std::strcmp(name, "group") == 0) {
            log("TMXMapInfo: the layers of group \"%s\" are not read; the map is made without them",
                textAttribute(child, "name").c_str());
        }
        if (!ok) {
            return false;
        }
    }
    logUnplayedAnimations();
    _parentElement = TMXPropertyNone;
    return true;
}

void TMXMapInfo::logUnplayedAnimations() const {
    std::string names;
    for (const TMXTilesetInfo* tileset : _tilesets) {
        if (!tileset->_firstFrames.empty()) {
            names += (names.empty() ? "\"" : ", \"") + tileset->_name + "\"";
        }
    }
    if (!names.empty()) {
        log("TMXMapInfo: tile animations are not played: the animated tiles of tileset %s show their first frame",
            names.c_str());
    }
}

std::string TMXMapInfo::resolveFile(const std::string& folder, const std::string& name) const {
    FileUtils* files = FileUtils::getInstance();
    if (name.empty() || files->isAbsolutePath(name)) {
        log("TMXMapInfo: \"%s\" is refused: the files a map names are relative to it", name.c_str());
        return std::string();
    }
    const NamedResource resource = resolveNamedResource(folder, name);
    if (!resource.inside) {
        log("TMXMapInfo: \"%s\" is refused: it leaves the resource folders", name.c_str());
        return std::string();
    }
    return resource.path;
}

bool TMXMapInfo::parseTileset(const XMLElement* element, const std::string& folder) {
    auto* tileset = new TMXTilesetInfo();
    tileset->autorelease();
    tileset->_firstGid = element->UnsignedAttribute("firstgid", 0);
    const char* source = element->Attribute("source");
    if (!source) {
        return parseTilesetBody(element, tileset, folder);
    }
    const std::string path = resolveFile(folder, source);
    if (path.empty()) {
        return fail(std::string("the tileset file \"") + source + "\" is refused");
    }
    _externalTilesetFilename = path;
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    XMLDocument document;
    if (text.empty() || document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return fail("the tileset file " + path + " is missing or malformed");
    }
    const XMLElement* external = document.RootElement();
    if (!external || std::strcmp(external->Name(), "tileset") != 0) {
        return fail("the tileset file " + path + " holds no <tileset>");
    }
    if (external->Attribute("source")) {
        return fail("the tileset file " + path + " names another tileset file");
    }
    return parseTilesetBody(external, tileset, folderOf(path));
}

bool TMXMapInfo::parseTilesetBody(const XMLElement* element, TMXTilesetInfo* tileset, const std::string& folder) {
    tileset->_name = textAttribute(element, "name");
    tileset->_spacing = intAttribute(element, "spacing");
    tileset->_margin = intAttribute(element, "margin");
    const int tileWidth = intAttribute(element, "tilewidth");
    const int tileHeight = intAttribute(element, "tileheight");
    if (!tileSideWithinLimits(tileWidth) || !tileSideWithinLimits(tileHeight) || tileset->_spacing < 0 ||
        tileset->_margin < 0) {
        return fail("the tileset \"" + tileset->_name + "\" has tiles of " + std::to_string(tileWidth) + " x " +
                    std::to_string(tileHeight) + " pixels, not supported");
    }
    tileset->_tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    if (const XMLElement* offset = element->FirstChildElement("tileoffset")) {
        tileset->_tileOffset = Vec2(floatAttribute(offset, "x"), floatAttribute(offset, "y"));
    }
    if (const XMLElement* image = element->FirstChildElement("image")) {
        const std::string path = resolveFile(folder, textAttribute(image, "source"));
        if (path.empty()) {
            return fail("the image of tileset \"" + tileset->_name + "\" is refused");
        }
        tileset->_sourceImage = path;
        tileset->_imageSize = Size(floatAttribute(image, "width"), floatAttribute(image, "height"));
        readTransparentColor(image, tileset);
    }
    for (const XMLElement* tile = element->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        _parentElement = TMXPropertyTile;
        const uint32_t id = tile->UnsignedAttribute("id", 0);
        if (const XMLElement* animation = tile->FirstChildElement("animation")) {
            if (const XMLElement* frame = animation->FirstChildElement("frame")) {
                tileset->_firstFrames[id] = frame->UnsignedAttribute("tileid", id);
            }
        }
        _parentGID = static_cast<int>(tileset->_firstGid + id);
        ValueMap properties;
        readProperties(tile, &properties);
        if (!properties.empty()) {
            _tileProperties[_parentGID] = Value(std::move(properties));
        }
    }
    _tilesets.pushBack(tileset);
    return true;
}

bool TMXMapInfo::parseLayer(const XMLElement* element) {
    _parentElement = TMXPropertyLayer;
    auto* layer = new TMXLayerInfo();
    layer->autorelease();
    layer->_name = textAttribute(element, "name");
    const int width = intAttribute(element, "width");
    const int height = intAttribute(element, "height");
    if (!sizeWithinLimits(width, height)) {
        return fail("layer \"" + layer->_name + "\" of " + std::to_string(width) + " x " + std::to_string(height) +
                    " tiles is too large");
    }
    layer->_layerSize = Size(static_cast<float>(width), static_cast<float>(height));
    layer->_visible = intAttribute(element, "visible", 1) != 0;
    const float opacity = floatAttribute(element, "opacity", 1.0f);
    layer->_opacity = static_cast<unsigned char>(255.0f * std::min(std::max(opacity, 0.0f), 1.0f) + 0.5f);
    layer->_offset = Vec2(floatAttribute(element, "offsetx"), -floatAttribute(element, "offsety"));
    readProperties(element, &layer->_properties);
    const XMLElement* data = element->FirstChildElement("data");
    if (!data) {
        return fail("layer \"" + layer->_name + "\" has no <data>");
    }
    if (!parseLayerData(data, layer)) {
        return false;
    }
    _layers.pushBack(layer);
    return true;
}

bool TMXMapInfo::parseLayerData(const XMLElement* data, TMXLayerInfo* layer) {
    const size_t count = static_cast<size_t>(layer->_layerSize.width) * static_cast<size_t>(layer->_layerSize.height);
    const std::string encoding = textAttribute(data, "encoding");
    const std::string compression = textAttribute(data, "compression");
    auto layerFails = [&](const std::string& why) { return fail("layer \"" + layer->_name + "\": " + why); };
    _storingCharacters = true;
    _currentString = data->GetText() ? data->GetText() : "";
    _storingCharacters = false;
    std::vector<uint32_t>& tiles = layer->_tiles;
    tiles.clear();

    if (encoding.empty()) {
        _layerAttribs = TMXLayerAttribNone;
        if (!compression.empty()) {
            return layerFails("compression \"" + compression + "\" without an encoding is not read");
        }
        for (const XMLElement* tile = data->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
            if (tiles.size() == count) {
                return layerFails("its data holds more tiles than the layer");
            }
            tiles.push_back(tile->UnsignedAttribute("gid", 0));
        }
    } else if (encoding == "csv") {
        _layerAttribs = TMXLayerAttribCSV;
        if (!compression.empty()) {
            return layerFails("compression \"" + compression + "\" of CSV data is not read");
        }
        const char* at = _currentString.c_str();
        tiles.reserve(std::min(count, _currentString.size() / 2 + 1));
        while (true) {
            while (std::isspace(static_cast<unsigned char>(*at))) {
                ++at;
            }
            if (*at == '\0') {
                break;
            }
            char* end = nullptr;
            const unsigned long gid = std::strtoul(at, &end, 10);
            if (end == at || !std::isdigit(static_cast<unsigned char>(*at)) || gid > 0xffffffffUL) {
                return layerFails("its CSV data holds a value that is no GID");
            }
            if (tiles.size() == count) {
                return layerFails("its data holds more tiles than the layer");
            }
            tiles.push_back(static_cast<uint32_t>(gid));
            at = end;
            while (std::isspace(static_cast<unsigned char>(*at))) {
                ++at;
            }
            if (*at == ',') {
                ++at;
            } else if (*at != '\0') {
                return layerFails("its CSV data holds a value that is no GID");
            }
        }
    } else if (encoding == "base64") {
        _layerAttribs = TMXLayerAttribBase64;
        std::vector<unsigned char> bytes;
        std::string why;
        if (!base64Decode(_currentString.data(), _currentString.size(), bytes, why)) {
            return layerFails("its base64 data holds a character outside base64");
        }
        std::vector<unsigned char> inflated;
        if (compression == "zlib" || compression == "gzip") {
            _layerAttribs |= compression == "zlib" ? TMXLayerAttribZlib : TMXLayerAttribGzip;
            if (const char* why = inflateExactly(bytes, count * 4, &inflated)) {
                return layerFails(why);
            }
            bytes.swap(inflated);
        } else if (compression == "zstd") {
            return layerFails("zstd-compressed data is not read");
        } else if (!compression.empty()) {
            return layerFails("compression \"" + compression + "\" is unknown");
        }
        if (bytes.size() != count * 4) {
            return layerFails(bytes.size() > count * 4 ? "its data holds more tiles than the layer"
                                                       : "its data holds fewer tiles than the layer");
        }
        tiles.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* b = &bytes[i * 4];
            tiles[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
    } else {
        return layerFails("encoding \"" + encoding + "\" is unknown");
    }
    if (tiles.size() != count) {
        return layerFails("its data holds fewer tiles than the layer");
    }
    return true;
}

void TMXMapInfo::parseObjectGroup(const XMLElement* element) {
    _parentElement = TMXPropertyObjectGroup;
    auto* group = new TMXObjectGroup();
    group->autorelease();
    group->setGroupName(textAttribute(element, "name"));
    group->setPositionOffset(Vec2(floatAttribute(element, "offsetx"), -floatAttribute(element, "offsety")));
    readProperties(element, &group->getProperties());
    const float mapHeight = _mapSize.height * _tileSize.height;
    for (const XMLElement* object = element->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object")) {
        _parentElement = TMXPropertyObject;
        ValueMap dict;
        const float width = floatAttribute(object, "width");
        const float height = floatAttribute(object, "height");
        dict["name"] = Value(textAttribute(object, "name"));
        dict["type"] = Value(textAttribute(object, "type"));
        dict["id"] = Value(intAttribute(object, "id"));
        dict["x"] = Value(floatAttribute(object, "x"));
        // The editor counts y from the top; node space from the bottom.
        dict["y"] = Value(mapHeight - floatAttribute(object, "y") - height);
        dict["width"] = Value(width);
        dict["height"] = Value(height);
        dict["rotation"] = Value(floatAttribute(object, "rotation"));
        dict["visible"] = Value(intAttribute(object, "visible", 1) != 0);
        if (object->Attribute("gid")) {
            dict["gid"] = Value(static_cast<double>(object->UnsignedAttribute("gid")));
        }
        if (const XMLElement* polygon = object->FirstChildElement("polygon")) {
            dict["points"] = Value(readPoints(polygon->Attribute("points")));
        }
        if (const XMLElement* polyline = object->FirstChildElement("polyline")) {
            dict["polylinePoints"] = Value(readPoints(polyline->Attribute("points")));
        }
        readProperties(object, &dict);
        group->getObjects().emplace_back(std::move(dict));
    }
    _objectGroups.pushBack(group);
}

}  // namespace duroz2d
