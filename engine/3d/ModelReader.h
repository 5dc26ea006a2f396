#pragma once
#include <string>
#include <vector>

#include "engine/3d/Animation3D.h"
#include "engine/3d/MeshVertexAttrib.h"
#include "engine/base/Types.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// One drawable part of a model: triangles over an interleaved vertex array
// (position, then normal and texture coordinates where the file has them,
// then four blend weights and four blend indices for a skinned mesh), its
// box, and the diffuse part of its material.
struct ModelMeshData {
    std::string name;
    std::vector<float> vertices;
    std::vector<MeshVertexAttrib> attribs;
    int vertexSizeInFloats = 0;
    std::vector<unsigned int> indices;
    Vec3 min;
    Vec3 max;
    // Full path of the diffuse map, empty when there is none.
    std::string diffuseTexture;
    Color4F diffuseColor = Color4F::WHITE;
    // A skinned mesh's palette: slot i is the skeleton bone skinBones[i],
    // reached from the mesh's space through inverseBindPoses[i]. A vertex's
    // blend indices are slots. Empty for a mesh drawn as it stands.
    std::vector<int> skinBones;
    std::vector<Mat4> inverseBindPoses;
};

// A bone of the model's skeleton. Bones come parents first; a root bone's
// parent is -1, and what stands above it in the file is `rootParent`.
struct ModelBoneData {
    std::string name;
    int parent = -1;
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale = Vec3(1.0f, 1.0f, 1.0f);
    Mat4 rootParent;
};

struct ModelData {
    std::string fullPath;
    std::vector<ModelMeshData> meshes;
    // Every triangle's three positions, mesh by mesh, in the model's space.
    std::vector<Vec3> triangles;
    std::vector<ModelBoneData> bones;
    std::vector<Animation3DData> animations;
};

// What a model may cost: beyond any of these the file is refused.
struct ModelLimits {
    // Each file the model reads: the model itself, its materials, buffers.
    size_t maxFileBytes = size_t(256) << 20;
    // Vertices over all meshes, and the corners of their triangles.
    size_t maxVertices = size_t(1) << 24;
    size_t maxIndices = size_t(3) << 24;
    size_t maxBones = 1024;
    // Key frames over all the animations' curves.
    size_t maxAnimationKeys = size_t(1) << 22;
    // How long the importer may take.
    double maxImportSeconds = 20.0;
};

// Reads the model at `fullPath` (glTF 2.0 .gltf and .glb, FBX, Collada .dae,
// Wavefront .obj). The importer runs in a child process, so that a file it
// crashes on or cannot finish costs only that process; every file it opens
// besides the model must lie inside the model's folder or the resource
// folders (on disk: a model named from a package gets none). False with a
// reason in `error` for a missing or bad file, another format, or one past
// the limits.
bool loadModel(const std::string& fullPath, ModelData* out, std::string* error,
               const ModelLimits& limits = ModelLimits());

// The model's animation of that name; the first for "". Null for none.
const Animation3DData* findAnimation(const ModelData& model, const std::string& name);

// Whether the name ends in an extension that loadModel reads (any case).
bool isModelFileName(const std::string& path);

}  // namespace duroz2d
