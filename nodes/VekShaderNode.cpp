#include "nodes/VekShaderNode.h"

#include <GL/glew.h>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {
namespace brinmar {

VekShaderNode* VekShaderNode::create(const char* name, const Size& size) {
    return initAndAutorelease(new VekShaderNode(), [&](VekShaderNode* n) { return n->initWithShader(name, size); });
}

bool VekShaderNode::initWithShader(const char* name, const Size& size) {
    if (!Node::init()) {
        return false;
    }
    // A shader file that is missing or does not compile is the engine's to
    // report; the node then has no program and draws nothing.
    const std::string fragment = std::string("shaders/") + (name ? name : "") + ".fsh";
    GLProgram* program = GLProgram::createWithFilenames("shaders/extshader.vsh", fragment);
    setGLProgramState(program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
    setContentSize(size);
    _texCoords[0] = Vec2(0, 1);
    _texCoords[1] = Vec2(0, 0);
    _texCoords[2] = Vec2(1, 1);
    _texCoords[3] = Vec2(1, 0);
    updateColor();
    for (float& value : _uniformValues) {
        value = 0;
    }
    return true;
}

void VekShaderNode::setShaderUniform4f(float x, float y, float z, float w) {
    _uniformValues[0] = x;
    _uniformValues[1] = y;
    _uniformValues[2] = z;
    _uniformValues[3] = w;
    if (GLProgramState* state = getGLProgramState()) {
        state->setUniformVec4("uparams", Vec4(x, y, z, w));
    }
}

void VekShaderNode::setContentSize(const Size& size) {
    Node::setContentSize(size);
    const Size& s = getContentSize();
    _corners[1] = Vec2(s.width, 0);
    _corners[2] = Vec2(0, s.height);
    _corners[3] = Vec2(s.width, s.height);
}

void VekShaderNode::updateColor() {
    const Color3B& color = getDisplayedColor();
    const float opacity = getDisplayedOpacity();
    for (Color4F& c : _colors) {
        c = Color4F(color.r * opacity / 65535.0f, color.g * opacity / 65535.0f, color.b * opacity / 65535.0f,
                    opacity / 255.0f);
    }
}

void VekShaderNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        return;
    }
    _command.init(getGlobalZOrder(), transform, flags);
    _command.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_command);
}

void VekShaderNode::onDraw(const Mat4&, uint32_t) {
    const Mat4& modelView = getModelViewTransform();
    for (int i = 0; i < 4; ++i) {
        Vec4 point(_corners[i].x, _corners[i].y, getPositionZ(), 1);
        Vec4 out;
        modelView.transformVector(point, &out);
        const float w = out.w != 0 ? out.w : 1.0f;
        _vertices[i] = Vec3(out.x / w, out.y / w, out.z / w);
    }
    GLProgram* program = getGLProgram();
    if (!program) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins();
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLint location = program->getUniformLocation("uparams");
    if (location >= 0) {
        GL::uniformfv(location, 4, _uniformValues, 1);
    }
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, false, 0, _vertices);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, false, 0, _colors);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, false, 0, _texCoords);
    GL::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
    }
    const GLenum error = GL::getError();
    if (error) {
        log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, __FUNCTION__, __LINE__);
    }
}

}  // namespace brinmar
}  // namespace duroz2d
