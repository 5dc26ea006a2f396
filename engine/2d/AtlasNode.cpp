#include "engine/2d/AtlasNode.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

AtlasNode* AtlasNode::create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    return initAndAutorelease(new AtlasNode(), [&](AtlasNode* node) {
        return node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender);
    });
}

AtlasNode::~AtlasNode() { DUROZ_SAFE_RELEASE(_textureAtlas); }

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache ? cache->addImage(tile) : nullptr;
    if (!texture) {
        log("AtlasNode: the tile image \"%s\" does not load", tile.c_str());
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    if (!texture || tileWidth <= 0 || tileHeight <= 0 || !Node::init()) {
        return false;
    }
    TextureAtlas* atlas = TextureAtlas::createWithTexture(texture, std::max(itemsToRender, 1));
    if (!atlas) {
        return false;
    }
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    setTextureAtlas(atlas);
    setTexture(texture);
    _itemsPerRow = texture->getPixelsWide() / tileWidth;
    _itemsPerColumn = texture->getPixelsHigh() / tileHeight;
    _quadsToDraw = std::max(itemsToRender, 0);
    return true;
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (!textureAtlas || textureAtlas == _textureAtlas) {
        return;
    }
    textureAtlas->retain();
    DUROZ_SAFE_RELEASE(_textureAtlas);
    _textureAtlas = textureAtlas;
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) {
        _textureAtlas->setTexture(texture);
    }
    _blendFunc = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, texture));
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const ptrdiff_t count = _textureAtlas ? std::min<ptrdiff_t>(_quadsToDraw, _textureAtlas->getTotalQuads()) : 0;
    if (!renderer || count <= 0 || !getTexture() || !getGLProgramState()) {
        return;
    }
    _quadCommand.init(getGlobalZOrder(), getTexture(), getGLProgramState(), _blendFunc, _textureAtlas->getQuads(),
                      std::min(count, QuadCommand::MAX_QUADS), transform, flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace duroz2d
