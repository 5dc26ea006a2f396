#pragma once
#include <string>
#include <vector>

#include "engine/3d/MeshVertexAttrib.h"
#include "engine/base/Types.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// One object or group of a Wavefront file: triangles over an interleaved
// vertex array (position, then normal and texture coordinates where the
// file has them), its box, and the diffuse part of its first material.
struct ObjMeshData {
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
};

struct ObjModelData {
    std::string fullPath;
    std::vector<ObjMeshData> meshes;
    // Every triangle's three positions, in file order.
    std::vector<Vec3> triangles;
};

// Limits on what a model may claim: beyond them the file is refused.
constexpr size_t kObjMaxVertices = size_t(1) << 24;

// Parses the .obj at `fullPath` (read through FileUtils, its .mtl files
// too). False with a reason in `error` for a missing or bad file: an index
// outside its array, too many vertices, a material or texture path that
// leaves the resource folders.
bool loadObjModel(const std::string& fullPath, ObjModelData* out, std::string* error);

// Parses .obj text held in memory; `folder` is where its .mtl and texture
// names are looked up.
bool parseObjModel(const std::string& text, const std::string& folder, ObjModelData* out, std::string* error);

// Whether the name ends in ".obj" (any case).
bool isObjFileName(const std::string& path);

}  // namespace duroz2d
