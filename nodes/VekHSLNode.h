#pragma once
#include <cstdint>

#include "engine/2d/Node.h"

namespace duroz2d {
class GLProgramState;
namespace brinmar {

// Hue, saturation and lightness of a drawing node, passed to its shaders as
// the vec4 uniform "uparams": (hue / 60 in 0 .. 5.98, saturation and
// lightness in -1 .. 1, alpha mode). A node's own values add to those its
// parent sends down (updateHSLParent); the effective values are kept ready
// for the draw.
class VekHSLNode {
public:
    VekHSLNode() = default;
    // Lua makes plain ones and its collector deletes them through this type.
    virtual ~VekHSLNode() = default;

    VekHSLNode* initHSL(bool stopPropagation);

    void setHValue(int16_t hue);
    void setSValue(int16_t saturation);
    void setLValue(int16_t lightness);
    int16_t getHValue() const { return _hue; }
    int16_t getSValue() const { return _saturation; }
    int16_t getLValue() const { return _lightness; }
    void setAMode(float mode);
    void updateHSLParent(int16_t hue, int16_t saturation, int16_t lightness);

    // Sends (hue, saturation, lightness) as parent values to the node and,
    // depth levels down, to its descendants; a node that stops propagation
    // takes them but keeps them from its subtree.
    static void recurSetHSL(Node* node, int16_t hue, int16_t saturation, int16_t lightness, uint8_t depth);

    // Sets "uparams" on the state when the node is tinted at all.
    void applyHSLUniforms(GLProgramState* state) const;
    virtual void refreshHSL();

    bool isHSLEnabled() const { return _hslEnabled; }
    bool stopsHSLPropagation() const { return _stopPropagation; }
    float getEffectiveHue() const { return _effectiveHue; }
    float getEffectiveSaturation() const { return _effectiveSaturation; }
    float getEffectiveLightness() const { return _effectiveLightness; }
    float getAMode() const { return _aMode; }

protected:
    // Back to no tint at all, without choosing a program.
    void clearHSLValues();

    float _effectiveHue = 0;
    float _effectiveSaturation = 0;
    float _effectiveLightness = 0;
    float _aMode = 0;
    int16_t _hue = 0;
    int16_t _saturation = 0;
    int16_t _lightness = 0;
    int16_t _parentHue = 0;
    int16_t _parentSaturation = 0;
    int16_t _parentLightness = 0;
    bool _hslEnabled = false;
    bool _stopPropagation = false;

private:
    void updateHue();
    void updateSaturation();
    void updateLightness();
};

// A container that sends its own values plus its parent's to its children
// (ten levels deep) and draws nothing itself.
class VekHSLNodeRGBA : public Node, public VekHSLNode {
public:
    static VekHSLNodeRGBA* create();
    VekHSLNodeRGBA() { initHSL(true); }
    bool init() override;
    void refreshHSL() override;
};
DUROZ_REF_AT_OFFSET_ZERO(VekHSLNodeRGBA);

}  // namespace brinmar
}  // namespace duroz2d

namespace duroz2d {
class Texture2D;
namespace brinmar {

// The program state an HSL user draws with for the shared state of its
// chosen program: the current one when it already runs that program, else
// a state of its own (its "uparams" are its own, not every user's of the
// program), which binds the texture's separate alpha texture when it has
// one. Null for a null shared state (a shader the engine could not build).
GLProgramState* hslProgramStateFor(GLProgramState* current, GLProgramState* shared, Texture2D* texture);

}  // namespace brinmar
}  // namespace duroz2d
