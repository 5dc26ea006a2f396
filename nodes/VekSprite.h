#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "nodes/VekHSLNode.h"

namespace duroz2d {
class SpriteFrame;
namespace brinmar {

// The game's sprite: the engine's sprite tinted by the HSL shaders, whose
// image may load in the background while it is on stage, scaled to a
// target size, and drawn as a progress wipe, a nine-slice given by pixel
// insets or a fan of up to 255 points given in the quad's normalised
// coordinates (x from the quad's left edge, y down from its top, the
// texture's the same in its coordinates).
class VekSprite : public Sprite, public VekHSLNode {
public:
    enum RenderMode { QUAD = 0, POLYGON = 1, SLICE9 = 2, QUAD_BATCHNODE = 3 };
    struct CustomPoint {
        float x, y, textureX, textureY;
    };

    static VekSprite* create(const std::string& name, bool async = false);
    static VekSprite* createWithSpriteFrame(SpriteFrame* frame);
    VekSprite() = default;
    ~VekSprite() override;

    // A frame of the sprite frame cache named as the name's last part, else
    // the file; a background load of an uncached file leaves the sprite
    // pending (it draws nothing) until the image arrives.
    virtual bool initWithName(const std::string& name, bool async);
    using Sprite::initWithTexture;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) override;

    void onEnter() override;
    void onExit() override;
    void onTextureLoaded(bool ok, const std::string& path);
    bool isLoadPending() const { return _loadPending; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setTexture(Texture2D* texture) override;
    using Sprite::setTexture;
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    using Sprite::setTextureRect;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;
    void setContentSize(const Size& size) override;
    void setBatchNode(SpriteBatchNode* batchNode) override;

    void setScaleContentSize(float width, float height, bool keepRatio);
    virtual void updateStretchFactor();
    virtual void updatePoly();

    void setProcess(bool horizontal, float progress);
    void setCustomModeNumber(uint8_t count);
    void setCustomPoint(int index, float x, float y, float textureX, float textureY);
    void setScale9mode(float inset);
    void setScale9mode(float top, float bottom, float left, float right);
    void updateTriangles();
    void setAMode(float mode);
    void refreshHSL() override;
    // Back to the state of a fresh sprite, for the node pool.
    void clearDatas();

    int getRenderMode() const { return _renderMode; }
    const Vec2& getStretchFactor() const { return _stretchFactor; }
    const Size& getUntrimmedSize() const { return _untrimmedSize; }
    uint16_t getBuiltVertexCount() const { return _builtVertexCount; }
    uint8_t getCustomPointCount() const { return _customPointCount; }
    const std::vector<CustomPoint>& getCustomPoints() const { return _customPoints; }
    // The custom geometry as the next draw sends it (rebuilt when dirty).
    const std::vector<V3F_C4B_T2F>& getTriangleVertices() const { return _triangleVertices; }
    const std::vector<unsigned short> getTriangleIndices() const;
    void updateCustomVertices();
    float getProgress() const { return _progress; }
    bool isCulled() const { return !_insideBounds; }

protected:
    void updateColor() override;
    // The quad's texture coordinates of the texture rect, and its vertices
    // over the rect (in points of the node).
    void setTextureCoords(const Rect& rect);
    void setVertexCoords(const Rect& rect);

private:
    void useProgramState(GLProgramState* state);
    void freeCustomPoints();

    bool _loadPending = false;
    Size _targetSize;
    bool _keepRatio = false;
    bool _geometryDirty = false;
    std::vector<CustomPoint> _customPoints;
    float _progress = 1.0f;
    bool _progressHorizontal = true;
    uint8_t _customPointCount = 0;
    uint16_t _builtVertexCount = 0;

    int _renderMode = QUAD;
    Vec2 _stretchFactor{1, 1};
    Size _untrimmedSize;
    bool _insideBounds = true;
    // What the last visibility test saw: it runs again only when they change.
    Mat4 _culledTransform;
    Mat4 _culledProjection;
    Size _culledSize;
    bool _cullingValid = false;
    std::vector<V3F_C4B_T2F> _triangleVertices;
    std::vector<unsigned short> _fanIndices;
    const unsigned short* _indices = nullptr;
    int _indexCount = 0;
    std::string _fileName;
};
DUROZ_REF_AT_OFFSET_ZERO(VekSprite);

}  // namespace brinmar
}  // namespace duroz2d
