#pragma once
#include <string>
#include <unordered_map>

#include "engine/2d/Sprite.h"
#include "engine/2d/TMXTileGrid.h"
#include "engine/2d/TMXXMLParser.h"
#include "engine/base/Log.h"

namespace duroz2d {

// The face the two tile layers share over their different bases (a sprite
// batch, a plain node): name, properties, tileset, sizes, orientation, the
// GIDs and their lookups, and the sprites made of single tiles.
template <class Base>
class TMXLayerBase : public Base {
public:
    Vec2 getPositionAt(const Vec2& tileCoordinate) { return _grid.positionAt(tileCoordinate); }

    int getLayerOrientation() const { return _grid.orientation; }
    void setLayerOrientation(int orientation) { _grid.orientation = orientation; }
    Size getLayerSize() const {
        return Size(static_cast<float>(_grid.width), static_cast<float>(_grid.height));
    }
    // The GIDs follow the new size: those inside it stay, new cells are
    // empty; the tiles' sprites go.
    void setLayerSize(const Size& size);
    const Size& getMapTileSize() const { return _grid.mapTileSize; }
    void setMapTileSize(const Size& size) { _grid.mapTileSize = size; }

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    Value getProperty(const std::string& propertyName) const { return propertyOf(_properties, propertyName); }

    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    // Retained.
    void setTileSet(TMXTilesetInfo* tileset) {
        DUROZ_SAFE_RETAIN(tileset);
        DUROZ_SAFE_RELEASE(_tileSet);
        _tileSet = tileset;
    }

    // The cell's GID without its flip bits, the bits in *flags when given;
    // 0 for a cell off the layer (logged).
    uint32_t gidAt(const Vec2& tileCoordinate, TMXTileFlags_* flags) const {
        if (flags) {
            *flags = static_cast<TMXTileFlags_>(0);
        }
        if (!_grid.contains(tileCoordinate) || _grid.tiles.empty()) {
            log("TMXLayer: (%g, %g) is no cell of layer \"%s\"", tileCoordinate.x, tileCoordinate.y,
                _layerName.c_str());
            return 0;
        }
        const uint32_t gid = _grid.tiles[_grid.indexOf(tileCoordinate)];
        if (flags) {
            *flags = static_cast<TMXTileFlags_>(gid & kTMXFlipedAll);
        }
        return gid & kTMXFlippedMask;
    }

protected:
    TMXLayerBase() = default;
    ~TMXLayerBase() override {
        for (auto& made : _tileSprites) {
            made.second->setBatchNode(nullptr);
        }
        DUROZ_SAFE_RELEASE(_tileSet);
    }

    // The layer's own: its GIDs, names and tileset; false without a tileset.
    bool takeLayer(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
        if (!tilesetInfo || !layerInfo || !mapInfo) {
            log("TMXLayer: a layer needs its tileset, layer and map descriptions");
            return false;
        }
        _grid.assign(layerInfo, mapInfo);
        _layerName = layerInfo->_name;
        _properties = layerInfo->_properties;
        setTileSet(tilesetInfo);
        this->setVisible(layerInfo->_visible);
        this->setOpacity(layerInfo->_opacity);
        this->setPosition(layerInfo->_offset);
        this->setContentSize(_grid.contentSize());
        return true;
    }

    // A GID that the layer's tileset can show (0 empties the cell); logs why not.
    bool acceptsGID(const Vec2& tileCoordinate, uint32_t gid) const {
        if (!_grid.contains(tileCoordinate)) {
            log("TMXLayer: (%g, %g) is no cell of layer \"%s\"", tileCoordinate.x, tileCoordinate.y,
                _layerName.c_str());
            return false;
        }
        const uint32_t number = gid & kTMXFlippedMask;
        if (number != 0 && (!_tileSet || number < _tileSet->_firstGid)) {
            log("TMXLayer: GID %u is not of the tileset of layer \"%s\"", number, _layerName.c_str());
            return false;
        }
        return true;
    }

    // A sprite of the cell's tile, made once and kept as the layer's child
    // at the cell's index; null for an empty cell.
    Sprite* tileSprite(const Vec2& tileCoordinate, Texture2D* texture) {
        if (!_grid.contains(tileCoordinate) || _grid.tiles.empty()) {
            log("TMXLayer: (%g, %g) is no cell of layer \"%s\"", tileCoordinate.x, tileCoordinate.y,
                _layerName.c_str());
            return nullptr;
        }
        const size_t index = _grid.indexOf(tileCoordinate);
        auto made = _tileSprites.find(index);
        if (made != _tileSprites.end()) {
            return made->second;
        }
        const uint32_t gid = _grid.tiles[index];
        if ((gid & kTMXFlippedMask) == 0 || !_tileSet || !texture) {
            return nullptr;
        }
        auto* sprite = new Sprite();
        if (!sprite->initWithTexture(texture, _tileSet->getRectForGID(_tileSet->getShownGID(gid)))) {
            delete sprite;
            return nullptr;
        }
        sprite->autorelease();
        placeTileSprite(sprite, tileCoordinate, gid);
        sprite->setOpacity(this->getOpacity());
        Node::addChild(sprite, static_cast<int>(index), static_cast<int>(index));
        _tileSprites[index] = sprite;
        return sprite;
    }

    // Puts a tile's sprite on its cell, turned and mirrored by the GID's bits.
    void placeTileSprite(Sprite* sprite, const Vec2& tileCoordinate, uint32_t gid) {
        const Vec2 at = _grid.positionAt(tileCoordinate);
        sprite->setTextureRect(_tileSet->getRectForGID(_tileSet->getShownGID(gid)));
        sprite->setRotation(0);
        sprite->setFlippedX(false);
        sprite->setFlippedY(false);
        if (const int sixths = _grid.sixthsTurned(gid)) {
            // Mirrored, then turned clockwise about its middle.
            const Size size = sprite->getContentSize();
            sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
            sprite->setPosition(at.x + size.width / 2, at.y + size.height / 2);
            sprite->setRotation(60.0f * static_cast<float>(sixths));
            sprite->setFlippedX((gid & kTMXTileHorizontalFlag) != 0);
            sprite->setFlippedY((gid & kTMXTileVerticalFlag) != 0);
            return;
        }
        if ((gid & kTMXTileDiagonalFlag) && _grid.orientation != TMXOrientationHex) {
            // Mirrored across the diagonal: a quarter turn and a mirror.
            const Size size = sprite->getContentSize();
            sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
            sprite->setPosition(at.x + size.height / 2, at.y + size.width / 2);
            const uint32_t flips = gid & (kTMXTileHorizontalFlag | kTMXTileVerticalFlag);
            if (flips == kTMXTileHorizontalFlag) {
                sprite->setRotation(90);
            } else if (flips == kTMXTileVerticalFlag) {
                sprite->setRotation(270);
            } else if (flips != 0) {
                sprite->setRotation(90);
                sprite->setFlippedX(true);
            } else {
                sprite->setRotation(270);
                sprite->setFlippedX(true);
            }
            return;
        }
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(at);
        sprite->setFlippedX((gid & kTMXTileHorizontalFlag) != 0);
        sprite->setFlippedY((gid & kTMXTileVerticalFlag) != 0);
    }

    // The cell's GID changed: its sprite, if it has one, shows the new tile,
    // or goes with an emptied cell.
    void followTileSprite(size_t index, const Vec2& tileCoordinate, uint32_t gidAndFlags) {
        auto made = _tileSprites.find(index);
        if (made == _tileSprites.end()) {
            return;
        }
        if ((gidAndFlags & kTMXFlippedMask) == 0) {
            this->removeChild(made->second, true);
        } else {
            placeTileSprite(made->second, tileCoordinate, gidAndFlags);
        }
    }

    // Forgets the sprite of the cell when the layer lets go of it.
    void forgetTileSprite(Node* child) {
        for (auto made = _tileSprites.begin(); made != _tileSprites.end(); ++made) {
            if (made->second == child) {
                made->second->setBatchNode(nullptr);
                _tileSprites.erase(made);
                return;
            }
        }
    }

    TMXTileGrid _grid;
    std::string _layerName;
    ValueMap _properties;
    TMXTilesetInfo* _tileSet = nullptr;
    // The sprites getTileAt made, by cell index.
    std::unordered_map<size_t, Sprite*> _tileSprites;
};

template <class Base>
void TMXLayerBase<Base>::setLayerSize(const Size& size) {
    const int width = size.width > 0 ? static_cast<int>(size.width) : 0;
    const int height = size.height > 0 ? static_cast<int>(size.height) : 0;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > TMXMapInfo::kMaxTiles) {
        log("TMXLayer: a layer of %d x %d tiles is too large", width, height);
        return;
    }
    std::vector<uint32_t> tiles(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const bool held = _grid.tiles.size() == static_cast<size_t>(_grid.width) * static_cast<size_t>(_grid.height);
    for (int y = 0; held && y < std::min(height, _grid.height); ++y) {
        for (int x = 0; x < std::min(width, _grid.width); ++x) {
            tiles[static_cast<size_t>(y) * width + x] = _grid.tiles[static_cast<size_t>(y) * _grid.width + x];
        }
    }
    this->removeAllChildrenWithCleanup(true);
    _grid.tiles.swap(tiles);
    _grid.width = width;
    _grid.height = height;
}

}  // namespace duroz2d
