#include "engine/renderer/Pass.h"

#include <functional>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/VertexAttribBinding.h"

namespace duroz2d {

Pass* Pass::create(Technique* parent) { return createWithGLProgramState(parent, nullptr); }

Pass* Pass::createWithGLProgramState(Technique* parent, GLProgramState* state) {
    if (!parent) {
        return nullptr;
    }
    auto* pass = new Pass();
    pass->setParent(parent);
    pass->setGLProgramState(state);
    pass->autorelease();
    return pass;
}

Pass::~Pass() {
    if (_glProgramState) {
        _glProgramState->release();
    }
    if (_vertexAttribBinding) {
        _vertexAttribBinding->release();
    }
}

void Pass::setGLProgramState(GLProgramState* state) {
    assignRetained(_glProgramState, state);
}

Technique* Pass::getTechnique() const { return dynamic_cast<Technique*>(_parent); }

void Pass::bind(const Mat4& modelView) { bind(modelView, true); }

void Pass::bind(const Mat4& modelView, bool bindAttributes) {
    if (_glProgramState) {
        _glProgramState->applyGLProgram(modelView);
        if (bindAttributes) {
            _glProgramState->applyAttributes();
        }
        _glProgramState->applyUniforms();
    }
    RenderState::bind(this);
}

void Pass::unbind() {
    uint32_t bits = 0;
    for (RenderState* state = this; state; state = state->getParent()) {
        bits |= state->getStateBlock()->getBits();
    }
    RenderState::StateBlock::restore(bits);
}

void Pass::setVertexAttribBinding(VertexAttribBinding* binding) {
    assignRetained(_vertexAttribBinding, binding);
}

uint32_t Pass::getHash() const {
    // FNV-1a over what tells two draws apart.
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash = (hash ^ ((value >> (8 * i)) & 0xffu)) * 16777619u;
        }
    };
    GLProgram* program = _glProgramState ? _glProgramState->getGLProgram() : nullptr;
    mix(static_cast<uint32_t>(std::hash<const void*>()(program)));
    mix(_texture ? _texture->getName() : 0);
    const RenderState::StateBlock* block = getStateBlock();
    mix(block->getBlendFunc().src);
    mix(block->getBlendFunc().dst);
    mix(block->getBits());
    return hash;
}

Pass* Pass::clone() const {
    auto* pass = new Pass();
    cloneInto(pass);
    if (_glProgramState) {
        pass->setGLProgramState(_glProgramState->clone());
    }
    pass->setVertexAttribBinding(_vertexAttribBinding);
    pass->autorelease();
    return pass;
}

}  // namespace duroz2d
