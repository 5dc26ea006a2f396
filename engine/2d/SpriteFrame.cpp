#include "engine/2d/SpriteFrame.h"

#include "engine/2d/Director.h"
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

float scale() { return Director::getInstance()->getContentScaleFactor(); }

Rect scaled(const Rect& rect, float factor) {
    return Rect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

Size scaled(const Size& size, float factor) { return Size(size.width * factor, size.height * factor); }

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
    setRect(rect);
    _rotated = rotated;
    setOffset(offset);
    setOriginalSize(originalSize);
    _hasCenterRect = false;
    _centerRect = Rect::ZERO;
}

void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = scaled(rect, scale());
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = scaled(rectInPixels, 1.0f / scale());
}

void SpriteFrame::setOffset(const Vec2& offset) {
    _offset = offset;
    _offsetInPixels = offset * scale();
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels * (1.0f / scale());
}

void SpriteFrame::setOriginalSize(const Size& originalSize) {
    _originalSize = originalSize;
    _originalSizeInPixels = scaled(originalSize, scale());
}

void SpriteFrame::setOriginalSizeInPixels(const Size& sizeInPixels) {
    _originalSizeInPixels = sizeInPixels;
    _originalSize = scaled(sizeInPixels, 1.0f / scale());
}

void SpriteFrame::setAnchorPoint(const Vec2& anchorPoint) {
    _anchorPoint = anchorPoint;
    _hasAnchorPoint = true;
}

void SpriteFrame::setCenterRectInPixels(const Rect& centerRect) {
    _centerRect = scaled(centerRect, 1.0f / scale());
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
    copy->_rect = _rect;
    copy->_rectInPixels = _rectInPixels;
    copy->_rotated = _rotated;
    copy->_offset = _offset;
    copy->_offsetInPixels = _offsetInPixels;
    copy->_originalSize = _originalSize;
    copy->_originalSizeInPixels = _originalSizeInPixels;
    copy->_anchorPoint = _anchorPoint;
    copy->_hasAnchorPoint = _hasAnchorPoint;
    copy->_centerRect = _centerRect;
    copy->_hasCenterRect = _hasCenterRect;
    copy->_polygonInfo = _polygonInfo;
    copy->autorelease();
    return copy;
}

}  // namespace duroz2d
