#include "nodes/VekSpriteBatchNode.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/VekSprite.h"

namespace duroz2d {
namespace brinmar {

namespace {

bool sameTexture(Texture2D* a, Texture2D* b) {
    return a && b && (a == b || (a->getName() != 0 && a->getName() == b->getName()));
}

}  // namespace

VekSpriteBatchNode* VekSpriteBatchNode::create(const char* file, int capacity) {
    return initAndAutorelease(new VekSpriteBatchNode(),
                              [&](VekSpriteBatchNode* b) { return b->initWithFile(file, capacity); });
}

VekSpriteBatchNode* VekSpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return initAndAutorelease(new VekSpriteBatchNode(),
                              [&](VekSpriteBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

VekSpriteBatchNode* VekSpriteBatchNode::createWithScale9(const char* name, uint8_t inset) {
    return initAndAutorelease(new VekSpriteBatchNode(),
                              [&](VekSpriteBatchNode* b) { return b->initWithScale9(name, inset); });
}

VekSpriteBatchNode::~VekSpriteBatchNode() {
    if (_reuseSprite) {
        _reuseSprite->setBatchNode(nullptr);
        _reuseSprite->release();
    }
}

bool VekSpriteBatchNode::initWithFile(const char* file, int capacity) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache && file ? cache->addImage(file) : nullptr;
    return initWithTexture(texture, capacity);
}

bool VekSpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!SpriteBatchNode::initWithTexture(texture, capacity)) {
        return false;
    }
    initHSL(true);
    refreshHSL();
    return true;
}

// ---- Tile mode ----

void VekSpriteBatchNode::setTileMode(bool useMap) {
    removeAllChildrenWithCleanup(true);
    _tileMode = true;
    if (!_reuseSprite) {
        _reuseSprite = new VekSprite();
        _reuseSprite->initWithTexture(getTexture(), Rect::ZERO, false);
    }
    const auto capacity = static_cast<uint16_t>(
        std::min<ptrdiff_t>(getTextureAtlas() ? getTextureAtlas()->getCapacity() : DEFAULT_CAPACITY,
                            VekBatchTile::kMaxTiles));
    if (useMap) {
        _tiles = std::make_unique<MapBatchTile>(capacity);
    } else {
        _tiles = std::make_unique<ArrayBatchTile>(capacity);
    }
}

VekSprite* VekSpriteBatchNode::getReuseSpriteByFrame(SpriteFrame* frame) {
    if (!_reuseSprite || !frame) {
        return nullptr;
    }
    _reuseSprite->setBatchNode(nullptr);
    _reuseSprite->setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    return _reuseSprite;
}

void VekSpriteBatchNode::addChild(Node* child) { addChild(child, 0, getTag()); }

void VekSpriteBatchNode::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, getTag()); }

void VekSpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        return;
    }
    if (!_tileMode) {
        SpriteBatchNode::addChild(child, localZOrder, tag);
        return;
    }
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sameTexture(sprite->getTexture(), getTexture())) {
        stampTile(sprite, tag);
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void VekSpriteBatchNode::stampTile(Sprite* sprite, int tag) {
    TextureAtlas* atlas = getTextureAtlas();
    const auto tag16 = static_cast<int16_t>(static_cast<uint16_t>(tag));
    if (!atlas || !_tiles) {
        return;
    }
    if (!_tiles->servesTag(tag16)) {
        log("VekSpriteBatchNode: the tile tag %d is outside 0 .. %d", tag, _tiles->getCapacity() - 1);
        return;
    }
    sprite->setBatchNode(this);
    int16_t slot = _tiles->getTileIndex(tag16);
    if (slot == -1) {
        if (atlas->getCapacity() == atlas->getTotalQuads()) {
            increaseAtlasCapacity();
        }
        slot = _tiles->pushTile(tag16);
        if (slot == -1) {
            log("VekSpriteBatchNode: no room for a tile beyond %d", VekBatchTile::kMaxTiles);
            return;
        }
        atlas->insertQuad(sprite->getQuad(), slot);
    }
    sprite->setAtlasIndex(slot);
    sprite->setDirty(true);
    // The tile's quad as the batch node draws it: the sprite's own transform
    // (it is not a child, so its parent is this node) applied.
    V3F_C4B_T2F_Quad quad = sprite->getQuad();
    if (!sprite->isVisible()) {
        quad = V3F_C4B_T2F_Quad();
    } else {
        const Mat4& toBatch = sprite->getNodeToParentTransform();
        for (V3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            toBatch.transformPoint(&corner->vertices);
        }
    }
    atlas->updateQuad(quad, slot);
    sprite->setDirty(false);
}

void VekSpriteBatchNode::removeTile(int16_t tag) {
    TextureAtlas* atlas = getTextureAtlas();
    if (!_tileMode || !_tiles || !atlas) {
        return;
    }
    const int16_t slot = _tiles->eraseTile(tag);
    if (slot == -1) {
        return;
    }
    const ptrdiff_t last = atlas->getTotalQuads() - 1;
    if (slot < last) {
        atlas->updateQuad(atlas->getQuads()[last], slot);
    }
    atlas->removeQuadAtIndex(last);
}

void VekSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!_tileMode) {
        SpriteBatchNode::removeAllChildrenWithCleanup(cleanup);
        return;
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    if (TextureAtlas* atlas = getTextureAtlas()) {
        atlas->removeAllQuads();
    }
    if (_tiles) {
        _tiles->clearTiles();
    }
}

// ---- Nine-slice mode ----

bool VekSpriteBatchNode::initWithScale9(const char* name, uint8_t inset) {
    const std::string path = name ? name : "";
    const size_t slash = path.rfind('/');
    SpriteFrame* frame =
        SpriteFrameCache::getInstance()->getSpriteFrameByName(slash == std::string::npos ? path : path.substr(slash + 1));
    Texture2D* texture = nullptr;
    Rect rect;
    bool rotated = false;
    if (frame) {
        texture = frame->getTexture();
        rect = frame->getRect();
        rotated = frame->isRotated();
    } else {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        texture = cache ? cache->addImage(path) : nullptr;
        if (texture) {
            rect = Rect(Vec2::ZERO, texture->getContentSize());
        }
    }
    if (!initWithTexture(texture, 9)) {
        return false;
    }
    _scale9Mode = true;
    _scale9Inset = inset;
    const float spanX = rotated ? rect.size.height : rect.size.width;
    const float spanY = rotated ? rect.size.width : rect.size.height;
    const unsigned x0 = static_cast<unsigned>(rect.origin.x);
    const unsigned x3 = static_cast<unsigned>(rect.origin.x + spanX);
    const unsigned y0 = static_cast<unsigned>(rect.origin.y);
    const unsigned y3 = static_cast<unsigned>(rect.origin.y + spanY);
    const float xs[4] = {float(x0), float(x0 + inset), float(x3 - inset), float(x3)};
    const float ys[4] = {float(y0), float(y0 + inset), float(y3 - inset), float(y3)};
    for (int b = 0; b < 9; ++b) {
        const int c = b % 3;
        const int r = b / 3;
        const Rect piece = rotated ? Rect(xs[2 - r], ys[c], ys[c + 1] - ys[c], xs[3 - r] - xs[2 - r])
                                   : Rect(xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]);
        auto* sprite = new Sprite();
        if (sprite->initWithTexture(texture, piece, rotated)) {
            sprite->setAnchorPoint(Vec2(c / 2.0f, 1 - r / 2.0f));
            addChild(sprite, 0, b);
        }
        sprite->release();
    }
    _scale9Size = frame ? rect.size : texture->getContentSize();
    setContentSize(_scale9Size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void VekSpriteBatchNode::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (!_scale9Mode) {
        return;
    }
    const float d = 2.0f * _scale9Inset;
    const float scaleX = _scale9Size.width - d != 0 ? (size.width - d) / (_scale9Size.width - d) : 1.0f;
    const float scaleY = _scale9Size.height - d != 0 ? (size.height - d) / (_scale9Size.height - d) : 1.0f;
    const Vector<Node*>& pieces = getChildren();
    for (ssize_t i = 0; i < pieces.size() && i < 9; ++i) {
        Node* piece = pieces.at(i);
        const Vec2& anchor = piece->getAnchorPoint();
        if (anchor.x == 0.5f) {
            piece->setScaleX(scaleX);
        }
        if (anchor.y == 0.5f) {
            piece->setScaleY(scaleY);
        }
        piece->setPosition(size.width * anchor.x, size.height * anchor.y);
    }
}

// ---- Drawing and HSL ----

// The program follows the texture: its alpha texture, the HSL shaders.
void VekSpriteBatchNode::setTexture(Texture2D* texture) {
    SpriteBatchNode::setTexture(texture);
    refreshHSL();
}

void VekSpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_tileMode) {
        applyHSLUniforms(getGLProgramState());
        SpriteBatchNode::draw(renderer, transform, flags);
        return;
    }
    TextureAtlas* atlas = getTextureAtlas();
    if (!renderer || !atlas || atlas->getTotalQuads() == 0) {
        return;
    }
    _drawCommand.init(getGlobalZOrder(), transform, flags);
    _drawCommand.func = [this, transform]() { onDraw(transform); };
    renderer->addCommand(&_drawCommand);
}

void VekSpriteBatchNode::onDraw(const Mat4& transform) {
    GLProgramState* state = getGLProgramState();
    TextureAtlas* atlas = getTextureAtlas();
    Texture2D* texture = getTexture();
    if (!state || !atlas || !texture) {
        return;
    }
    applyHSLUniforms(state);
    GL::bindTexture2D(texture->getName());
    if (Texture2D* alpha = texture->getAlphaTexture()) {
        GL::bindTexture2DN(1, alpha->getName());
    }
    const BlendFunc& blend = getBlendFunc();
    GL::blendFunc(blend.src, blend.dst);
    state->apply(transform);
    atlas->drawQuads();
}

void VekSpriteBatchNode::refreshHSL() {
    VekHSLNode::refreshHSL();
    Texture2D* texture = getTexture();
    if (!_hslEnabled) {
        if (GLProgramState* state =
                GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture)) {
            setGLProgramState(state);
        }
        return;
    }
    const char* fragment = texture && texture->getAlphaTexture() ? "shaders/hsl_alpha.fsh" : "shaders/hsl.fsh";
    GLProgramState* shared = GLProgramState::getOrCreateWithShaders("shaders/extshader_old.vsh", fragment, "");
    if (GLProgramState* state = hslProgramStateFor(getGLProgramState(), shared, texture)) {
        setGLProgramState(state);
    }
}

}  // namespace brinmar
}  // namespace duroz2d
