#include "nodes/VekHSLNode.h"

#include <algorithm>

#include "engine/math/Vec4.h"
#include "engine/renderer/GLProgramState.h"

namespace duroz2d {
namespace brinmar {

namespace {

int16_t sum16(int16_t a, int16_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a + b)); }

float clampedPercent(int16_t own, int16_t parent) {
    const int sum = std::clamp<int>(sum16(own, parent), -100, 100);
    return static_cast<float>(sum) / 100.0f;
}

}  // namespace

VekHSLNode* VekHSLNode::initHSL(bool stopPropagation) {
    clearHSLValues();
    _stopPropagation = stopPropagation;
    return this;
}

void VekHSLNode::clearHSLValues() {
    _effectiveHue = _effectiveSaturation = _effectiveLightness = _aMode = 0;
    _hue = _saturation = _lightness = 0;
    _parentHue = _parentSaturation = _parentLightness = 0;
    _hslEnabled = false;
}

void VekHSLNode::updateHue() {
    int sum = sum16(_hue, _parentHue);
    if (sum < 0) {
        sum = 359 - ((-sum - 1) % 360);
    } else if (sum >= 360) {
        sum %= 360;
    }
    _effectiveHue = static_cast<float>(sum) / 60.0f;
}

void VekHSLNode::updateSaturation() { _effectiveSaturation = clampedPercent(_saturation, _parentSaturation); }

void VekHSLNode::updateLightness() { _effectiveLightness = clampedPercent(_lightness, _parentLightness); }

void VekHSLNode::setHValue(int16_t hue) {
    if (hue != _hue) {
        _hue = hue;
        updateHue();
        refreshHSL();
    }
}

void VekHSLNode::setSValue(int16_t saturation) {
    if (saturation != _saturation) {
        _saturation = saturation;
        updateSaturation();
        refreshHSL();
    }
}

void VekHSLNode::setLValue(int16_t lightness) {
    if (lightness != _lightness) {
        _lightness = lightness;
        updateLightness();
        refreshHSL();
    }
}

void VekHSLNode::setAMode(float mode) {
    if (mode != _aMode) {
        _aMode = mode;
        refreshHSL();
    }
}

void VekHSLNode::updateHSLParent(int16_t hue, int16_t saturation, int16_t lightness) {
    if (hue != _parentHue) {
        _parentHue = hue;
        updateHue();
    }
    if (saturation != _parentSaturation) {
        _parentSaturation = saturation;
        updateSaturation();
    }
    if (lightness != _parentLightness) {
        _parentLightness = lightness;
        updateLightness();
    }
    refreshHSL();
}

void VekHSLNode::recurSetHSL(Node* node, int16_t hue, int16_t saturation, int16_t lightness, uint8_t depth) {
    if (!node) {
        return;
    }
    bool descend = true;
    if (auto* hsl = dynamic_cast<VekHSLNode*>(node)) {
        hsl->updateHSLParent(hue, saturation, lightness);
        descend = !hsl->_stopPropagation;
    }
    if (depth == 0 || !descend || node->getChildrenCount() == 0) {
        return;
    }
    // A copy: a refresh may change the children of the node.
    const Vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        recurSetHSL(child, hue, saturation, lightness, static_cast<uint8_t>(depth - 1));
    }
}

void VekHSLNode::applyHSLUniforms(GLProgramState* state) const {
    if (state && _hslEnabled) {
        state->setUniformVec4("uparams", Vec4(_effectiveHue, _effectiveSaturation, _effectiveLightness, _aMode));
    }
}

void VekHSLNode::refreshHSL() {
    _hslEnabled = _effectiveHue != 0 || _effectiveSaturation != 0 || _effectiveLightness != 0 || _aMode != 0;
}

// ---- VekHSLNodeRGBA ----

VekHSLNodeRGBA* VekHSLNodeRGBA::create() { return initAndAutorelease(new VekHSLNodeRGBA()); }

bool VekHSLNodeRGBA::init() {
    if (!Node::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    return true;
}

// The sums go down unwrapped: each child wraps and clamps its own.
void VekHSLNodeRGBA::refreshHSL() {
    const Vector<Node*> children = getChildren();
    for (Node* child : children) {
        recurSetHSL(child, sum16(_hue, _parentHue), sum16(_saturation, _parentSaturation),
                    sum16(_lightness, _parentLightness), 10);
    }
}

}  // namespace brinmar
}  // namespace duroz2d

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {
namespace brinmar {

GLProgramState* hslProgramStateFor(GLProgramState* current, GLProgramState* shared, Texture2D* texture) {
    if (!shared) {
        return nullptr;
    }
    if (current && current != shared && current->getGLProgram() == shared->getGLProgram()) {
        return current;
    }
    GLProgramState* own = GLProgramState::create(shared->getGLProgram());
    if (own && texture && texture->getAlphaTexture()) {
        own->setUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER1, texture->getAlphaTexture());
    }
    return own;
}

}  // namespace brinmar
}  // namespace duroz2d
