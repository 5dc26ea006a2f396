#pragma once
#include <string>
#include <vector>

#include "engine/3d/MeshVertexAttrib.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

class GLProgramState;
class Material;
class MeshIndexData;
class MeshSkin;
class Renderer;
class Sprite3DMaterial;
class Technique;
class Texture2D;
struct ModelMeshData;

// One drawable part of a 3D model: an interleaved vertex array, its
// triangles, its layout, a texture or colour, and the state it draws with.
// A skinned mesh is drawn where its skin's bones have it each frame: by the
// skinning programs from the bone palette, or, where the palette is larger
// than the program takes (or the program has no palette), from vertices
// skinned on the CPU. Its vertices and triangles go into GL buffers on its
// first draw, so a mesh made on a worker thread holds no GL object until
// the main thread draws it; vertices skinned on the CPU are drawn from
// client memory.
class Mesh : public Ref {
public:
    static Mesh* create(const ModelMeshData& data);
    Mesh();
    ~Mesh() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    ssize_t getMeshVertexAttribCount() const { return static_cast<ssize_t>(_attribs.size()); }
    // The attribute at `index`; an empty one outside the layout.
    const MeshVertexAttrib& getMeshVertexAttribute(int index);
    int getVertexSizeInBytes() const { return _vertexSizeInFloats * static_cast<int>(sizeof(float)); }
    const std::vector<float>& getVertices() const { return _vertices; }
    const std::vector<unsigned int>& getIndices() const { return _indices; }
    bool hasVertexAttrib(int vertexAttrib) const;

    // The box of the vertices, in the mesh's own space.
    void calculateAABB();
    const Vec3& getBoxMin() const { return _boxMin; }
    const Vec3& getBoxMax() const { return _boxMax; }

    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // The material's colour, multiplied with the texture or drawn alone.
    void setDiffuseColor(const Color4F& color) { _diffuseColor = color; }
    const Color4F& getDiffuseColor() const { return _diffuseColor; }
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setForce2DQueue(bool force2D) { _force2DQueue = force2D; }
    bool isForce2DQueue() const { return _force2DQueue; }

    // Retained. While set, the mesh draws with it (its program and
    // uniforms) in place of its material; null goes back to the material.
    void setGLProgramState(GLProgramState* glProgramState);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    // Retained; null draws the mesh as it stands. The mesh keeps no
    // separate index data: a null one clears.
    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin; }
    void setMeshIndexData(MeshIndexData* indexData) { _meshIndexData = indexData; }
    MeshIndexData* getMeshIndexData() const { return _meshIndexData; }


    // Retained. A built-in 3D sprite material draws with the engine's mesh
    // programs; any other draws each pass of its current technique.
    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }

    void setCullFaceEnabled(bool enabled) { _cullFaceEnabled = enabled; }
    void setCullFace(GLenum face) { _cullFace = face; }

    // Queues the mesh's command: depth tested, written unless it blends
    // (or forceDepthWrite), through the visiting camera's view-projection.
    void draw(Renderer* renderer, float globalZ, const Mat4& transform, uint32_t flags, unsigned int lightMask,
              const Vec4& color, bool forceDepthWrite);

    // Whether the last draw found the mesh blending.
    bool isTransparent() const { return _transparent; }

    // Whether the last draw skinned the mesh on the CPU.
    bool isSkinnedOnCpu() const { return _skinnedOnCpu; }

private:
    void execute(const Mat4& transform, const Vec4& color, unsigned int lightMask, bool depthWrite);
    void drawWithProgramState(const Mat4& transform);
    void drawWithTechnique(Technique* technique, const Mat4& transform);
    void drawBuiltIn(Sprite3DMaterial* builtIn, const Mat4& transform, const Vec4& color, unsigned int lightMask);
    // The vertices to point at: the mesh's own, or, when the program does
    // not skin them, the skinned copy.
    const float* verticesFor(bool programSkins);
    void pointAttribs(bool textured, bool programSkins);
    void drawTriangles();
    void uploadBuffers();

    std::string _name;
    std::vector<float> _vertices;
    std::vector<unsigned int> _indices;
    std::vector<MeshVertexAttrib> _attribs;
    int _vertexSizeInFloats = 0;
    Vec3 _boxMin;
    Vec3 _boxMax;
    bool _visible = true;
    Texture2D* _texture = nullptr;
    Color4F _diffuseColor = Color4F::WHITE;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _blendSet = false;
    bool _force2DQueue = false;
    bool _transparent = false;
    bool _cullFaceEnabled = true;
    GLenum _cullFace = 0x0405;  // GL_BACK
    GLProgramState* _glProgramState = nullptr;
    MeshSkin* _skin = nullptr;
    MeshIndexData* _meshIndexData = nullptr;
    Material* _material = nullptr;
    CustomCommand _command;
    std::vector<float> _skinnedVertices;
    bool _skinnedOnCpu = false;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    uint32_t _enabledAttribs = 0;
};

}  // namespace duroz2d
