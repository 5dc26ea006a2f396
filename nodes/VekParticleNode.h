#pragma once
#include <string>

#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"

namespace duroz2d {
namespace brinmar {

// The engine's quad particles configured from the game's particle files:
// one JSON object of short keys ("img", "max", "d", "scr", "mode", ...),
// read once per file name and kept in a process-wide cache. A particle
// image may be a sprite frame, trimmed or rotated, whose place inside its
// untrimmed box the quads keep; particle positions can be scaled per node;
// particle colours are tinted by the node's displayed colour and opacity.
// Main thread only (the cache has no lock).
class VekParticleNode : public ParticleSystemQuad {
public:
    // Null when the image (or the file's "img") gives no texture.
    static VekParticleNode* create(const std::string& image, int totalParticles, float duration);
    // A count or duration of 0 takes the file's "max" or "d".
    static VekParticleNode* createWithJson(const std::string& file, int totalParticles, float duration);
    VekParticleNode() = default;

    // Also reinitialises a used node (the pool's): its particles go and
    // it emits again.
    bool initWithJson(const std::string& file, int totalParticles, float duration);
    bool initWithConfig(const std::string& image, int totalParticles, float duration);

    // An empty map removes the file's entry; another replaces it.
    static void addCachedJsonFile(const std::string& file, const ValueMap& config);
    // Empties the whole cache.
    static void removeCachedJsonFile();
    // The cached keys of the file, null when it is not cached.
    static const ValueMap* getCachedJsonFile(const std::string& file);

    void setPosValues(const Vec2& positionVariance, const Vec2& positionScale);
    const Vec2& getPositionScale() const { return _positionScale; }
    // Quad corners in units of the particle size.
    float getLeftExtent() const { return _leftExtent; }
    float getTopExtent() const { return _topExtent; }
    float getRightExtent() const { return _rightExtent; }
    float getBottomExtent() const { return _bottomExtent; }

    void updateParticleQuads() override;

private:
    // The particle properties of the file's keys, in the order they apply.
    void applyConfig(const ValueMap& config);
    // The displayed colour and opacity (0 to 255) that particle colours are
    // multiplied by.
    struct Tint {
        float r, g, b, a;
    };
    void setParticleQuad(V3F_C4B_T2F_Quad& quad, size_t index, const Vec2& position, const Tint& tint) const;

    Vec2 _positionScale{1, 1};
    float _leftExtent = -0.5f;
    float _topExtent = 0.5f;
    float _rightExtent = 0.5f;
    float _bottomExtent = -0.5f;
};
DUROZ_REF_AT_OFFSET_ZERO(VekParticleNode);

}  // namespace brinmar
}  // namespace duroz2d
