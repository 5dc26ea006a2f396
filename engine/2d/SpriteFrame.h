#pragma once
#include <string>

#include "engine/2d/AutoPolygon.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class Texture2D;

// A rectangle of a texture that a sprite shows: where it lies in the
// texture, whether it is stored turned a quarter clockwise, how far its
// centre lies from the centre of the untrimmed picture, and that picture's
// size. Each comes in points and in pixels, which differ by the director's
// content scale factor at the time the value is set.
//
// The texture is retained; a frame made from a file name loads its texture
// through the director's texture cache when it is first asked for.
class SpriteFrame : public Ref, public Clonable {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame();
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);

    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }

    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset);
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels);

    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& originalSize);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& sizeInPixels);

    // Unset (hasAnchorPoint false) until set: a sprite then keeps its own.
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint);
    bool hasAnchorPoint() const { return _hasAnchorPoint; }

    // The stretchable middle of a nine-slice frame, in points; zero until set.
    const Rect& getCenterRect() const { return _centerRect; }
    void setCenterRectInPixels(const Rect& centerRect);
    bool hasCenterRect() const { return _hasCenterRect; }

    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }
    // Whether the frame holds this texture now; unlike getTexture it loads none.
    bool holdsTexture(const Texture2D* texture) const { return _texture == texture; }

    const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }
    void setPolygonInfo(const PolygonInfo& polygonInfo) { _polygonInfo = polygonInfo; }
    bool hasPolygonInfo() const { return _polygonInfo.getTrianglesCount() > 0; }

    // A new autoreleased frame with the same texture and geometry.
    SpriteFrame* clone() const override;

private:
    void setGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
    Vec2 _anchorPoint;
    bool _hasAnchorPoint = false;
    Rect _centerRect;
    bool _hasCenterRect = false;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
    PolygonInfo _polygonInfo;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::SpriteFrame);
