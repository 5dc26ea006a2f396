#include "engine/2d/TileMapAtlas.h"

#include <algorithm>

#include "engine/2d/TMXTileGrid.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace duroz2d {

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth,
                                   int tileHeight) {
    return initAndAutorelease(new TileMapAtlas(), [&](TileMapAtlas* atlas) {
        return atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight);
    });
}

bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                    int tileHeight) {
    Image image;
    if (!image.initWithImageFile(mapFile)) {
        log("TileMapAtlas: the map image \"%s\" does not load", mapFile.c_str());
        return false;
    }
    const size_t width = static_cast<size_t>(image.getWidth());
    const size_t height = static_cast<size_t>(image.getHeight());
    if (width * height > kMaxCells) {
        log("TileMapAtlas: a map of %zu x %zu cells is too large", width, height);
        return false;
    }
    const size_t channels = image.hasAlpha() ? 4 : 3;
    const unsigned char* pixels = image.getData();
    std::vector<Color3B> cells(width * height);
    size_t filled = 0;
    for (size_t row = 0; row < height; ++row) {
        for (size_t x = 0; x < width; ++x) {
            // The image's rows come from the top; the map's from the bottom.
            const unsigned char* p = pixels + ((height - 1 - row) * width + x) * channels;
            cells[row * width + x] = Color3B(p[0], p[1], p[2]);
            filled += p[0] != 0 ? 1 : 0;
        }
    }
    if (filled > kMaxQuads) {
        log("TileMapAtlas: a map of %zu tiles is more than its atlas holds", filled);
        return false;
    }
    if (!AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, static_cast<int>(std::max<size_t>(filled, 1)))) {
        return false;
    }
    _mapWidth = static_cast<int>(width);
    _mapHeight = static_cast<int>(height);
    _cells.swap(cells);
    _released = false;
    setContentSize(Size(static_cast<float>(width * tileWidth), static_cast<float>(height * tileHeight)));
    updateAtlasValues();
    return true;
}

V3F_C4B_T2F_Quad TileMapAtlas::quadFor(size_t cell) const {
    V3F_C4B_T2F_Quad quad;
    const Texture2D* texture = getTexture();
    const float textureWidth = texture ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
    const float textureHeight = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.0f;
    const int index = _cells[cell].r;
    const int columns = std::max(_itemsPerRow, 1);
    const float u0 = static_cast<float>(index % columns * _itemWidth) / textureWidth;
    const float v0 = static_cast<float>(index / columns * _itemHeight) / textureHeight;
    const float u1 = u0 + static_cast<float>(_itemWidth) / textureWidth;
    const float v1 = v0 + static_cast<float>(_itemHeight) / textureHeight;
    const float x = static_cast<float>(cell % static_cast<size_t>(_mapWidth) * static_cast<size_t>(_itemWidth));
    const float y = static_cast<float>(cell / static_cast<size_t>(_mapWidth) * static_cast<size_t>(_itemHeight));
    const Color4B color = tileColor(getDisplayedOpacity(), texture);
    quad.bl = {Vec3(x, y, 0), color, Tex2F(u0, v1)};
    quad.br = {Vec3(x + _itemWidth, y, 0), color, Tex2F(u1, v1)};
    quad.tl = {Vec3(x, y + _itemHeight, 0), color, Tex2F(u0, v0)};
    quad.tr = {Vec3(x + _itemWidth, y + _itemHeight, 0), color, Tex2F(u1, v0)};
    return quad;
}

void TileMapAtlas::updateAtlasValues() {
    TextureAtlas* atlas = getTextureAtlas();
    if (!atlas || _released) {
        return;
    }
    std::vector<V3F_C4B_T2F_Quad> quads;
    _atlasIndex.assign(_cells.size(), -1);
    _cellOfQuad.clear();
    for (size_t cell = 0; cell < _cells.size(); ++cell) {
        if (_cells[cell].r != 0) {
            _atlasIndex[cell] = static_cast<int32_t>(quads.size());
            _cellOfQuad.push_back(cell);
            quads.push_back(quadFor(cell));
        }
    }
    atlas->setQuads(quads.data(), static_cast<ptrdiff_t>(quads.size()));
    setQuadsToDraw(static_cast<ssize_t>(quads.size()));
}

bool TileMapAtlas::onMap(const Vec2& position, const char* what) const {
    if (_released) {
        log("TileMapAtlas: %s after releaseMap finds no map", what);
        return false;
    }
    if (position.x < 0 || position.y < 0 || position.x >= _mapWidth || position.y >= _mapHeight) {
        log("TileMapAtlas: %s at (%g, %g) is off the %d x %d map", what, position.x, position.y, _mapWidth,
            _mapHeight);
        return false;
    }
    return true;
}

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    if (!onMap(position, "getTileAt")) {
        return Color3B(0, 0, 0);
    }
    return _cells[static_cast<size_t>(position.y) * _mapWidth + static_cast<size_t>(position.x)];
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    TextureAtlas* atlas = getTextureAtlas();
    if (!atlas || !onMap(position, "setTile")) {
        return;
    }
    const size_t cell = static_cast<size_t>(position.y) * _mapWidth + static_cast<size_t>(position.x);
    _cells[cell] = tile;
    int32_t& index = _atlasIndex[cell];
    if (tile.r != 0 && index >= 0) {
        atlas->updateQuad(quadFor(cell), index);
    } else if (tile.r != 0) {
        if (atlas->getTotalQuads() >= atlas->getCapacity()) {
            atlas->resizeCapacity(atlas->getTotalQuads() + atlas->getTotalQuads() / 3 + 1);
        }
        index = static_cast<int32_t>(atlas->getTotalQuads());
        atlas->updateQuad(quadFor(cell), index);
        _cellOfQuad.push_back(cell);
    } else if (index >= 0) {
        // The last quad fills the emptied place.
        const auto last = static_cast<int32_t>(atlas->getTotalQuads() - 1);
        if (index != last) {
            atlas->updateQuad(atlas->getQuads()[last], index);
            _cellOfQuad[static_cast<size_t>(index)] = _cellOfQuad.back();
            _atlasIndex[_cellOfQuad.back()] = index;
        }
        atlas->removeQuadAtIndex(last);
        _cellOfQuad.pop_back();
        index = -1;
    }
    setQuadsToDraw(atlas->getTotalQuads());
}

void TileMapAtlas::releaseMap() {
    _released = true;
    _cells.clear();
    _cells.shrink_to_fit();
    _atlasIndex.clear();
    _atlasIndex.shrink_to_fit();
    _cellOfQuad.clear();
    _cellOfQuad.shrink_to_fit();
}

void TileMapAtlas::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    TextureAtlas* atlas = getTextureAtlas();
    if (!renderer || !atlas || !getTexture() || !getGLProgramState()) {
        return;
    }
    const auto count = static_cast<size_t>(std::min<ptrdiff_t>(getQuadsToDraw(), atlas->getTotalQuads()));
    addTileQuadCommands(renderer, &_commands, atlas->getQuads(), count, getGlobalZOrder(), getTexture(),
                        getGLProgramState(), getBlendFunc(), transform, flags);
}

}  // namespace duroz2d
