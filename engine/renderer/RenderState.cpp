// GLEW first: it refuses to follow another GL header.
#include <GL/glew.h>

#include "engine/renderer/RenderState.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

bool parseBool(const std::string& value, bool* out) {
    if (value == "true" || value == "TRUE") {
        *out = true;
        return true;
    }
    if (value == "false" || value == "FALSE") {
        *out = false;
        return true;
    }
    return false;
}

struct Named {
    const char* name;
    GLenum value;
};

const Named kBlendFactors[] = {
    {"ZERO", GL_ZERO},
    {"ONE", GL_ONE},
    {"SRC_COLOR", GL_SRC_COLOR},
    {"ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {"DST_COLOR", GL_DST_COLOR},
    {"ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
    {"SRC_ALPHA", GL_SRC_ALPHA},
    {"ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"DST_ALPHA", GL_DST_ALPHA},
    {"ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
    {"CONSTANT_ALPHA", GL_CONSTANT_ALPHA},
    {"ONE_MINUS_CONSTANT_ALPHA", GL_ONE_MINUS_CONSTANT_ALPHA},
    {"SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE},
};

bool parseBlendFactor(const std::string& value, GLenum* out) {
    for (const Named& factor : kBlendFactors) {
        if (value == factor.name) {
            *out = factor.value;
            return true;
        }
    }
    return false;
}

const char* const kDepthFunctions[] = {"NEVER", "LESS", "EQUAL", "LEQUAL", "GREATER", "NOTEQUAL", "GEQUAL", "ALWAYS"};
const GLenum kDepthFunctionValues[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

}  // namespace

// ---- StateBlock ----

RenderState::StateBlock* RenderState::StateBlock::create() {
    auto* state = new StateBlock();
    state->autorelease();
    return state;
}

void RenderState::StateBlock::setBlend(bool enabled) {
    _blendEnabled = enabled;
    _bits |= RS_BLEND;
}

void RenderState::StateBlock::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _bits |= RS_BLEND_FUNC;
}

void RenderState::StateBlock::setBlendSrc(GLenum src) {
    _blendFunc.src = src;
    _bits |= RS_BLEND_FUNC;
}

void RenderState::StateBlock::setBlendDst(GLenum dst) {
    _blendFunc.dst = dst;
    _bits |= RS_BLEND_FUNC;
}

void RenderState::StateBlock::setCullFace(bool enabled) {
    _cullFaceEnabled = enabled;
    _bits |= RS_CULL_FACE;
}

void RenderState::StateBlock::setCullFaceSide(CullFaceSide side) {
    _cullFaceSide = side;
    _bits |= RS_CULL_FACE_SIDE;
}

void RenderState::StateBlock::setFrontFace(FrontFace winding) {
    _frontFace = winding;
    _bits |= RS_FRONT_FACE;
}

void RenderState::StateBlock::setDepthTest(bool enabled) {
    _depthTestEnabled = enabled;
    _bits |= RS_DEPTH_TEST;
}

void RenderState::StateBlock::setDepthWrite(bool enabled) {
    _depthWriteEnabled = enabled;
    _bits |= RS_DEPTH_WRITE;
}

void RenderState::StateBlock::setDepthFunction(DepthFunction func) {
    _depthFunction = func;
    _bits |= RS_DEPTH_FUNC;
}

bool RenderState::StateBlock::setState(const std::string& name, const std::string& value) {
    bool flag = false;
    GLenum factor = 0;
    if (name == "blend" && parseBool(value, &flag)) {
        setBlend(flag);
    } else if (name == "blendSrc" && parseBlendFactor(value, &factor)) {
        setBlendSrc(factor);
    } else if (name == "blendDst" && parseBlendFactor(value, &factor)) {
        setBlendDst(factor);
    } else if (name == "cullFace" && parseBool(value, &flag)) {
        setCullFace(flag);
    } else if (name == "cullFaceSide" && (value == "BACK" || value == "FRONT" || value == "FRONT_AND_BACK")) {
        setCullFaceSide(value == "BACK"    ? CullFaceSide::BACK
                        : value == "FRONT" ? CullFaceSide::FRONT
                                           : CullFaceSide::FRONT_AND_BACK);
    } else if (name == "frontFace" && (value == "CW" || value == "CCW")) {
        setFrontFace(value == "CW" ? FrontFace::CW : FrontFace::CCW);
    } else if (name == "depthTest" && parseBool(value, &flag)) {
        setDepthTest(flag);
    } else if (name == "depthWrite" && parseBool(value, &flag)) {
        setDepthWrite(flag);
    } else if (name == "depthFunc") {
        for (int i = 0; i < 8; ++i) {
            if (value == kDepthFunctions[i]) {
                setDepthFunction(static_cast<DepthFunction>(i));
                return true;
            }
        }
        log("RenderState: no depth function \"%s\"", value.c_str());
        return false;
    } else {
        log("RenderState: no render state \"%s\" of value \"%s\"", name.c_str(), value.c_str());
        return false;
    }
    return true;
}

void RenderState::StateBlock::bind() const {
    if (_bits & RS_BLEND) {
        if (_blendEnabled) {
            GL::enable(GL_BLEND);
        } else {
            GL::disable(GL_BLEND);
        }
    }
    if (_bits & RS_BLEND_FUNC) {
        GL::blendFunc(_blendFunc.src, _blendFunc.dst);
        if ((_bits & RS_BLEND) && !_blendEnabled) {
            GL::disable(GL_BLEND);  // setting the function turns blending on
        }
    }
    if (_bits & RS_CULL_FACE) {
        if (_cullFaceEnabled) {
            GL::enable(GL_CULL_FACE);
        } else {
            GL::disable(GL_CULL_FACE);
        }
    }
    if (_bits & RS_CULL_FACE_SIDE) {
        GL::cullFace(_cullFaceSide == CullFaceSide::BACK    ? GL_BACK
                     : _cullFaceSide == CullFaceSide::FRONT ? GL_FRONT
                                                            : GL_FRONT_AND_BACK);
    }
    if (_bits & RS_FRONT_FACE) {
        GL::frontFace(_frontFace == FrontFace::CW ? GL_CW : GL_CCW);
    }
    if (_bits & RS_DEPTH_TEST) {
        if (_depthTestEnabled) {
            GL::enable(GL_DEPTH_TEST);
        } else {
            GL::disable(GL_DEPTH_TEST);
        }
    }
    if (_bits & RS_DEPTH_WRITE) {
        GL::depthMask(_depthWriteEnabled);
    }
    if (_bits & RS_DEPTH_FUNC) {
        GL::depthFunc(kDepthFunctionValues[static_cast<int>(_depthFunction)]);
    }
}

void RenderState::StateBlock::restore(uint32_t bits) {
    if (bits & (RS_BLEND | RS_BLEND_FUNC)) {
        GL::blendFunc(BlendFunc::ALPHA_PREMULTIPLIED.src, BlendFunc::ALPHA_PREMULTIPLIED.dst);
    }
    if (bits & RS_CULL_FACE) {
        GL::disable(GL_CULL_FACE);
    }
    if (bits & RS_CULL_FACE_SIDE) {
        GL::cullFace(GL_BACK);
    }
    if (bits & RS_FRONT_FACE) {
        GL::frontFace(GL_CCW);
    }
    if (bits & RS_DEPTH_TEST) {
        GL::disable(GL_DEPTH_TEST);
    }
    if (bits & RS_DEPTH_WRITE) {
        GL::depthMask(true);
    }
    if (bits & RS_DEPTH_FUNC) {
        GL::depthFunc(GL_LESS);
    }
}

void RenderState::StateBlock::cloneInto(StateBlock* state) const {
    if (!state || state == this) {
        return;
    }
    // Field by field: the reference count and script id are the copy's own.
    state->_blendEnabled = _blendEnabled;
    state->_blendFunc = _blendFunc;
    state->_cullFaceEnabled = _cullFaceEnabled;
    state->_cullFaceSide = _cullFaceSide;
    state->_frontFace = _frontFace;
    state->_depthTestEnabled = _depthTestEnabled;
    state->_depthWriteEnabled = _depthWriteEnabled;
    state->_depthFunction = _depthFunction;
    state->_bits = _bits;
}

// ---- RenderState ----

RenderState::~RenderState() {
    if (_texture) {
        _texture->release();
    }
    if (_state) {
        _state->release();
    }
}

void RenderState::setTexture(Texture2D* texture) {
    assignRetained(_texture, texture);
}

RenderState::StateBlock* RenderState::getStateBlock() const {
    if (!_state) {
        _state = new StateBlock();
    }
    return _state;
}

void RenderState::setStateBlock(StateBlock* state) {
    assignRetained(_state, state);
}

void RenderState::bind(Pass* pass) {
    if (!pass) {
        return;
    }
    std::vector<RenderState*> chain;
    for (RenderState* state = pass; state && chain.size() < 64; state = state->_parent) {
        chain.push_back(state);
    }
    for (RenderState* state : chain) {
        if (state->_texture) {
            GL::bindTexture2D(state->_texture->getName());
            break;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->_state) {
            (*it)->_state->bind();
        }
    }
}

RenderState* RenderState::getTopmost(RenderState* below) {
    if (this == below) {
        return nullptr;
    }
    for (RenderState* state = this; state; state = state->_parent) {
        if (state->_parent == below || !state->_parent) {
            return state;
        }
    }
    return nullptr;
}

void RenderState::cloneInto(RenderState* state) const {
    state->_name = _name;
    state->setTexture(_texture);
    if (_state) {
        StateBlock* block = state->getStateBlock();
        _state->cloneInto(block);
    }
}

}  // namespace duroz2d
