#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

class EventCustom;
class GLProgramState;
class SpriteFrame;

// A particle system that draws every live particle as a textured quad, a
// square of the particle's size turned by its rotation, all of them with
// one command and one draw call. In a particle batch node its quads live
// in the batch node's atlas from its atlas index on, and the batch node
// draws them.
class ParticleSystemQuad : public ParticleSystem {
public:
    // 150 particles, every property 0.
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& filename);
    static ParticleSystemQuad* create(ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    ParticleSystemQuad();
    ~ParticleSystemQuad() override;

    bool initWithTotalParticles(int numberOfParticles) override;
    void setTotalParticles(int totalParticles) override;

    // The texture and the rectangle of it (in points) the quads show.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    // The frame's texture and rectangle, a rotated frame's turned back;
    // null is ignored.
    void setDisplayFrame(SpriteFrame* spriteFrame);
    // GL objects are made afresh at each draw: nothing to remake.
    void listenRendererRecreated(EventCustom* event);

    // The whole texture.
    void setTexture(Texture2D* texture) override;
    void setBatchNode(ParticleBatchNode* batchNode) override;

    // Builds the live particles' quads in the node's space (in a batch
    // node: in the batch node's space, in its atlas).
    void updateParticleQuads() override;
    void postStep() override {}
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The system's quads: its own, or its first in the batch node's atlas.
    V3F_C4B_T2F_Quad* getQuads();
    // The texture coordinates of every quad (bottom left, bottom right,
    // top left, top right).
    const Tex2F* getTexCoords() const { return _texCoords; }

    // Draws count quads of the texture in one call with the program state,
    // the blend function and the model-view transform; counts the call and
    // its indices on the renderer. Nothing happens without a GL context.
    static void drawQuads(Renderer* renderer, const V3F_C4B_T2F_Quad* quads, size_t count, Texture2D* texture,
                          GLProgramState* state, const BlendFunc& blendFunc, const Mat4& transform);

protected:
    // The texture coordinates of the rectangle (in points), for every quad.
    void initTexCoordsWithRect(const Rect& rect, bool rotated);
    // In a batch node: the quads that the last update wrote past the live
    // particles go blank. Every update of the quads ends with it.
    void blankDeadBatchQuads(V3F_C4B_T2F_Quad* quads);
    // The quad of the particle at the position.
    void setQuad(V3F_C4B_T2F_Quad& quad, size_t index, const Vec2& position) const;

    std::vector<V3F_C4B_T2F_Quad> _quads;
    Tex2F _texCoords[4];
    // Quads of the batch node's atlas written at the last update: those
    // beyond the live count are cleared at the next.
    int _batchQuadsWritten = 0;
    CustomCommand _customCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(ParticleSystemQuad);

}  // namespace duroz2d
