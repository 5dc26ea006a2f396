#include "engine/2d/SpriteBatchNode.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return initAndAutorelease(new SpriteBatchNode(),
                              [&](SpriteBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    return initAndAutorelease(new SpriteBatchNode(),
                              [&](SpriteBatchNode* b) { return b->initWithFile(fileImage, capacity); });
}

SpriteBatchNode::~SpriteBatchNode() {
    for (Sprite* sprite : _descendants) {
        sprite->setBatchNode(nullptr);
    }
    DUROZ_SAFE_RELEASE(_textureAtlas);
}

bool SpriteBatchNode::init() {
    if (!Node::init()) {
        return false;
    }
    auto* atlas = new TextureAtlas();
    atlas->initWithTexture(nullptr, DEFAULT_CAPACITY);
    setTextureAtlas(atlas);
    atlas->release();
    setTexture(nullptr);
    return true;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (!texture || !Node::init()) {
        return false;
    }
    TextureAtlas* atlas = TextureAtlas::createWithTexture(texture, capacity > 0 ? capacity : DEFAULT_CAPACITY);
    if (!atlas) {
        return false;
    }
    setTextureAtlas(atlas);
    setTexture(texture);
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache ? cache->addImage(fileImage) : nullptr;
    return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (!textureAtlas || textureAtlas == _textureAtlas) {
        return;
    }
    textureAtlas->retain();
    DUROZ_SAFE_RELEASE(_textureAtlas);
    _textureAtlas = textureAtlas;
    for (Sprite* sprite : _descendants) {
        sprite->setTextureAtlas(_textureAtlas);
    }
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) {
        _textureAtlas->setTexture(texture);
    }
    // Premultiplied textures blend as such; others by their alpha.
    _blendFunc = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, texture));
}

void SpriteBatchNode::increaseAtlasCapacity() {
    if (_textureAtlas) {
        reserveCapacity((_textureAtlas->getCapacity() + 1) * 4 / 3);
    }
}

void SpriteBatchNode::reserveCapacity(ssize_t newCapacity) {
    if (_textureAtlas && newCapacity > _textureAtlas->getCapacity()) {
        _textureAtlas->resizeCapacity(newCapacity);
    }
}

// ---- Children ----

Sprite* SpriteBatchNode::adoptable(Node* child) const {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only sprites can be its children");
        return nullptr;
    }
    if (sprite->getTexture() != getTexture()) {
        log("SpriteBatchNode: a sprite of another texture cannot join it");
        return nullptr;
    }
    if (std::find(_descendants.begin(), _descendants.end(), sprite) != _descendants.end()) {
        log("SpriteBatchNode: the sprite is its child already");
        return nullptr;
    }
    return sprite;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (Sprite* sprite = adoptable(child)) {
        Node::addChild(sprite, zOrder, tag);
        insertQuadFromSprite(sprite, atlasIndexForChild(sprite, zOrder));
    }
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (Sprite* sprite = adoptable(child)) {
        Node::addChild(sprite, zOrder, name);
        insertQuadFromSprite(sprite, atlasIndexForChild(sprite, zOrder));
    }
}

void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite || std::find(_descendants.begin(), _descendants.end(), sprite) != _descendants.end()) {
        return;
    }
    insertQuadFromSprite(sprite, static_cast<ssize_t>(_descendants.size()));
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    if (!sprite || !_textureAtlas) {
        return;
    }
    const ssize_t last = static_cast<ssize_t>(_descendants.size());
    index = std::clamp<ssize_t>(index, 0, last);
    if (std::find(_descendants.begin(), _descendants.end(), sprite) == _descendants.end()) {
        _descendants.insert(_descendants.begin() + index, sprite);
    }
    while (_textureAtlas->getTotalQuads() >= _textureAtlas->getCapacity()) {
        increaseAtlasCapacity();
    }
    sprite->setBatchNode(this);
    _textureAtlas->insertQuad(quadInBatchSpace(sprite), std::min(index, _textureAtlas->getTotalQuads()));
    reindex();
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int tag) {
    if (!child) {
        return nullptr;
    }
    child->setAtlasIndex(z);
    auto place = std::find_if(_descendants.begin(), _descendants.end(),
                              [z](Sprite* s) { return s->getAtlasIndex() >= z; });
    _descendants.insert(place, child);
    child->setBatchNode(this);
    child->setAtlasIndex(z);
    Node::addChild(child, z, tag);
    reorderBatch(false);
    return this;
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    auto place = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (place == _descendants.end()) {
        return;
    }
    const ssize_t index = place - _descendants.begin();
    if (_textureAtlas && index < _textureAtlas->getTotalQuads()) {
        _textureAtlas->removeQuadAtIndex(index);
    }
    _descendants.erase(place);
    sprite->setBatchNode(nullptr);
    reindex();
}

void SpriteBatchNode::forget(Sprite* sprite) { removeSpriteFromAtlas(sprite); }

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(child)) {
        forget(sprite);
    }
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    removeChild(getChildren().at(index), doCleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Sprite* sprite : _descendants) {
        sprite->setBatchNode(nullptr);
    }
    _descendants.clear();
    if (_textureAtlas) {
        _textureAtlas->removeAllQuads();
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

// ---- Atlas indices ----

void SpriteBatchNode::reindex() {
    for (size_t i = 0; i < _descendants.size(); ++i) {
        _descendants[i]->setAtlasIndex(static_cast<ssize_t>(i));
    }
}

ssize_t SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, ssize_t index) {
    if (!parent) {
        return index;
    }
    parent->setAtlasIndex(index);
    return index + 1;
}

ssize_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) { return sprite ? sprite->getAtlasIndex() : 0; }

ssize_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) { return sprite ? sprite->getAtlasIndex() : 0; }

ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    ssize_t index = 0;
    for (Sprite* other : _descendants) {
        if (other != sprite && other->getLocalZOrder() <= z) {
            ++index;
        }
    }
    return index;
}

void SpriteBatchNode::sortAllChildren() {
    Node::sortAllChildren();
    // The atlas follows the drawing order of the children.
    std::vector<Sprite*> ordered;
    for (Node* child : getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && std::find(_descendants.begin(), _descendants.end(), sprite) != _descendants.end()) {
            ordered.push_back(sprite);
        }
    }
    if (ordered.size() == _descendants.size()) {
        _descendants.swap(ordered);
        reindex();
    }
    _reorderChildDirty = false;
}

// ---- Drawing ----

V3F_C4B_T2F_Quad SpriteBatchNode::quadInBatchSpace(Sprite* sprite) {
    if (!sprite->isVisible()) {
        return V3F_C4B_T2F_Quad();
    }
    V3F_C4B_T2F_Quad quad = sprite->getQuad();
    const Mat4& toBatch = sprite->getNodeToParentTransform();
    for (V3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        toBatch.transformPoint(&corner->vertices);
    }
    return quad;
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    draw(renderer, _modelViewTransform, parentFlags);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_textureAtlas) {
        return;
    }
    const ssize_t count = static_cast<ssize_t>(_descendants.size());
    reserveCapacity(count);
    if (_textureAtlas->getTotalQuads() > count) {
        _textureAtlas->removeQuadsAtIndex(count, _textureAtlas->getTotalQuads() - count);
    }
    for (ssize_t i = 0; i < count; ++i) {
        Sprite* sprite = _descendants[static_cast<size_t>(i)];
        _textureAtlas->updateQuad(quadInBatchSpace(sprite), i);
        sprite->setDirty(false);
    }
    if (!renderer || count == 0 || !getTexture() || !getGLProgramState()) {
        return;
    }
    _quadCommand.init(getGlobalZOrder(), getTexture(), getGLProgramState(), _blendFunc, _textureAtlas->getQuads(),
                      count, transform, flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace duroz2d
