#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/TMXLayerBase.h"

namespace duroz2d {

// One tile layer of a map, drawn as a sprite batch: one quad per tile in
// the batch's atlas, in the cells' row-major order, mirrored and turned by
// the GID's flip bits. A frame draws the quads of the cells in view.
// getTileAt makes a cell's tile a sprite once; that sprite then stands for
// the tile, and moving it moves the tile.
class TMXLayer : public TMXLayerBase<SpriteBatchNode> {
public:
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    // The most tiles a layer keeps quads of: 256 MiB of them.
    static constexpr ptrdiff_t kMaxQuads = ptrdiff_t(256) * 1024 * 1024 / ptrdiff_t(sizeof(V3F_C4B_T2F_Quad));

    TMXLayer() = default;
    ~TMXLayer() override = default;

    // False (logged) without a tileset or when its image does not load.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // Builds the quads of every tile from the GIDs.
    void setupTiles();
    // Lets go of the GIDs once the layer will not change: lookups then find
    // nothing, the tiles stay drawn.
    void releaseMap();

    // The cell's tile as a sprite; null for an empty cell or one off the layer.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags_* flags = nullptr) const {
        return gidAt(tileCoordinate, flags);
    }
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags_ flags);
    void removeTileAt(const Vec2& tileCoordinate);
    // A new size, the quads built again for it.
    void setLayerSize(const Size& size) {
        TMXLayerBase::setLayerSize(size);
        setupTiles();
    }
    // Replaces every GID (layer width x height of them, read from tiles) and
    // rebuilds the quads.
    void setTiles(const uint32_t* tiles);
    // The count GIDs given fill the cells in order; cells past them are
    // emptied, GIDs past the cells ignored (a line says so either way).
    void setTiles(const uint32_t* tiles, size_t count);

    // Tiles are its children only through getTileAt.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateColor() override;

private:
    Size textureSize() const;
    // The quad of the cell's GID into the atlas (or out of it when empty).
    void updateTileQuad(size_t index);

    // The atlas index of each cell's quad, -1 for a cell without one.
    std::vector<int32_t> _atlasIndex;
    std::vector<V3F_C4B_T2F_Quad> _drawnQuads;
    std::vector<std::unique_ptr<QuadCommand>> _commands;
    bool _released = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXLayer);

}  // namespace duroz2d
