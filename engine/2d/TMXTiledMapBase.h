#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/TMXTileGrid.h"
#include "engine/2d/TMXXMLParser.h"
#include "engine/base/Log.h"

namespace duroz2d {

// What the two tiled maps share: a node holding one layer child per tile
// layer of the map file, in file order, with the map's sizes, orientation,
// object groups and properties. Layer is the map's kind of tile layer,
// Map the map class itself.
template <class Layer, class Map>
class TMXTiledMapBase : public Node {
public:
    // Null (logged) for a map that cannot be read or drawn.
    static Map* create(const std::string& tmxFile) {
        return initAndAutorelease(new Map(), [&](Map* map) { return map->initWithTMXFile(tmxFile); });
    }
    static Map* createWithXML(const std::string& tmxString, const std::string& resourcePath) {
        return initAndAutorelease(new Map(),
                                  [&](Map* map) { return map->initWithXML(tmxString, resourcePath); });
    }

    bool initWithTMXFile(const std::string& tmxFile) {
        if (tmxFile.empty()) {
            log("TMXTiledMap: no map file given");
            return false;
        }
        return initWithMapInfo(TMXMapInfo::create(tmxFile));
    }
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath) {
        return initWithMapInfo(TMXMapInfo::createWithXML(tmxString, resourcePath));
    }

    // The layer of the name; null when the map has none.
    Layer* getLayer(const std::string& layerName) const {
        for (Node* child : getChildren()) {
            auto* layer = dynamic_cast<Layer*>(child);
            if (layer && layer->getLayerName() == layerName) {
                return layer;
            }
        }
        return nullptr;
    }
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const {
        for (TMXObjectGroup* group : _objectGroups) {
            if (group && group->getGroupName() == groupName) {
                return group;
            }
        }
        return nullptr;
    }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }

    Value getProperty(const std::string& propertyName) const { return propertyOf(_properties, propertyName); }
    // The tile's properties (a map) by its GID; none when it has none.
    Value getPropertiesForGID(int GID) const {
        auto found = _tileProperties.find(GID);
        return found == _tileProperties.end() ? Value() : found->second;
    }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& size) { _mapSize = size; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& size) { _tileSize = size; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int orientation) { _mapOrientation = orientation; }
    int getLayerNum() const { return _layerCount; }
    // The map file's full path; "" for a map made from text.
    const std::string& getResourceFile() const { return _tmxFile; }

protected:
    // The map's layers and records from the description; false when a
    // layer cannot be made (its tileset image does not load).
    bool buildWithMapInfo(TMXMapInfo* mapInfo) {
        _tmxFile = mapInfo->getTMXFileName();
        _mapSize = mapInfo->getMapSize();
        _tileSize = mapInfo->getTileSize();
        _mapOrientation = mapInfo->getOrientation();
        _objectGroups = mapInfo->getObjectGroups();
        _properties = mapInfo->getProperties();
        _tileProperties = mapInfo->getTileProperties();
        _layerCount = 0;
        int index = 0;
        for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
            TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
            if (!tileset) {
                log("TMXTiledMap: layer \"%s\" has no tiles of any tileset; it is left out",
                    layerInfo->_name.c_str());
                ++index;
                continue;
            }
            Layer* layer = Layer::create(tileset, layerInfo, mapInfo);
            if (!layer) {
                log("TMXTiledMap: layer \"%s\" cannot be drawn; the map is not made", layerInfo->_name.c_str());
                return false;
            }
            addChild(layer, index, index);
            ++index;
            ++_layerCount;
        }
        setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
        return true;
    }

    bool initWithMapInfo(TMXMapInfo* mapInfo) {
        if (!mapInfo || !Node::init()) {
            return false;
        }
        setAnchorPoint(Vec2::ZERO);
        return buildWithMapInfo(mapInfo);
    }

private:
    // The last tileset that holds one of the layer's GIDs: a layer draws
    // from one tileset.
    static TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
        Vector<TMXTilesetInfo*>& tilesets = mapInfo->getTilesets();
        for (ssize_t i = tilesets.size() - 1; i >= 0; --i) {
            TMXTilesetInfo* tileset = tilesets.at(i);
            for (uint32_t gid : layerInfo->_tiles) {
                const uint32_t number = gid & kTMXFlippedMask;
                if (number != 0 && number >= tileset->_firstGid) {
                    return tileset;
                }
            }
        }
        return nullptr;
    }

    std::string _tmxFile;
    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = TMXOrientationOrtho;
    int _layerCount = 0;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
};

}  // namespace duroz2d
