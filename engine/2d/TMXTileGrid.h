#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace duroz2d {

class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;
class GLProgramState;
class QuadCommand;
class Renderer;
class Texture2D;

// What the two tile layers (the batch one and the experimental one) share:
// the layer's GIDs, where each cell stands for the map's orientation, and
// the quad that draws a GID of the layer's tileset.
struct TMXTileGrid {
    // The layer's size, tile size, orientation and GIDs (copied).
    void assign(const TMXLayerInfo* layerInfo, const TMXMapInfo* mapInfo);

    // Where the map editor puts the bottom-left corner of the cell's tile,
    // in the layer's node space.
    Vec2 positionAt(const Vec2& tileCoordinate) const;
    // The space the cells take.
    Size contentSize() const;
    bool contains(const Vec2& tileCoordinate) const;
    // Row-major index of a cell inside the layer.
    size_t indexOf(const Vec2& tileCoordinate) const;
    Vec2 coordinateOf(size_t index) const;

    // The quad that shows the GID (flip bits applied) at the cell in the
    // colour; false for an empty cell or a GID the tileset has no
    // tile of. The texture's size in pixels places the tile in it.
    bool tileQuad(uint32_t gid, size_t index, const TMXTilesetInfo* tileset, const Size& textureSize,
                  const Color4B& color, V3F_C4B_T2F_Quad* quad) const;

    // The cells whose tiles (of the tileset's size) may reach into the
    // rectangle of node space, in row-major order.
    template <class Visit>
    void forEachCellIn(const Rect& view, const Size& tileSize, Visit visit) const;

    // The length of a hexagon's straight side; 0 but for hexagonal maps.
    float sideLength() const;
    // How many sixths of a turn clockwise the GID's bits turn its tile (0
    // to 3): on hexagonal maps only.
    int sixthsTurned(uint32_t gid) const;

    int width = 0;
    int height = 0;
    Size mapTileSize;
    int orientation = 0;
    int staggerAxis = 1;
    int staggerIndex = 1;
    int hexSideLength = 0;
    std::vector<uint32_t> tiles;
};

// The rectangle of a node's space that the director's projection shows
// under the model-view transform; everything when it cannot tell.
Rect visibleRectInNode(const Mat4& modelView);

// White at the opacity, as a texture of premultiplied colours or not blends it.
Color4B tileColor(GLubyte opacity, const Texture2D* texture);

// Queues the quads as quad commands of at most QuadCommand::MAX_QUADS each,
// the commands kept (and grown) in `commands` until the frame is drawn.
void addTileQuadCommands(Renderer* renderer, std::vector<std::unique_ptr<QuadCommand>>* commands,
                         V3F_C4B_T2F_Quad* quads, size_t total, float globalZOrder, Texture2D* texture,
                         GLProgramState* programState, const BlendFunc& blend, const Mat4& transform,
                         uint32_t flags);

// The tileset's image through the texture cache, its size then the
// tileset's image size; null (logged) when it does not load.
Texture2D* loadTilesetTexture(TMXTilesetInfo* tilesetInfo, const std::string& layerName);

// The tile layer's named property, none when it has none.
Value propertyOf(const ValueMap& properties, const std::string& name);

template <class Visit>
void TMXTileGrid::forEachCellIn(const Rect& view, const Size& tileSize, Visit visit) const {
    const float w = mapTileSize.width;
    const float h = mapTileSize.height;
    if (orientation == 0 && w > 0 && h > 0) {
        // A tile may stand out of its cell up and right by its own size.
        const auto clampTo = [](float v, int limit) {
            return v < 0 ? 0 : (v > static_cast<float>(limit) ? limit : static_cast<int>(v));
        };
        const int x0 = clampTo((view.getMinX() - tileSize.width) / w, width);
        const int x1 = clampTo(view.getMaxX() / w + 1, width);
        // Rows count from the top: row y stands at (height - y - 1) * h.
        const int y0 = clampTo(height - 1 - view.getMaxY() / h, height);
        const int y1 = clampTo(height + (tileSize.height - view.getMinY()) / h, height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                visit(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
            }
        }
        return;
    }
    if (orientation == 2 && w > 0 && h > 0) {
        // A cell's x - y sets its left edge, x + y its bottom edge.
        const float W = static_cast<float>(width);
        const float H = static_cast<float>(height);
        const float aMin = (view.getMinX() - tileSize.width) / (w / 2) - (W - 1);
        const float aMax = view.getMaxX() / (w / 2) - (W - 1);
        const float bMin = 2 * H - 2 - view.getMaxY() / (h / 2);
        const float bMax = 2 * H - 2 - (view.getMinY() - tileSize.height) / (h / 2);
        for (int y = 0; y < height; ++y) {
            const float from = std::max({0.0f, std::ceil(aMin + y), std::ceil(bMin - y)});
            const float to = std::min({W - 1, std::floor(aMax + y), std::floor(bMax - y)});
            for (float x = from; x <= to; ++x) {
                visit(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
            }
        }
        return;
    }
    // A hexagonal tile turned about its middle reaches past its box by less
    // than a quarter of its side.
    const float mx = tileSize.width / 4;
    const float my = tileSize.height / 4;
    const auto visitInView = [&](size_t i) {
        const Vec2 at = positionAt(coordinateOf(i));
        if (at.x - mx <= view.getMaxX() && at.x + tileSize.width + mx >= view.getMinX() &&
            at.y - my <= view.getMaxY() && at.y + tileSize.height + my >= view.getMinY()) {
            visit(i);
        }
    };
    if (tiles.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return;
    }
    // Staggered along x (axis 0), a row's raised cells come first, so that
    // the lowered ones overlap them as the editor draws them; the even
    // cells (index 1) are the lowered ones.
    const int firstRaised = staggerIndex == 1 ? 1 : 0;
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        const size_t start = row * static_cast<size_t>(width);
        if (staggerAxis != 0) {
            for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
                visitInView(start + x);
            }
            continue;
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t x = static_cast<size_t>(pass == 0 ? firstRaised : 1 - firstRaised);
                 x < static_cast<size_t>(width); x += 2) {
                visitInView(start + x);
            }
        }
    }
}

}  // namespace duroz2d
