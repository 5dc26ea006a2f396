#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TMXLayerBase.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Texture2D;

namespace experimental {

// A tile layer that keeps only GIDs and draws the tiles the view shows:
// their quads are rebuilt when the view moves past a cell or a tile
// changes, and drawn by one command. getTileAt makes a tile a sprite child
// that is drawn in its place.
class TMXLayer : public TMXLayerBase<Node> {
public:
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer() = default;
    ~TMXLayer() override;

    // False (logged) without a tileset or when its image does not load.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // The quads are built again at the next draw.
    void setupTiles() { _quadsDirty = true; }

    void setLayerSize(const Size& size) {
        TMXLayerBase::setLayerSize(size);
        _quadsDirty = true;
    }

    Sprite* getTileAt(const Vec2& tileCoordinate);
    // Puts the sprite on the cell with the GID's tile, flips and turn.
    void setupTileSprite(Sprite* sprite, const Vec2& position, uint32_t gid);
    // The GID without its flip bits; the bits in *flags when given.
    int getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags_* flags = nullptr) const {
        return static_cast<int>(gidAt(tileCoordinate, flags));
    }
    void setTileGID(int gid, const Vec2& tileCoordinate);
    void setTileGID(int gid, const Vec2& tileCoordinate, TMXTileFlags_ flags);
    void removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // How many times the quads were built: the view's moves within a cell
    // reuse them.
    int getQuadBuilds() const { return _quadBuilds; }

protected:
    void updateColor() override { _quadsDirty = true; }

private:
    // The cells in view, widened by a cell each way, as column and row bounds.
    std::array<int, 4> viewCells(const Mat4& transform) const;
    void buildQuads(const std::array<int, 4>& cells);

    Texture2D* _texture = nullptr;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    std::vector<std::unique_ptr<QuadCommand>> _commands;
    std::array<int, 4> _builtCells{{0, 0, -1, -1}};
    bool _quadsDirty = true;
    int _quadBuilds = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXLayer);

}  // namespace experimental
}  // namespace duroz2d
