#pragma once
#include <cstdint>
#include <memory>

#include "engine/2d/SpriteBatchNode.h"
#include "engine/renderer/CustomCommand.h"
#include "nodes/VekBatchTile.h"
#include "nodes/VekHSLNode.h"

namespace duroz2d {
class SpriteFrame;
namespace brinmar {

class VekSprite;

// The engine's batch node tinted by the HSL shaders, with two modes of its
// own. Tile mode keeps one atlas quad per integer tag: the node's one reuse
// sprite is set up for a tile and added with the tag, which stamps its
// quad into the tag's slot (the sprite does not stay a child), so a static
// tile costs one quad and no node. Nine-slice mode cuts one frame into nine
// sprites whose middle row and column stretch with the content size.
class VekSpriteBatchNode : public SpriteBatchNode, public VekHSLNode {
public:
    static VekSpriteBatchNode* create(const char* file, int capacity = DEFAULT_CAPACITY);
    static VekSpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);
    static VekSpriteBatchNode* createWithScale9(const char* name, uint8_t inset);
    VekSpriteBatchNode() = default;
    ~VekSpriteBatchNode() override;

    bool initWithFile(const char* file, int capacity);
    bool initWithTexture(Texture2D* texture, int capacity);
    bool initWithScale9(const char* name, uint8_t inset);

    void setTileMode(bool useMap);
    bool isTileMode() const { return _tileMode; }
    // The reuse sprite showing the frame (of this node's texture); null
    // outside tile mode or for a null frame.
    VekSprite* getReuseSpriteByFrame(SpriteFrame* frame);
    void removeTile(int16_t tag);
    const VekBatchTile* getTiles() const { return _tiles.get(); }
    bool isScale9Mode() const { return _scale9Mode; }

    void setContentSize(const Size& size) override;
    void setTexture(Texture2D* texture) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    using SpriteBatchNode::addChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onDraw(const Mat4& transform);
    void refreshHSL() override;

private:
    void stampTile(Sprite* sprite, int tag);

    CustomCommand _drawCommand;
    bool _tileMode = false;
    bool _scale9Mode = false;
    uint8_t _scale9Inset = 0;
    Size _scale9Size;
    std::unique_ptr<VekBatchTile> _tiles;
    VekSprite* _reuseSprite = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(VekSpriteBatchNode);

}  // namespace brinmar
}  // namespace duroz2d
