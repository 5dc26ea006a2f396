#include "engine/2d/SpriteFrame.h"

#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

// Made, initialised and autoreleased, or null when the init refuses.
template <class Init>
SpriteFrame* made(Init init) {
    auto* frame = new SpriteFrame();
    if (!init(frame)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return made([&](SpriteFrame* f) { return f->initWithTextureFilename(filename, rect); });
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return made([&](SpriteFrame* f) { return f->initWithTextureFilename(filename, rect, rotated, offset, originalSize); });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return made([&](SpriteFrame* f) { return f->initWithTexture(texture, rect); });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return made([&](SpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() { DUROZ_SAFE_RELEASE(_texture); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _textureFilename.clear();
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    return initWithTextureFilename(filename, rect, false, Vec2::ZERO, rect.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    setTexture(nullptr);
    _textureFilename = filename;
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

void SpriteFrame::setGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    _hasCenterRect = false;
    _centerRect = Rect::ZERO;
}

void SpriteFrame::setAnchorPoint(const Vec2& anchorPoint) {
    _anchorPoint = anchorPoint;
    _hasAnchorPoint = true;
}

void SpriteFrame::setCenterRectInPixels(const Rect& centerRect) {
    _centerRect = centerRect;
    _hasCenterRect = true;
}

Texture2D* SpriteFrame::getTexture() {
    if (!_texture && !_textureFilename.empty()) {
        // Kept on failure too: asking again tries the file again.
        setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    DUROZ_SAFE_RETAIN(texture);
    DUROZ_SAFE_RELEASE(_texture);
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    copy->setTexture(_texture);
    copy->_textureFilename = _textureFilename;
    copy->setGeometry(_rect, _rotated, _offset, _originalSize);
    copy->_anchorPoint = _anchorPoint;
    copy->_hasAnchorPoint = _hasAnchorPoint;
    copy->_centerRect = _centerRect;
    copy->_hasCenterRect = _hasCenterRect;
    copy->_polygonInfo = _polygonInfo;
    copy->autorelease();
    return copy;
}

}  // namespace duroz2d
