#pragma once
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Sprite;
class Texture2D;
class TextureAtlas;

// Sprites of one texture drawn with one draw call: the batch node's sprite
// children keep their quads in its texture atlas, one quad per sprite at
// the sprite's atlas index, in the children's drawing order. A child that
// is no sprite, or whose texture is another, is refused (logged). The
// children's own children are not drawn.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    static constexpr ssize_t DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    // The image through the director's texture cache; null when it does not load.
    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

    // An empty texture atlas: sprites join once a texture is set.
    bool init() override;
    bool initWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retained; the sprites' quads move into it at the next draw. Null is refused.
    void setTextureAtlas(TextureAtlas* textureAtlas);
    // The sprites in atlas order.
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

    // A third more room in the atlas.
    void increaseAtlasCapacity();
    // Room for the capacity in the atlas; never less than the quads held.
    void reserveCapacity(ssize_t newCapacity);
    void removeChildAtIndex(ssize_t index, bool doCleanup);
    // Puts the sprite's quad after the others.
    void appendChild(Sprite* sprite);
    void removeSpriteFromAtlas(Sprite* sprite);
    // Sets the sprite's atlas index to the index and returns the next free one.
    ssize_t rebuildIndexInOrder(Sprite* parent, ssize_t index);
    ssize_t highestAtlasIndexInChild(Sprite* sprite);
    ssize_t lowestAtlasIndexInChild(Sprite* sprite);
    // The atlas index a sprite of the z-order takes: after every sprite of
    // its z-order or a lower one.
    ssize_t atlasIndexForChild(Sprite* sprite, int z);
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }
    // Inserts the sprite's quad at the index, the later sprites moving up.
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    // A child whose quad joins the atlas at the next draw; the z-order is
    // its atlas index meanwhile.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, int z, int tag);

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;

    // Draws the sprites through the atlas; the sprites themselves are not visited.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    // The sprite's quad in the batch node's space; an invisible sprite's is empty.
    static V3F_C4B_T2F_Quad quadInBatchSpace(Sprite* sprite);

private:
    // The sprite the child is, when the batch node can take it.
    Sprite* adoptable(Node* child) const;
    void forget(Sprite* sprite);
    void reindex();

    TextureAtlas* _textureAtlas = nullptr;
    std::vector<Sprite*> _descendants;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    QuadCommand _quadCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(SpriteBatchNode);

}  // namespace duroz2d
