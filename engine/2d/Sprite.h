#pragma once
#include <string>
#include <vector>

#include "engine/2d/AutoPolygon.h"
#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A rectangle of a texture drawn as one quad, or a sprite frame's mesh. The rectangle is in the
// texture's points; a rotated rectangle lies in the texture turned a
// quarter clockwise, as sprite sheets pack frames. Flips swap the texture
// coordinates, so the quad itself stays where it is; a mesh is mirrored
// instead. Drawn through a quad (or triangles) command, so that sprites of
// one texture, program and blend function share a draw call.
class Sprite : public Node, public TextureProtocol {
public:
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // The image through the director's texture cache; null when it does not load.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    // A frame of the sprite frame cache; null (logged) for a name it lacks.
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Sprite* create(const PolygonInfo& info);

    bool init() override;
    // The whole texture; false for a null texture.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    // The mesh's texture through the cache, the mesh drawn as it is.
    virtual bool initWithPolygon(const PolygonInfo& info);

    // Retained. Chooses the program for the texture (with its alpha texture
    // when it has one) and the blend function for its alpha.
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }
    // The image through the director's texture cache.
    virtual void setTexture(const std::string& filename);

    // Takes the frame's texture, rectangle, rotation, offset and untrimmed
    // size, its mesh when it has one and its anchor point when it sets one.
    // Retained; null is ignored.
    virtual void setSpriteFrame(SpriteFrame* spriteFrame);
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    // Whether the sprite shows the frame's rectangle of the frame's texture.
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;

    // A mesh in place of the quad; an empty one goes back to the quad.
    void setPolygonInfo(const PolygonInfo& info);
    const PolygonInfo& getPolygonInfo() const { return _polyInfo; }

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

    // The frame at the index of the animation cache's animation; a missing
    // animation or an index past its frames is logged and changes nothing.
    void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    // What the sprite was made from: a file, a sprite frame's name, or
    // neither (RESOURCE_NONE, with an empty name).
    enum ResourceType { RESOURCE_NONE = 0, RESOURCE_FILE = 1, RESOURCE_SPRITE_FRAME_NAME = 2 };
    int getResourceType() const { return _resourceType; }
    const std::string& getResourceName() const { return _resourceName; }

    // A sprite of a batch node is drawn by it, through the batch node's
    // atlas, at its atlas index; setBatchNode(nullptr) draws it by itself again.
    virtual void setBatchNode(SpriteBatchNode* batchNode);
    SpriteBatchNode* getBatchNode() const { return _batchNode; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setAtlasIndex(ssize_t atlasIndex) { _atlasIndex = atlasIndex; }
    ssize_t getAtlasIndex() const { return _atlasIndex; }
    // Whether the quad changed since its batch node last copied it.
    virtual void setDirty(bool dirty) { _dirty = dirty; }
    bool isDirty() const { return _dirty; }

    // The part that stretches when the sprite is scaled nine-patch style, in
    // points of the texture rectangle, or normalized to it.
    void setCenterRect(const Rect& rect);
    Rect getCenterRect() const;
    void setCenterRectNormalized(const Rect& rect) { _centerRectNormalized = rect; }
    const Rect& getCenterRectNormalized() const { return _centerRectNormalized; }
    void setStrechEnabled(bool enabled) { _stretchEnabled = enabled; }
    bool isStrechEnabled() const { return _stretchEnabled; }
    // The rectangle of the vertices, in points; the texture coordinates stay.
    void setVertexRect(const Rect& rect);

    static constexpr ssize_t INDEX_NOT_INITIALIZED = -1;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    Sprite() = default;
    ~Sprite() override;

protected:

    void updateColor() override;
    void updateBlendFunc();
    void updateVertices();
    // The quad's corners over the rectangle from (x1, y1) to (x2, y2).
    void setQuadVertices(float x1, float y1, float x2, float y2);
    void updateTextureCoords();
    // The mesh's vertices, mirrored by the flips, with the sprite's colour.
    void updateMesh();
    bool hasMesh() const { return _polyInfo.getTrianglesCount() > 0; }

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    // The frame's offset of the rectangle's centre from the untrimmed centre.
    Vec2 _unflippedOffsetPositionFromCenter;
    SpriteFrame* _spriteFrame = nullptr;
    PolygonInfo _polyInfo;
    std::vector<V3F_C4B_T2F> _meshVerts;
    TrianglesCommand _trianglesCommand;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = true;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
    SpriteBatchNode* _batchNode = nullptr;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _atlasIndex = INDEX_NOT_INITIALIZED;
    bool _dirty = false;
    Rect _centerRectNormalized{0, 0, 1, 1};
    bool _stretchEnabled = true;
    int _resourceType = RESOURCE_NONE;
    std::string _resourceName;
};
DUROZ_REF_AT_OFFSET_ZERO(Sprite);

}  // namespace duroz2d
