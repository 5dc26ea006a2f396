#pragma once
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

class ParticleSystem;
class Texture2D;
class TextureAtlas;

// Particle systems of one texture drawn with one draw call: every child
// system keeps its quads in the batch node's texture atlas, a run of its
// total particles from its atlas index on, in the order of the batch
// node's systems (by z-order, or where insertChild put them). Children
// that are no particle system, or whose texture is another texture
// object, are refused with a line.
class ParticleBatchNode : public Node, public TextureProtocol {
public:
    static constexpr int DEFAULT_CAPACITY = 500;

    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);
    // The image through the director's texture cache; null when it does not load.
    static ParticleBatchNode* create(const std::string& fileImage, int capacity = DEFAULT_CAPACITY);

    ParticleBatchNode() = default;
    ~ParticleBatchNode() override;

    bool initWithTexture(Texture2D* texture, int capacity);
    bool initWithFile(const std::string& fileImage, int capacity);

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    // The system becomes the index-th of the batch node's systems (0 to
    // their count); another index is logged and nothing changes.
    void insertChild(ParticleSystem* system, int index);
    void removeChild(Node* child, bool cleanup = true) override;
    // The index-th system; an index out of range is logged.
    void removeChildAtIndex(int index, bool doCleanup);
    void removeAllChildrenWithCleanup(bool doCleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    // Clears the atlas quad at the index (until its system writes it again);
    // an index outside the atlas is logged.
    void disableParticle(int particleIndex);

    // The systems in atlas order.
    const std::vector<ParticleSystem*>& getSystems() const { return _systems; }
    // Lays the systems' quads out afresh: each system's atlas index after
    // the quads of the ones before it.
    void updateAllAtlasIndexes();

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retained; null is refused.
    void setTextureAtlas(TextureAtlas* atlas);
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // The systems are not visited: their quads are drawn from the atlas.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    // The system the child is, when the batch node can take it.
    ParticleSystem* adoptable(Node* child) const;
    // Where a system of the z-order goes: after every system of its z-order or a lower one.
    size_t placeFor(int zOrder) const;
    void join(ParticleSystem* system, size_t place);
    void forget(ParticleSystem* system);

    TextureAtlas* _textureAtlas = nullptr;
    std::vector<ParticleSystem*> _systems;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    CustomCommand _customCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(ParticleBatchNode);

}  // namespace duroz2d
