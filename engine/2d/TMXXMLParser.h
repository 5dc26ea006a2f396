#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/TMXObjectGroup.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/Geometry.h"

namespace tinyxml2 {
class XMLElement;
}

namespace duroz2d {

// The flag bits a GID carries in its top four bits, as the map editor
// writes them; the rest of the GID is the tile's number. The tile is
// mirrored first, then: on hexagonal maps turned clockwise about its
// middle, 60 degrees by the diagonal bit and 120 by the fourth; on other
// maps mirrored across its diagonal by the diagonal bit, the fourth bit
// doing nothing.
enum TMXTileFlags_ : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000u,
    kTMXTileVerticalFlag = 0x40000000u,
    kTMXTileDiagonalFlag = 0x20000000u,
    kTMXTileHexagonal120Flag = 0x10000000u,
    kTMXFlipedAll = kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag | kTMXTileHexagonal120Flag,
    kTMXFlippedMask = ~kTMXFlipedAll,
};

enum {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
    TMXOrientationStaggered = 3,
};

enum {
    TMXStaggerAxis_X = 0,
    TMXStaggerAxis_Y = 1,
};

enum {
    TMXStaggerIndex_Odd = 0,
    TMXStaggerIndex_Even = 1,
};

// How the layer being read stores its data (the layer attributes).
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
    TMXLayerAttribCSV = 1 << 4,
};

// The element the reader is in (the parent element).
enum {
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

// One tile layer as the map file gives it: width x height GIDs, rows from
// the top, flip bits kept.
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;

    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    ValueMap& getProperties() { return _properties; }

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    std::vector<uint32_t> _tiles;
    bool _visible = true;
    unsigned char _opacity = 255;
    // In node space: the editor's offset with y turned upwards.
    Vec2 _offset;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXLayerInfo);

// One tileset: its first GID, the size of its tiles and where they lie in
// its image (margin round the edge, spacing between tiles).
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;

    // The rectangle of the GID's tile in the image, in pixels from the top
    // left; the flip bits are ignored.
    Rect getRectForGID(uint32_t gid) const;
    // The GID whose image shows for the tile of the GID, flags kept: an
    // animated tile shows the first frame of its animation, which is not
    // played (the editor's still picture of the map shows the same).
    uint32_t getShownGID(uint32_t gid) const;

    std::string _name;
    uint32_t _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    // The image's full path, resolved against the file that names it.
    std::string _sourceImage;
    // As the file claims it; the layer reads the loaded texture's own.
    Size _imageSize;
    // Pixels the editor moves the tiles by, y downwards as it writes it.
    Vec2 _tileOffset;
    // The image's pixels of this colour are transparent, when keyed.
    bool _keyed = false;
    Color3B _transparentColor;
    // The tile number of each animated tile's first frame, by tile number.
    std::unordered_map<uint32_t, uint32_t> _firstFrames;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXTilesetInfo);

// A map file read whole: orientation, sizes, tilesets, layers with their
// GIDs, object groups and properties. Property values are strings; tile
// properties are keyed by GID. A file that is not a sound map reads as
// nothing (the init returns false) and logs one line saying why; limits on
// sizes and counts are checked before anything of that size is allocated.
// Files the map names (tileset images, external tilesets) are relative to
// the naming file's folder and must stay inside the resource roots.
class TMXMapInfo : public Ref {
public:
    static constexpr uint64_t kMaxTiles = uint64_t(1) << 24;
    static constexpr int kMaxTileSide = 4096;
    static constexpr int kMaxLayers = 256;
    static constexpr int kMaxTilesets = 256;

    static TMXMapInfo* create(const std::string& tmxFile);
    // The map's text, and the folder its files are relative to.
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo() = default;
    ~TMXMapInfo() override = default;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    int getStaggerAxis() const { return _staggerAxis; }
    void setStaggerAxis(int axis) { _staggerAxis = axis; }
    int getStaggerIndex() const { return _staggerIndex; }
    void setStaggerIndex(int index) { _staggerIndex = index; }
    int getHexSideLength() const { return _hexSideLength; }
    void setHexSideLength(int length) { _hexSideLength = length; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& size) { _mapSize = size; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& size) { _tileSize = size; }

    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    void setLayers(const Vector<TMXLayerInfo*>& layers) { _layers = layers; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    void setTilesets(const Vector<TMXTilesetInfo*>& tilesets) { _tilesets = tilesets; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }

    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    void setTileProperties(const ValueMapIntKey& properties) { _tileProperties = properties; }

    // The reader's working state, as it stands after the last read.
    int getParentElement() const { return _parentElement; }
    void setParentElement(int element) { _parentElement = element; }
    int getParentGID() const { return _parentGID; }
    void setParentGID(int gid) { _parentGID = gid; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int attribs) { _layerAttribs = attribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storing) { _storingCharacters = storing; }
    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& text) { _currentString = text; }

    const std::string& getTMXFileName() const { return _TMXFileName; }
    void setTMXFileName(const std::string& fileName) { _TMXFileName = fileName; }
    const std::string& getExternalTilesetFileName() const { return _externalTilesetFilename; }
    // The folder the map's files are relative to.
    const std::string& getResourcePath() const { return _resources; }

private:
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);
    bool parseMap(const tinyxml2::XMLElement* map);
    bool parseTileset(const tinyxml2::XMLElement* element, const std::string& folder);
    bool parseTilesetBody(const tinyxml2::XMLElement* element, TMXTilesetInfo* tileset, const std::string& folder);
    bool parseLayer(const tinyxml2::XMLElement* element);
    bool parseLayerData(const tinyxml2::XMLElement* data, TMXLayerInfo* layer);
    void parseObjectGroup(const tinyxml2::XMLElement* element);
    // One line naming the tilesets whose tile animations the map will not play.
    void logUnplayedAnimations() const;
    // The full path of a file the map names, or "" (logged) when it is
    // absolute or leaves the resource roots.
    std::string resolveFile(const std::string& folder, const std::string& name) const;
    bool fail(const std::string& why);

    int _orientation = TMXOrientationOrtho;
    int _staggerAxis = TMXStaggerAxis_Y;
    int _staggerIndex = TMXStaggerIndex_Even;
    int _hexSideLength = 0;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    int _parentElement = TMXPropertyNone;
    int _parentGID = 0;
    int _layerAttribs = TMXLayerAttribNone;
    bool _storingCharacters = false;
    std::string _currentString;
    std::string _TMXFileName;
    std::string _resources;
    std::string _externalTilesetFilename;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXMapInfo);

}  // namespace duroz2d
