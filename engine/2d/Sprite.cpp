#include "engine/2d/Sprite.h"

#include <utility>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

Sprite* Sprite::create() { return initAndAutorelease(new Sprite()); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return initAndAutorelease(new Sprite(), [texture](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::create(const std::string& filename) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return initAndAutorelease(new Sprite(), [spriteFrame](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

Sprite* Sprite::create(const PolygonInfo& info) {
    return initAndAutorelease(new Sprite(), [&](Sprite* s) { return s->initWithPolygon(info); });
}

Sprite::~Sprite() {
    DUROZ_SAFE_RELEASE(_spriteFrame);
    DUROZ_SAFE_RELEASE(_texture);
}

namespace {

Texture2D* textureOfFile(const std::string& filename) {
    return filename.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(filename);
}

}  // namespace

bool Sprite::initWithFile(const std::string& filename) {
    if (!initWithTexture(textureOfFile(filename))) {
        return false;
    }
    _resourceType = RESOURCE_FILE;
    _resourceName = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = textureOfFile(filename);
    if (!texture || !initWithTexture(texture, rect, false)) {
        return false;
    }
    _resourceType = RESOURCE_FILE;
    _resourceName = filename;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return false;
    }
    if (!initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated())) {
        return false;
    }
    setSpriteFrame(spriteFrame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", spriteFrameName.c_str());
        return false;
    }
    if (!initWithSpriteFrame(frame)) {
        return false;
    }
    _resourceType = RESOURCE_SPRITE_FRAME_NAME;
    _resourceName = spriteFrameName;
    return true;
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    Texture2D* texture = textureOfFile(info.getFilename());
    if (!texture || !initWithTexture(texture, info.getRect(), false)) {
        return false;
    }
    setPolygonInfo(info);
    return true;
}

// A sprite without a texture is made, and draws nothing until it has one.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) {
        return false;
    }
    _flippedX = _flippedY = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _quad = V3F_C4B_T2F_Quad();
    for (V3F_C4B_T2F* corner : {&_quad.tl, &_quad.bl, &_quad.tr, &_quad.br}) {
        corner->colors = Color4B::WHITE;
    }
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        DUROZ_SAFE_RETAIN(texture);
        DUROZ_SAFE_RELEASE(_texture);
        _texture = texture;
    }
    const bool separateAlpha = texture && texture->getAlphaTexture();
    const char* program = separateAlpha ? GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP
                                        : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(program, texture));
    updateBlendFunc();
}

void Sprite::updateBlendFunc() {
    // Premultiplied textures are blended as such and their vertex colours
    // premultiplied to match; others blend by their alpha.
    if (!_texture || !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    }
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = textureOfFile(filename);
    if (!texture) {
        return;
    }
    setTexture(texture);
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    _resourceType = RESOURCE_FILE;
    _resourceName = filename;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        log("Sprite: no animation named \"%s\"", animationName.c_str());
        return;
    }
    const Vector<AnimationFrame*>& frames = animation->getFrames();
    if (frameIndex < 0 || frameIndex >= frames.size()) {
        log("Sprite: animation \"%s\" has no frame %ld", animationName.c_str(), static_cast<long>(frameIndex));
        return;
    }
    setSpriteFrame(frames.at(frameIndex)->getSpriteFrame());
}

void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    _batchNode = batchNode;
    if (!batchNode) {
        _textureAtlas = nullptr;
        _atlasIndex = INDEX_NOT_INITIALIZED;
    } else {
        _textureAtlas = batchNode->getTextureAtlas();
    }
    _dirty = true;
}

void Sprite::setCenterRect(const Rect& rect) {
    const Size& size = _rect.size;
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    _centerRectNormalized = Rect(rect.origin.x / size.width, rect.origin.y / size.height, rect.size.width / size.width,
                                 rect.size.height / size.height);
}

Rect Sprite::getCenterRect() const {
    const Size& size = _rect.size;
    return Rect(_centerRectNormalized.origin.x * size.width, _centerRectNormalized.origin.y * size.height,
                _centerRectNormalized.size.width * size.width, _centerRectNormalized.size.height * size.height);
}

void Sprite::setVertexRect(const Rect& rect) {
    _rect = rect;
    updateVertices();
    _dirty = true;
}

void Sprite::setSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return;
    }
    if (spriteFrame != _spriteFrame) {
        spriteFrame->retain();
        DUROZ_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = spriteFrame;
    }
    _unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    Texture2D* texture = spriteFrame->getTexture();
    if (texture != _texture) {
        setTexture(texture);
    }
    setTextureRect(spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOriginalSize());
    if (spriteFrame->hasPolygonInfo()) {
        setPolygonInfo(spriteFrame->getPolygonInfo());
    }
    if (spriteFrame->hasAnchorPoint()) {
        setAnchorPoint(spriteFrame->getAnchorPoint());
    }
    updateColor();
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", spriteFrameName.c_str());
        return;
    }
    setSpriteFrame(frame);
    _resourceType = RESOURCE_SPRITE_FRAME_NAME;
    _resourceName = spriteFrameName;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getRect().equals(_rect) && frame->holdsTexture(_texture) &&
           frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

void Sprite::setPolygonInfo(const PolygonInfo& info) {
    _polyInfo = info;
    updateMesh();
}

void Sprite::updateMesh() {
    const PolygonInfo::Triangles& mesh = _polyInfo.getTriangles();
    _meshVerts.assign(mesh.verts, mesh.verts + (mesh.verts ? mesh.vertCount : 0));
    const Size& size = getContentSize();
    const Color4B color = _quad.tl.colors;
    for (V3F_C4B_T2F& vertex : _meshVerts) {
        if (_flippedX) {
            vertex.vertices.x = size.width - vertex.vertices.x;
        }
        if (_flippedY) {
            vertex.vertices.y = size.height - vertex.vertices.y;
        }
        vertex.colors = color;
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// A new rectangle is drawn as a quad: a mesh belongs to the frame it came with.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _polyInfo = PolygonInfo();
    _meshVerts.clear();
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateVertices();
    updateTextureCoords();
}

void Sprite::setFlippedX(bool flippedX) {
    if (_flippedX != flippedX) {
        _flippedX = flippedX;
        updateVertices();
        updateTextureCoords();
        updateMesh();
    }
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY != flippedY) {
        _flippedY = flippedY;
        updateVertices();
        updateTextureCoords();
        updateMesh();
    }
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB != modify) {
        _opacityModifyRGB = modify;
        updateColor();
    }
}

void Sprite::updateVertices() {
    const Size& size = getContentSize();
    // A trimmed rectangle sits in its untrimmed size where the frame's
    // offset puts its centre, the offset mirrored by the flips.
    const float offsetX = _flippedX ? -_unflippedOffsetPositionFromCenter.x : _unflippedOffsetPositionFromCenter.x;
    const float offsetY = _flippedY ? -_unflippedOffsetPositionFromCenter.y : _unflippedOffsetPositionFromCenter.y;
    _offsetPosition = Vec2((size.width - _rect.size.width) / 2 + offsetX, (size.height - _rect.size.height) / 2 + offsetY);
    setQuadVertices(_offsetPosition.x, _offsetPosition.y, _offsetPosition.x + _rect.size.width,
                    _offsetPosition.y + _rect.size.height);
}

void Sprite::setQuadVertices(float x1, float y1, float x2, float y2) {
    _quad.bl.vertices = Vec3(x1, y1, 0);
    _quad.br.vertices = Vec3(x2, y1, 0);
    _quad.tl.vertices = Vec3(x1, y2, 0);
    _quad.tr.vertices = Vec3(x2, y2, 0);
}

void Sprite::updateTextureCoords() {
    if (!_texture) {
        return;
    }
    // Points to texture coordinates; image rows are uploaded top first, so
    // the top of the rectangle has the lower v.
    const Size pixels(static_cast<float>(_texture->getPixelsWide()), static_cast<float>(_texture->getPixelsHigh()));
    const Size points = _texture->getContentSize();
    const float scaleX = points.width > 0 ? pixels.width / points.width : 1.0f;
    const float scaleY = points.height > 0 ? pixels.height / points.height : 1.0f;
    const float atlasWidth = pixels.width > 0 ? pixels.width : 1.0f;
    const float atlasHeight = pixels.height > 0 ? pixels.height : 1.0f;
    const float x = _rect.origin.x * scaleX;
    const float y = _rect.origin.y * scaleY;
    const float width = _rect.size.width * scaleX;
    const float height = _rect.size.height * scaleY;
    // A rotated rectangle lies a quarter turned: its width runs down the
    // texture and its flips swap the other pair of sides.
    const float spanX = _rectRotated ? height : width;
    const float spanY = _rectRotated ? width : height;
    float left = x / atlasWidth;
    float right = (x + spanX) / atlasWidth;
    float top = y / atlasHeight;
    float bottom = (y + spanY) / atlasHeight;
    if (_rectRotated ? _flippedY : _flippedX) {
        std::swap(left, right);
    }
    if (_rectRotated ? _flippedX : _flippedY) {
        std::swap(top, bottom);
    }
    if (_rectRotated) {
        _quad.bl.texCoords = Tex2F(left, top);
        _quad.br.texCoords = Tex2F(left, bottom);
        _quad.tl.texCoords = Tex2F(right, top);
        _quad.tr.texCoords = Tex2F(right, bottom);
    } else {
        _quad.bl.texCoords = Tex2F(left, bottom);
        _quad.br.texCoords = Tex2F(right, bottom);
        _quad.tl.texCoords = Tex2F(left, top);
        _quad.tr.texCoords = Tex2F(right, top);
    }
}

void Sprite::updateColor() {
    const Color3B& color = getDisplayedColor();
    const GLubyte opacity = getDisplayedOpacity();
    Color4B color4(color.r, color.g, color.b, opacity);
    if (_opacityModifyRGB) {
        color4.r = static_cast<GLubyte>(color.r * opacity / 255);
        color4.g = static_cast<GLubyte>(color.g * opacity / 255);
        color4.b = static_cast<GLubyte>(color.b * opacity / 255);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color4;
    for (V3F_C4B_T2F& vertex : _meshVerts) {
        vertex.colors = color4;
    }
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_batchNode) {
        return;  // its batch node draws it
    }
    if (!renderer || !_texture || !getGLProgramState() || !renderer->checkVisibility(transform, getContentSize())) {
        return;
    }
    if (hasMesh()) {
        PolygonInfo::Triangles mesh = _polyInfo.getTriangles();
        mesh.verts = _meshVerts.data();
        _trianglesCommand.init(getGlobalZOrder(), _texture->getName(), getGLProgramState(), _blendFunc, mesh,
                               transform, flags);
        renderer->addCommand(&_trianglesCommand);
        return;
    }
    _quadCommand.init(getGlobalZOrder(), _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1, transform,
                      flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace duroz2d
