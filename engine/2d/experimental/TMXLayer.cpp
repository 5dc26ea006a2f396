#include "engine/2d/experimental/TMXLayer.h"

#include <cmath>

#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {
namespace experimental {

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return initAndAutorelease(new TMXLayer(), [&](TMXLayer* layer) {
        return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo);
    });
}

TMXLayer::~TMXLayer() { DUROZ_SAFE_RELEASE(_texture); }

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    Texture2D* texture = loadTilesetTexture(tilesetInfo, layerInfo ? layerInfo->_name : std::string());
    if (!texture || !Node::init() || !takeLayer(tilesetInfo, layerInfo, mapInfo)) {
        return false;
    }
    texture->retain();
    DUROZ_SAFE_RELEASE(_texture);
    _texture = texture;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, texture));
    _quadsDirty = true;
    return true;
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    const size_t before = _tileSprites.size();
    Sprite* sprite = tileSprite(tileCoordinate, _texture);
    if (_tileSprites.size() != before) {
        _quadsDirty = true;
    }
    return sprite;
}

void TMXLayer::setupTileSprite(Sprite* sprite, const Vec2& position, uint32_t gid) {
    if (!sprite || !_tileSet) {
        return;
    }
    placeTileSprite(sprite, position, gid);
}

void TMXLayer::setTileGID(int gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<TMXTileFlags_>(0));
}

void TMXLayer::setTileGID(int gid, const Vec2& tileCoordinate, TMXTileFlags_ flags) {
    const uint32_t gidAndFlags = static_cast<uint32_t>(gid) | static_cast<uint32_t>(flags);
    if (!acceptsGID(tileCoordinate, gidAndFlags)) {
        return;
    }
    const size_t index = _grid.indexOf(tileCoordinate);
    _grid.tiles[index] = gidAndFlags;
    followTileSprite(index, tileCoordinate, gidAndFlags);
    _quadsDirty = true;
}

void TMXLayer::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) {
        return;
    }
    forgetTileSprite(child);
    _quadsDirty = true;
    Node::removeChild(child, cleanup);
}

void TMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    _tileSprites.clear();
    _quadsDirty = true;
    Node::removeAllChildrenWithCleanup(cleanup);
}

std::array<int, 4> TMXLayer::viewCells(const Mat4& transform) const {
    const Rect view = visibleRectInNode(transform);
    const float w = _grid.mapTileSize.width > 0 ? _grid.mapTileSize.width : 1;
    const float h = _grid.mapTileSize.height > 0 ? _grid.mapTileSize.height : 1;
    const auto cell = [](float v) {
        return static_cast<int>(std::max(-1e8f, std::min(1e8f, std::floor(v))));
    };
    return {{cell(view.getMinX() / w) - 1, cell(view.getMinY() / h) - 1, cell(view.getMaxX() / w) + 1,
             cell(view.getMaxY() / h) + 1}};
}

void TMXLayer::buildQuads(const std::array<int, 4>& cells) {
    const float w = _grid.mapTileSize.width;
    const float h = _grid.mapTileSize.height;
    const Rect view(cells[0] * w, cells[1] * h, (cells[2] - cells[0] + 1) * w, (cells[3] - cells[1] + 1) * h);
    const Size tile = _tileSet ? _tileSet->_tileSize : _grid.mapTileSize;
    const float side = std::max(tile.width, tile.height);
    const Size textureSize = _texture ? _texture->getContentSizeInPixels() : Size();
    const Color4B color = tileColor(getDisplayedOpacity(), _texture);
    _quads.clear();
    V3F_C4B_T2F_Quad quad;
    _grid.forEachCellIn(view, Size(side, side), [&](size_t index) {
        if (_tileSprites.count(index) == 0 &&
            _grid.tileQuad(_grid.tiles[index], index, _tileSet, textureSize, color, &quad)) {
            _quads.push_back(quad);
        }
    });
    _builtCells = cells;
    _quadsDirty = false;
    ++_quadBuilds;
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_texture || !getGLProgramState()) {
        return;
    }
    const std::array<int, 4> cells = viewCells(transform);
    if (_quadsDirty || cells != _builtCells) {
        buildQuads(cells);
    }
    const BlendFunc blend =
        _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    addTileQuadCommands(renderer, &_commands, _quads.data(), _quads.size(), getGlobalZOrder(), _texture,
                        getGLProgramState(), blend, transform, flags);
}

}  // namespace experimental
}  // namespace duroz2d
