#include "engine/2d/ParticleSystemQuad.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace duroz2d {

ParticleSystemQuad* ParticleSystemQuad::create() { return initAndAutorelease(new ParticleSystemQuad()); }

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& filename) {
    return initAndAutorelease(new ParticleSystemQuad(),
                              [&](ParticleSystemQuad* p) { return p->initWithFile(filename); });
}

ParticleSystemQuad* ParticleSystemQuad::create(ValueMap& dictionary) {
    return initAndAutorelease(new ParticleSystemQuad(),
                              [&](ParticleSystemQuad* p) { return p->initWithDictionary(dictionary); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return initAndAutorelease(new ParticleSystemQuad(),
                              [&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

ParticleSystemQuad::ParticleSystemQuad() {
    _texCoords[0] = Tex2F(0, 1);
    _texCoords[1] = Tex2F(1, 1);
    _texCoords[2] = Tex2F(0, 0);
    _texCoords[3] = Tex2F(1, 0);
}

ParticleSystemQuad::~ParticleSystemQuad() = default;

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) {
        return false;
    }
    std::vector<V3F_C4B_T2F_Quad>(static_cast<size_t>(numberOfParticles)).swap(_quads);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, _texture));
    return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles) {
    const int before = _totalParticles;
    ParticleSystem::setTotalParticles(totalParticles);
    if (_totalParticles == before && totalParticles != before) {
        return;  // refused
    }
    if (_quads.size() < static_cast<size_t>(_allocatedParticles)) {
        _quads.resize(static_cast<size_t>(_allocatedParticles));
    }
    if (_batchNode) {
        _batchNode->updateAllAtlasIndexes();
    }
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& rect, bool rotated) {
    if (!_texture) {
        return;
    }
    const Size points = _texture->getContentSize();
    const auto wide = static_cast<float>(_texture->getPixelsWide());
    const auto high = static_cast<float>(_texture->getPixelsHigh());
    const float scaleX = points.width > 0 ? wide / points.width : 1.0f;
    const float scaleY = points.height > 0 ? high / points.height : 1.0f;
    const float atlasWidth = wide > 0 ? wide : 1.0f;
    const float atlasHeight = high > 0 ? high : 1.0f;
    const float x = rect.origin.x * scaleX;
    const float y = rect.origin.y * scaleY;
    const float width = rect.size.width * scaleX;
    const float height = rect.size.height * scaleY;
    // A rotated rectangle lies a quarter turned: its width runs down the texture.
    const float left = x / atlasWidth;
    const float top = y / atlasHeight;
    const float right = (x + (rotated ? height : width)) / atlasWidth;
    const float bottom = (y + (rotated ? width : height)) / atlasHeight;
    if (rotated) {
        _texCoords[0] = Tex2F(left, top);
        _texCoords[1] = Tex2F(left, bottom);
        _texCoords[2] = Tex2F(right, top);
        _texCoords[3] = Tex2F(right, bottom);
    } else {
        _texCoords[0] = Tex2F(left, bottom);
        _texCoords[1] = Tex2F(right, bottom);
        _texCoords[2] = Tex2F(left, top);
        _texCoords[3] = Tex2F(right, top);
    }
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    ParticleSystem::setTexture(texture);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture));
    initTexCoordsWithRect(rect, false);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect());
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return;
    }
    Texture2D* texture = spriteFrame->getTexture();
    if (!texture) {
        log("ParticleSystemQuad: the sprite frame has no texture; the display frame stays");
        return;
    }
    ParticleSystem::setTexture(texture);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture));
    initTexCoordsWithRect(spriteFrame->getRect(), spriteFrame->isRotated());
}

void ParticleSystemQuad::listenRendererRecreated(EventCustom* /*event*/) {}

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* batchNode) {
    ParticleSystem::setBatchNode(batchNode);
    _batchQuadsWritten = 0;
}

V3F_C4B_T2F_Quad* ParticleSystemQuad::getQuads() {
    if (_batchNode) {
        TextureAtlas* atlas = _batchNode->getTextureAtlas();
        if (!atlas || atlas->getTotalQuads() < static_cast<ptrdiff_t>(_atlasIndex) + _totalParticles) {
            return nullptr;
        }
        return atlas->getQuads() + _atlasIndex;
    }
    return _quads.data();
}

void ParticleSystemQuad::setQuad(V3F_C4B_T2F_Quad& quad, size_t i, const Vec2& position) const {
    const ParticleData& p = _particleData;
    const float a = p.colorA[i];
    const float alpha = _opacityModifyRGB ? a : 1.0f;
    const auto byte = [](float value) {
        return static_cast<GLubyte>(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255.0f));
    };
    const Color4B color(byte(p.colorR[i] * alpha), byte(p.colorG[i] * alpha), byte(p.colorB[i] * alpha), byte(a));
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    quad.bl.texCoords = _texCoords[0];
    quad.br.texCoords = _texCoords[1];
    quad.tl.texCoords = _texCoords[2];
    quad.tr.texCoords = _texCoords[3];

    const float half = p.size[i] / 2;
    const float x = position.x;
    const float y = position.y;
    if (p.rotation[i] != 0) {
        // Clockwise by the rotation in degrees, as nodes turn.
        const float r = -p.rotation[i] * 0.01745329252f;
        const float c = std::cos(r);
        const float s = std::sin(r);
        const auto corner = [&](float cx, float cy) { return Vec3(x + cx * c - cy * s, y + cx * s + cy * c, 0); };
        quad.bl.vertices = corner(-half, -half);
        quad.br.vertices = corner(half, -half);
        quad.tl.vertices = corner(-half, half);
        quad.tr.vertices = corner(half, half);
    } else {
        quad.bl.vertices = Vec3(x - half, y - half, 0);
        quad.br.vertices = Vec3(x + half, y - half, 0);
        quad.tl.vertices = Vec3(x - half, y + half, 0);
        quad.tr.vertices = Vec3(x + half, y + half, 0);
    }
}

void ParticleSystemQuad::updateParticleQuads() {
    V3F_C4B_T2F_Quad* quads = getQuads();
    if (!quads) {
        return;
    }
    const ParticleData& p = _particleData;
    const Vec2 offset = _batchNode ? _position : Vec2::ZERO;
    const auto count = static_cast<size_t>(_particleCount);
    switch (_positionType) {
        case PositionType::FREE: {
            // Birth points are in world space; the particles follow them there.
            const Mat4 worldToNode = getWorldToNodeTransform();
            for (size_t i = 0; i < count; ++i) {
                Vec3 start(p.startPosX[i], p.startPosY[i], 0);
                worldToNode.transformPoint(&start);
                setQuad(quads[i], i, Vec2(p.posx[i] + start.x + offset.x, p.posy[i] + start.y + offset.y));
            }
            break;
        }
        case PositionType::RELATIVE: {
            const Vec2 current = getCurrentPos();
            for (size_t i = 0; i < count; ++i) {
                setQuad(quads[i], i,
                        Vec2(p.posx[i] - (current.x - p.startPosX[i]) + offset.x,
                             p.posy[i] - (current.y - p.startPosY[i]) + offset.y));
            }
            break;
        }
        default:
            for (size_t i = 0; i < count; ++i) {
                setQuad(quads[i], i, Vec2(p.posx[i] + offset.x, p.posy[i] + offset.y));
            }
            break;
    }
    blankDeadBatchQuads(quads);
}

void ParticleSystemQuad::blankDeadBatchQuads(V3F_C4B_T2F_Quad* quads) {
    if (_batchNode) {
        // The batch node draws every slot: the dead particles' go blank.
        if (_batchQuadsWritten > _particleCount) {
            std::memset(static_cast<void*>(quads + _particleCount), 0,
                        sizeof(V3F_C4B_T2F_Quad) * static_cast<size_t>(_batchQuadsWritten - _particleCount));
        }
        _batchQuadsWritten = _particleCount;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || _batchNode || _particleCount <= 0 || !_texture) {
        return;
    }
    _customCommand.init(getGlobalZOrder(), transform, flags);
    _customCommand.func = [this, renderer, transform] {
        drawQuads(renderer, _quads.data(), static_cast<size_t>(_particleCount), _texture, getGLProgramState(),
                  _blendFunc, transform);
    };
    renderer->addCommand(&_customCommand);
}

namespace {

// Indices of the quads, (0, 1, 2) and (3, 2, 1) from each quad's first
// vertex, 32 bits wide so that one call draws any count. Grown as needed;
// a draw uses them at once, so no pointer outlives a growth.
const GLuint* quadIndices(size_t quads) {
    static std::vector<GLuint> indices;
    const size_t had = indices.size() / 6;
    if (had < quads) {
        indices.resize(quads * 6);
        for (size_t q = had; q < quads; ++q) {
            const auto first = static_cast<GLuint>(q * 4);
            GLuint* six = &indices[q * 6];
            six[0] = first;
            six[1] = first + 1;
            six[2] = first + 2;
            six[3] = first + 3;
            six[4] = first + 2;
            six[5] = first + 1;
        }
    }
    return indices.data();
}

}  // namespace

void ParticleSystemQuad::drawQuads(Renderer* renderer, const V3F_C4B_T2F_Quad* quads, size_t count,
                                   Texture2D* texture, GLProgramState* state, const BlendFunc& blendFunc,
                                   const Mat4& transform) {
    if (count == 0 || !quads || !texture || !state) {
        return;
    }
    state->apply(transform);
    GL::blendFunc(blendFunc.src, blendFunc.dst);
    GL::bindTexture2D(texture->getName());
    GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GL::pointInterleavedVertices(&quads->tl, sizeof(V3F_C4B_T2F), 3, offsetof(V3F_C4B_T2F, colors),
                                 offsetof(V3F_C4B_T2F, texCoords));
    GL::drawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, quadIndices(count));
    if (renderer) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(static_cast<ptrdiff_t>(count * 6));
    }
}

}  // namespace duroz2d
