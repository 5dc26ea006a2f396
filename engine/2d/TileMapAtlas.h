#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/AtlasNode.h"
#include "engine/base/Types.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// A tile map drawn by an atlas node from a map image: each pixel is a cell,
// its red value the number of the tile of the tile image it shows (0: an
// empty cell). Cells count from the bottom left, as the node shows them;
// the image may be a TGA or anything else Image reads.
class TileMapAtlas : public AtlasNode {
public:
    // The most cells a map holds, and the most tiles it keeps quads of.
    static constexpr size_t kMaxCells = size_t(1) << 24;
    static constexpr size_t kMaxQuads = size_t(256) * 1024 * 1024 / sizeof(V3F_C4B_T2F_Quad);

    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    TileMapAtlas() = default;
    ~TileMapAtlas() override = default;

    // False (logged) when either image does not load or the map is too large.
    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    // The cell's colour; {0, 0, 0} (logged) for a position off the map.
    Color3B getTileAt(const Vec2& position) const;
    // Writes the cell's colour and its quad; a position off the map writes
    // nothing (logged).
    void setTile(const Color3B& tile, const Vec2& position);
    // Lets go of the map's colours: the tiles stay drawn, lookups find nothing.
    void releaseMap();

    void updateAtlasValues() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    bool onMap(const Vec2& position, const char* what) const;
    // The quad of the cell's tile, white at the node's opacity.
    V3F_C4B_T2F_Quad quadFor(size_t cell) const;

    int _mapWidth = 0;
    int _mapHeight = 0;
    // Rows from the bottom.
    std::vector<Color3B> _cells;
    // The atlas index of each cell's quad, -1 for an empty cell.
    std::vector<int32_t> _atlasIndex;
    // The cell of each quad, by atlas index.
    std::vector<size_t> _cellOfQuad;
    std::vector<std::unique_ptr<QuadCommand>> _commands;
    bool _released = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TileMapAtlas);

}  // namespace duroz2d
