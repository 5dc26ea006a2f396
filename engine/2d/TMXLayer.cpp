#include "engine/2d/TMXLayer.h"

#include <algorithm>

#include "engine/2d/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace duroz2d {

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return initAndAutorelease(new TMXLayer(), [&](TMXLayer* layer) {
        return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo);
    });
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    Texture2D* texture = loadTilesetTexture(tilesetInfo, layerInfo ? layerInfo->_name : std::string());
    if (!texture || !layerInfo || !mapInfo) {
        return false;
    }
    const auto filled = std::count_if(layerInfo->_tiles.begin(), layerInfo->_tiles.end(),
                                      [](uint32_t gid) { return (gid & kTMXFlippedMask) != 0; });
    if (filled > kMaxQuads) {
        log("TMXLayer: layer \"%s\" has %td tiles, more than a batch holds (%td); ccexp.TMXTiledMap draws "
            "such maps",
            layerInfo->_name.c_str(), static_cast<ptrdiff_t>(filled), kMaxQuads);
        return false;
    }
    if (!initWithTexture(texture, std::max<ssize_t>(filled, 1)) || !takeLayer(tilesetInfo, layerInfo, mapInfo)) {
        return false;
    }
    _released = false;
    setupTiles();
    return true;
}

Size TMXLayer::textureSize() const {
    Texture2D* texture = getTexture();
    return texture ? texture->getContentSizeInPixels() : Size();
}

void TMXLayer::setupTiles() {
    TextureAtlas* atlas = getTextureAtlas();
    if (!atlas || _released) {
        return;
    }
    const Size size = textureSize();
    const Color4B color = tileColor(getDisplayedOpacity(), getTexture());
    const auto filled = static_cast<ptrdiff_t>(std::count_if(
        _grid.tiles.begin(), _grid.tiles.end(), [](uint32_t gid) { return (gid & kTMXFlippedMask) != 0; }));
    // The quads are written in the atlas itself; GIDs the tileset lacks leave a tail to cut.
    atlas->removeAllQuads();
    if (atlas->getCapacity() < filled) {
        atlas->resizeCapacity(filled);
    }
    atlas->increaseTotalQuadsWith(filled);
    V3F_C4B_T2F_Quad* quads = atlas->getQuads();
    _atlasIndex.assign(_grid.tiles.size(), -1);
    int32_t shown = 0;
    for (size_t i = 0; i < _grid.tiles.size(); ++i) {
        if ((_grid.tiles[i] & kTMXFlippedMask) != 0 &&
            _grid.tileQuad(_grid.tiles[i], i, _tileSet, size, color, &quads[shown])) {
            _atlasIndex[i] = shown++;
        }
    }
    if (shown < filled) {
        atlas->removeQuadsAtIndex(shown, filled - shown);
    }
}

void TMXLayer::setTiles(const uint32_t* tiles) { setTiles(tiles, _grid.tiles.size()); }

void TMXLayer::setTiles(const uint32_t* tiles, size_t count) {
    if (!tiles || _released) {
        return;
    }
    const size_t cells = _grid.tiles.size();
    if (count != cells) {
        log("TMXLayer: %zu GIDs for the %zu cells of layer \"%s\"", count, cells, _layerName.c_str());
    }
    const size_t given = std::min(count, cells);
    std::copy(tiles, tiles + given, _grid.tiles.begin());
    std::fill(_grid.tiles.begin() + static_cast<ptrdiff_t>(given), _grid.tiles.end(), 0u);
    removeAllChildrenWithCleanup(true);
    setupTiles();
}

void TMXLayer::releaseMap() {
    _released = true;
    _grid.tiles.clear();
    _grid.tiles.shrink_to_fit();
    _atlasIndex.clear();
    _atlasIndex.shrink_to_fit();
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    Sprite* sprite = tileSprite(tileCoordinate, getTexture());
    if (sprite && sprite->getBatchNode() != this) {
        sprite->setBatchNode(this);
    }
    return sprite;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<TMXTileFlags_>(0));
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags_ flags) {
    const uint32_t gidAndFlags = gid | static_cast<uint32_t>(flags);
    if (_released || !acceptsGID(tileCoordinate, gidAndFlags)) {
        return;
    }
    const size_t index = _grid.indexOf(tileCoordinate);
    if (_grid.tiles[index] == gidAndFlags) {
        return;
    }
    _grid.tiles[index] = gidAndFlags;
    followTileSprite(index, tileCoordinate, gidAndFlags);
    updateTileQuad(index);
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }

void TMXLayer::updateTileQuad(size_t index) {
    TextureAtlas* atlas = getTextureAtlas();
    if (!atlas) {
        return;
    }
    V3F_C4B_T2F_Quad quad;
    const bool shown = _grid.tileQuad(_grid.tiles[index], index, _tileSet, textureSize(),
                                        tileColor(getDisplayedOpacity(), getTexture()), &quad);
    int32_t& atlasIndex = _atlasIndex[index];
    if (shown && atlasIndex >= 0) {
        atlas->updateQuad(quad, atlasIndex);
        return;
    }
    if (!shown && atlasIndex < 0) {
        return;
    }
    // A quad comes or goes: the quads after it move along, keeping cell order.
    const int32_t step = shown ? 1 : -1;
    if (shown) {
        int32_t at = 0;
        for (size_t before = index; before-- > 0;) {
            if (_atlasIndex[before] >= 0) {
                at = _atlasIndex[before] + 1;
                break;
            }
        }
        if (atlas->getTotalQuads() >= atlas->getCapacity()) {
            atlas->resizeCapacity(atlas->getTotalQuads() + atlas->getTotalQuads() / 3 + 1);
        }
        atlas->insertQuad(quad, at);
        atlasIndex = at;
    } else {
        atlas->removeQuadAtIndex(atlasIndex);
        atlasIndex = -1;
    }
    for (size_t after = index + 1; after < _atlasIndex.size(); ++after) {
        if (_atlasIndex[after] >= 0) {
            _atlasIndex[after] += step;
        }
    }
}

void TMXLayer::addChild(Node* child, int, int) {
    log("TMXLayer: addChild is not supported on a TMXLayer: use getTileAt or setTileGID");
    (void)child;
}

void TMXLayer::addChild(Node* child, int, const std::string&) {
    log("TMXLayer: addChild is not supported on a TMXLayer: use getTileAt or setTileGID");
    (void)child;
}

void TMXLayer::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) {
        return;
    }
    forgetTileSprite(child);
    Node::removeChild(child, cleanup);
}

void TMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    for (auto& made : _tileSprites) {
        made.second->setBatchNode(nullptr);
    }
    _tileSprites.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void TMXLayer::updateColor() {
    TextureAtlas* atlas = getTextureAtlas();
    if (!atlas) {
        return;
    }
    const Color4B color = tileColor(getDisplayedOpacity(), getTexture());
    V3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (ptrdiff_t i = 0; i < atlas->getTotalQuads(); ++i) {
        quads[i].tl.colors = quads[i].tr.colors = quads[i].bl.colors = quads[i].br.colors = color;
    }
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    TextureAtlas* atlas = getTextureAtlas();
    if (!renderer || !atlas || !getTexture() || !getGLProgramState()) {
        return;
    }
    _drawnQuads.clear();
    const V3F_C4B_T2F_Quad* quads = atlas->getQuads();
    if (_released) {
        _drawnQuads.assign(quads, quads + atlas->getTotalQuads());
    } else {
        const Size tile = _tileSet ? _tileSet->_tileSize : _grid.mapTileSize;
        const float side = std::max(tile.width, tile.height);
        _grid.forEachCellIn(visibleRectInNode(transform), Size(side, side), [&](size_t index) {
            if (_atlasIndex[index] >= 0 && _tileSprites.count(index) == 0) {
                _drawnQuads.push_back(quads[_atlasIndex[index]]);
            }
        });
    }
    // The tiles made sprites stand for their cells, wherever they were moved.
    for (const auto& made : _tileSprites) {
        _drawnQuads.push_back(quadInBatchSpace(made.second));
    }
    addTileQuadCommands(renderer, &_commands, _drawnQuads.data(), _drawnQuads.size(), getGlobalZOrder(),
                        getTexture(), getGLProgramState(), getBlendFunc(), transform, flags);
}

}  // namespace duroz2d
