#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/base/GLTypes.h"
#include "engine/base/Types.h"
#include "engine/renderer/RenderCommand.h"

namespace duroz2d {

class GLProgram;
class GLProgramState;
class Texture2D;

// Triangles in node space with one texture, program state and blend
// function. The renderer moves their vertices into world space and draws
// consecutive commands of the same material with one draw call.
class TrianglesCommand : public RenderCommand {
public:
    // Material id of commands that are never merged with their neighbours.
    static constexpr uint32_t MATERIAL_ID_DO_NOT_BATCH = 0;

    // Vertices and the indices of their triangles, three a triangle. The
    // arrays stay the caller's and must live until the frame is drawn.
    struct Triangles {
        V3F_C4B_T2F* verts = nullptr;
        unsigned short* indices = nullptr;
        int vertCount = 0;
        int indexCount = 0;
    };

    TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}

    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags);
    void init(float globalOrder, Texture2D* texture, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags);

    // Binds the texture, sets the blend function and applies the program
    // state, for vertices already in world space.
    void useMaterial() const;

    // A hash of the program, texture and blend function; MATERIAL_ID_DO_NOT_BATCH
    // for a state with values of its own or a command that skips batching.
    uint32_t getMaterialID() const { return _materialID; }
    // Whether the two draw alike: the same program, texture and blend
    // function, and neither is kept from batching.
    bool isBatchableWith(const TrianglesCommand& other) const;

    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blendType; }
    const Triangles& getTriangles() const { return _triangles; }
    size_t getVertexCount() const { return static_cast<size_t>(_triangles.vertCount); }
    size_t getIndexCount() const { return static_cast<size_t>(_triangles.indexCount); }
    const V3F_C4B_T2F* getVertices() const { return _triangles.verts; }
    const unsigned short* getIndices() const { return _triangles.indices; }

protected:
    explicit TrianglesCommand(Type type) : RenderCommand(type) {}

    void generateMaterialID();

    uint32_t _materialID = MATERIAL_ID_DO_NOT_BATCH;
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;
    GLProgram* _program = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
    Triangles _triangles;
};

// Quads (a sprite's, a label's glyphs) as triangles, two a quad, with
// indices shared by every quad command.
class QuadCommand : public TrianglesCommand {
public:
    QuadCommand() : TrianglesCommand(Type::QUAD_COMMAND) {}

    // The quads stay the caller's and must live until the frame is drawn.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType,
              V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount, const Mat4& mv, uint32_t flags);
    void init(float globalOrder, Texture2D* texture, GLProgramState* glProgramState, const BlendFunc& blendType,
              V3F_C4B_T2F_Quad* quads, ptrdiff_t quadCount, const Mat4& mv, uint32_t flags);

    V3F_C4B_T2F_Quad* getQuads() const { return reinterpret_cast<V3F_C4B_T2F_Quad*>(_triangles.verts); }
    ptrdiff_t getQuadCount() const { return _triangles.vertCount / 4; }

    // The most quads one command (or one draw of quads) holds: their
    // vertex indices are 16 bits wide.
    static constexpr ptrdiff_t MAX_QUADS = 65536 / 4;
    // Indices of MAX_QUADS quads, (0, 1, 2) and (3, 2, 1) from each quad's
    // first vertex, for the life of the program.
    static const unsigned short* sharedIndices();
};

}  // namespace duroz2d
