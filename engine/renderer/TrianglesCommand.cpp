#include "engine/renderer/TrianglesCommand.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                            BlendFunc blendType, const Triangles& triangles, const Mat4& mv, uint32_t flags) {
    RenderCommand::init(globalOrder, mv, flags);
    _triangles = triangles;
    if (_triangles.indexCount % 3 != 0) {
        log("TrianglesCommand: %d indices make no whole triangles; the rest is left out", _triangles.indexCount);
        _triangles.indexCount -= _triangles.indexCount % 3;
    }
    _textureID = textureID;
    _glProgramState = glProgramState;
    _program = glProgramState ? glProgramState->getGLProgram() : nullptr;
    _blendType = blendType;
    generateMaterialID();
}

void TrianglesCommand::init(float globalOrder, Texture2D* texture, GLProgramState* glProgramState,
                            BlendFunc blendType, const Triangles& triangles, const Mat4& mv, uint32_t flags) {
    init(globalOrder, texture ? texture->getName() : 0, glProgramState, blendType, triangles, mv, flags);
}

void TrianglesCommand::generateMaterialID() {
    if (_skipBatching || !_glProgramState || !_glProgramState->isBatchable()) {
        _materialID = MATERIAL_ID_DO_NOT_BATCH;
        return;
    }
    size_t hash = std::hash<const void*>()(_program);
    for (size_t part : {static_cast<size_t>(_textureID), static_cast<size_t>(_blendType.src),
                        static_cast<size_t>(_blendType.dst)}) {
        hash ^= part + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    }
    _materialID = static_cast<uint32_t>(hash ^ (hash >> 32));
    if (_materialID == MATERIAL_ID_DO_NOT_BATCH) {
        _materialID = 1;
    }
}

bool TrianglesCommand::isBatchableWith(const TrianglesCommand& other) const {
    return _materialID != MATERIAL_ID_DO_NOT_BATCH && other._materialID != MATERIAL_ID_DO_NOT_BATCH &&
           !_skipBatching && !other._skipBatching && _program == other._program &&
           _textureID == other._textureID && _blendType == other._blendType;
}

void TrianglesCommand::useMaterial() const {
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blendType.src, _blendType.dst);
    if (_glProgramState) {
        // The renderer has moved the vertices into world space already.
        _glProgramState->apply(Mat4::IDENTITY);
    }
}

namespace {

struct QuadIndices {
    unsigned short values[QuadCommand::MAX_QUADS * 6];
};

constexpr QuadIndices makeQuadIndices() {
    QuadIndices all{};
    for (ptrdiff_t quad = 0; quad < QuadCommand::MAX_QUADS; ++quad) {
        const unsigned short offsets[] = {0, 1, 2, 3, 2, 1};
        for (ptrdiff_t corner = 0; corner < 6; ++corner) {
            all.values[quad * 6 + corner] = static_cast<unsigned short>(quad * 4 + offsets[corner]);
        }
    }
    return all;
}

// Made by the compiler for the most quads a command holds: the table lies
// in the program's read-only pages, which the system pages in as far as
// the quads drawn reach, and never moves, so commands may keep pointers
// into it.
constexpr QuadIndices kQuadIndices = makeQuadIndices();

}  // namespace

const unsigned short* QuadCommand::sharedIndices() { return kQuadIndices.values; }

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                       const BlendFunc& blendType, V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount, const Mat4& mv,
                       uint32_t flags) {
    if (quadCount > MAX_QUADS) {
        log("QuadCommand: %td quads are more than one command draws; %td are drawn", quadCount,
            MAX_QUADS);
        quadCount = MAX_QUADS;
    }
    if (quadCount < 0 || !quads) {
        quadCount = 0;
    }
    Triangles triangles;
    triangles.verts = quads ? &quads->tl : nullptr;
    triangles.vertCount = static_cast<int>(quadCount * 4);
    // The command only reads its indices.
    triangles.indices = const_cast<unsigned short*>(sharedIndices());
    triangles.indexCount = static_cast<int>(quadCount * 6);
    TrianglesCommand::init(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags);
}

void QuadCommand::init(float globalOrder, Texture2D* texture, GLProgramState* glProgramState,
                       const BlendFunc& blendType, V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount, const Mat4& mv,
                       uint32_t flags) {
    init(globalOrder, texture ? texture->getName() : 0, glProgramState, blendType, quads, quadCount, mv, flags);
}

}  // namespace duroz2d
