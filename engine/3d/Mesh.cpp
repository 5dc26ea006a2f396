#include "engine/3d/Mesh.h"

#include <GL/glew.h>

#include "engine/3d/MeshPrograms.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/ModelReader.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

// Where an attribute starts in the vertex, in floats; -1 when it is absent.
int offsetOf(const std::vector<MeshVertexAttrib>& attribs, int vertexAttrib) {
    int offset = 0;
    for (const MeshVertexAttrib& attrib : attribs) {
        if (attrib.vertexAttrib == vertexAttrib) {
            return offset;
        }
        offset += attrib.size;
    }
    return -1;
}

// The vertices where their bones have them: each position and normal
// through the weighted sum of its four bones' transforms.
void skinOnCpu(const std::vector<float>& vertices, const std::vector<MeshVertexAttrib>& attribs, int stride,
               const std::vector<Mat4>& bones, std::vector<float>* out) {
    const int normal = offsetOf(attribs, GLProgram::VERTEX_ATTRIB_NORMAL);
    const int weights = offsetOf(attribs, GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT);
    const int slots = offsetOf(attribs, GLProgram::VERTEX_ATTRIB_BLEND_INDEX);
    *out = vertices;
    if (weights < 0 || slots < 0 || bones.empty()) {
        return;
    }
    for (size_t at = 0; at + size_t(stride) <= vertices.size(); at += size_t(stride)) {
        Mat4 sum = Mat4::ZERO;
        for (int k = 0; k < 4; ++k) {
            const float w = vertices[at + size_t(weights + k)];
            const auto slot = static_cast<size_t>(vertices[at + size_t(slots + k)]);
            if (w != 0.0f && slot < bones.size()) {
                sum += bones[slot] * w;
            }
        }
        Vec3 p(vertices[at], vertices[at + 1], vertices[at + 2]);
        sum.transformVector(p.x, p.y, p.z, 1.0f, &p);
        std::copy(&p.x, &p.x + 3, out->begin() + static_cast<ptrdiff_t>(at));
        if (normal >= 0) {
            Vec3 n(vertices[at + size_t(normal)], vertices[at + size_t(normal) + 1], vertices[at + size_t(normal) + 2]);
            sum.transformVector(&n);
            std::copy(&n.x, &n.x + 3, out->begin() + static_cast<ptrdiff_t>(at) + normal);
        }
    }
}

}  // namespace

Mesh* Mesh::create(const ModelMeshData& data) {
    auto* mesh = new Mesh();
    mesh->_name = data.name;
    mesh->_vertices = data.vertices;
    mesh->_indices = data.indices;
    mesh->_attribs = data.attribs;
    mesh->_vertexSizeInFloats = data.vertexSizeInFloats;
    mesh->_diffuseColor = data.diffuseColor;
    mesh->_boxMin = data.min;
    mesh->_boxMax = data.max;
    mesh->autorelease();
    return mesh;
}

Mesh::Mesh() = default;

Mesh::~Mesh() {
    if (_texture) {
        _texture->release();
    }
    if (_glProgramState) {
        _glProgramState->release();
    }
    if (_material) {
        _material->release();
    }
    if (_skin) {
        _skin->release();
    }
    if ((_vertexBuffer || _indexBuffer) && GL::isContextCurrent()) {
        const GLuint buffers[] = {_vertexBuffer, _indexBuffer};
        glDeleteBuffers(2, buffers);
    }
}

void Mesh::uploadBuffers() {
    if (_vertexBuffer || !GL::isContextCurrent()) {
        return;
    }
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    _vertexBuffer = buffers[0];
    _indexBuffer = buffers[1];
    GL::bindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STATIC_DRAW);
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
    GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(unsigned int)),
                 _indices.data(), GL_STATIC_DRAW);
    GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Mesh::setSkin(MeshSkin* skin) { assignRetained(_skin, skin); }

void Mesh::setMaterial(Material* material) { assignRetained(_material, material); }

const MeshVertexAttrib& Mesh::getMeshVertexAttribute(int index) {
    static const MeshVertexAttrib none;
    if (index < 0 || static_cast<size_t>(index) >= _attribs.size()) {
        return none;
    }
    return _attribs[static_cast<size_t>(index)];
}

bool Mesh::hasVertexAttrib(int vertexAttrib) const {
    for (const MeshVertexAttrib& attrib : _attribs) {
        if (attrib.vertexAttrib == vertexAttrib) {
            return true;
        }
    }
    return false;
}

void Mesh::calculateAABB() {
    _boxMin = _boxMax = Vec3::ZERO;
    if (_vertexSizeInFloats < 3) {
        return;
    }
    // A skinned mesh's box is where its bones have it now.
    if (_skin) {
        skinOnCpu(_vertices, _attribs, _vertexSizeInFloats, _skin->getBoneTransforms(), &_skinnedVertices);
    }
    const std::vector<float>& vertices = _skin ? _skinnedVertices : _vertices;
    bool first = true;
    for (size_t at = 0; at + 2 < vertices.size(); at += size_t(_vertexSizeInFloats)) {
        const Vec3 p(vertices[at], vertices[at + 1], vertices[at + 2]);
        if (first) {
            _boxMin = _boxMax = p;
            first = false;
            continue;
        }
        _boxMin.set(std::min(_boxMin.x, p.x), std::min(_boxMin.y, p.y), std::min(_boxMin.z, p.z));
        _boxMax.set(std::max(_boxMax.x, p.x), std::max(_boxMax.y, p.y), std::max(_boxMax.z, p.z));
    }
}

void Mesh::setTexture(Texture2D* texture) { assignRetained(_texture, texture); }

void Mesh::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _blendSet = true;
}

void Mesh::setGLProgramState(GLProgramState* glProgramState) { assignRetained(_glProgramState, glProgramState); }

void Mesh::draw(Renderer* renderer, float globalZ, const Mat4& transform, uint32_t flags, unsigned int lightMask,
                const Vec4& color, bool forceDepthWrite) {
    if (!renderer || !_visible || _indices.empty()) {
        return;
    }
    const float alpha = color.w * _diffuseColor.a;
    _transparent = alpha < 1.0f || (_blendSet && _blendFunc != BlendFunc::DISABLE &&
                                     _blendFunc != BlendFunc::ALPHA_PREMULTIPLIED &&
                                     _blendFunc != BlendFunc::ALPHA_NON_PREMULTIPLIED);
    const bool depthWrite = !_transparent || forceDepthWrite;
    _command.init(globalZ, transform, flags);
    _command.set3D(!_force2DQueue);
    _command.setTransparent(_transparent);
    _command.setSkipBatching(true);
    const Mat4 model = transform;
    const Vec4 tint = color;
    _command.func = [this, model, tint, lightMask, depthWrite]() { execute(model, tint, lightMask, depthWrite); };
    // The command runs on this object when the queue is drawn.
    renderer->retainUntilRendered(this);
    renderer->addCommand(&_command);
}

const float* Mesh::verticesFor(bool programSkins) {
    _skinnedOnCpu = _skin && !programSkins;
    if (!_skinnedOnCpu) {
        return _vertices.data();
    }
    skinOnCpu(_vertices, _attribs, _vertexSizeInFloats, _skin->getBoneTransforms(), &_skinnedVertices);
    return _skinnedVertices.data();
}

void Mesh::pointAttribs(bool textured, bool programSkins) {
    const float* base = verticesFor(programSkins);
    // What the CPU skinned is drawn from client memory, the rest from the
    // mesh's buffer.
    const bool buffered = !_skinnedOnCpu && _vertexBuffer;
    uint32_t enabled = 0;
    for (const MeshVertexAttrib& attrib : _attribs) {
        const bool blend = attrib.vertexAttrib == GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT ||
                           attrib.vertexAttrib == GLProgram::VERTEX_ATTRIB_BLEND_INDEX;
        if ((attrib.vertexAttrib != GLProgram::VERTEX_ATTRIB_TEX_COORD || textured) && (!blend || programSkins)) {
            enabled |= 1u << attrib.vertexAttrib;
        }
    }
    GL::enableVertexAttribs(enabled);
    _enabledAttribs = enabled;
    GL::bindBuffer(GL_ARRAY_BUFFER, buffered ? _vertexBuffer : 0);
    const auto stride = static_cast<GLsizei>(getVertexSizeInBytes());
    size_t offset = 0;
    for (const MeshVertexAttrib& attrib : _attribs) {
        if (enabled & (1u << attrib.vertexAttrib)) {
            const auto index = static_cast<GLuint>(attrib.vertexAttrib);
            if (buffered) {
                GL::vertexAttribBufferOffset(index, attrib.size, attrib.type, false, stride, offset);
            } else {
                GL::vertexAttribPointer(index, attrib.size, attrib.type, false, stride,
                                        reinterpret_cast<const char*>(base) + offset);
            }
        }
        offset += static_cast<size_t>(attrib.attribSizeBytes);
    }
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
}

void Mesh::drawTriangles() {
    const auto count = static_cast<GLsizei>(_indices.size());
    if (_indexBuffer) {
        GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        GL::drawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        GL::drawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, _indices.data());
    }
    // The arrays the buffer fed are the mesh's to turn off: the engine's
    // other draws point theirs at client memory.
    for (GLuint index = 0; _enabledAttribs >> index; ++index) {
        if (_enabledAttribs & (1u << index)) {
            glDisableVertexAttribArray(index);
        }
    }
    _enabledAttribs = 0;
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(static_cast<ptrdiff_t>(_indices.size()));
}

void Mesh::execute(const Mat4& transform, const Vec4& color, unsigned int lightMask, bool depthWrite) {
    if (!GL::isContextCurrent()) {
        return;
    }
    uploadBuffers();
    Renderer* renderer = Director::getInstance()->getRenderer();
    auto* builtIn = dynamic_cast<Sprite3DMaterial*>(_material);
    Technique* technique = _material && !(builtIn && builtIn->isBuiltIn()) ? _material->getTechnique() : nullptr;
    GL::enable(GL_DEPTH_TEST);
    GL::depthFunc(GL_LEQUAL);
    GL::depthMask(depthWrite);
    if (_cullFaceEnabled) {
        GL::enable(GL_CULL_FACE);
        GL::cullFace(_cullFace);
    } else {
        GL::disable(GL_CULL_FACE);
    }
    const BlendFunc blend = _transparent ? (_blendSet ? _blendFunc : BlendFunc::ALPHA_NON_PREMULTIPLIED)
                                         : BlendFunc::DISABLE;
    GL::blendFunc(blend.src, blend.dst);
    if (_glProgramState && _glProgramState->getGLProgram()) {
        drawWithProgramState(transform);
    } else if (technique) {
        drawWithTechnique(technique, transform);
    } else {
        drawBuiltIn(builtIn, transform, color, lightMask);
    }
    GL::disable(GL_CULL_FACE);
    // Back to the renderer's own depth state for what draws next.
    GL::depthMask(renderer->getDepthTest());
    if (!renderer->getDepthTest()) {
        GL::disable(GL_DEPTH_TEST);
    }
}

// A program state of the script's own: its program with its uniforms, over
// the mesh's attributes and texture.
void Mesh::drawWithProgramState(const Mat4& transform) {
    GLProgram* program = _glProgramState->getGLProgram();
    const bool textured = _texture && hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    _glProgramState->applyGLProgram(transform);
    if (textured) {
        GL::bindTexture2DN(0, _texture->getName());
    }
    const bool programSkins = _skin && applyMatrixPalette(program, _skin->getMatrixPalette());
    pointAttribs(textured, programSkins);
    _glProgramState->applyUniforms();
    drawTriangles();
}

// A material of its own: each pass with its program and states.
void Mesh::drawWithTechnique(Technique* technique, const Mat4& transform) {
    const bool textured = hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    for (Pass* pass : technique->getPasses()) {
        pass->bind(transform);
        if (_texture && textured && !pass->getTexture()) {
            GL::bindTexture2DN(0, _texture->getName());
        }
        GLProgramState* state = pass->getGLProgramState();
        const bool programSkins = _skin && state && state->getGLProgram() &&
                                  applyMatrixPalette(state->getGLProgram(), _skin->getMatrixPalette());
        pointAttribs(textured, programSkins);
        drawTriangles();
        pass->unbind();
    }
}

void Mesh::drawBuiltIn(Sprite3DMaterial* builtIn, const Mat4& transform, const Vec4& color, unsigned int lightMask) {
    const bool wantsTexture = !builtIn || builtIn->isTextured();
    const bool wantsLight = !builtIn || builtIn->isLit();
    const bool textured = wantsTexture && _texture && hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    MeshLighting lighting;
    if (wantsLight && hasVertexAttrib(GLProgram::VERTEX_ATTRIB_NORMAL)) {
        collectMeshLighting(lightMask, &lighting);
    }
    const bool gpuSkin = _skin && _skin->getBoneCount() <= skinningBoneLimit();
    GLProgram* program = meshProgram(textured, lighting.lit, gpuSkin);
    if (!program) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins(transform);
    const Vec4 tint(color.x * _diffuseColor.r, color.y * _diffuseColor.g, color.z * _diffuseColor.b,
                    color.w * _diffuseColor.a);
    applyMeshUniforms(program, tint, lighting, transform);
    const bool programSkins = gpuSkin && applyMatrixPalette(program, _skin->getMatrixPalette());
    if (textured) {
        GL::bindTexture2DN(0, _texture->getName());
    }
    pointAttribs(textured, programSkins);
    drawTriangles();
}

}  // namespace duroz2d
