#pragma once
#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Texture2D;

// A rectangle of a texture drawn as one quad. The rectangle is in the
// texture's points; a rotated rectangle lies in the texture turned a
// quarter clockwise, as sprite sheets pack frames. Flips swap the texture
// coordinates, so the quad itself stays where it is. Drawn through a quad
// command, so that sprites of one texture, program and blend function share
// a draw call.
class Sprite : public Node, public TextureProtocol {
public:
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    // The whole texture; false for a null texture.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    // Retained. Chooses the program for the texture (with its alpha texture
    // when it has one) and the blend function for its alpha.
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }

    virtual void setTextureRect(const Rect& rect);
    // The untrimmed size is the content size; the rectangle is centred in it.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // Premultiplies the vertex colours by the opacity, for textures whose
    // colours are premultiplied.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    ~Sprite() override;

protected:
    Sprite() = default;

    void updateColor() override;
    void updateBlendFunc();
    void updateVertices();
    void updateTextureCoords();

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = true;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(Sprite);

}  // namespace duroz2d
