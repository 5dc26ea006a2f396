#include "engine/3d/ObjModel.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include <GL/glew.h>
#include <tiny_obj_loader.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourcePath.h"
#include "engine/renderer/GLProgram.h"

namespace duroz2d {

namespace {

// The full path of a file that a model names relative to its own folder,
// or "" when it is absolute or leaves both that folder and the resource
// folders.
std::string resolveModelFile(const std::string& folder, const std::string& name, std::string* why) {
    if (name.empty() || name[0] == '/') {
        *why = "\"" + name + "\" is refused: the files a model names are relative to it";
        return std::string();
    }
    const NamedResource resource = resolveNamedResource(folder, name, folder);
    if (!resource.inside) {
        *why = "\"" + name + "\" is refused: it leaves the resource folders";
        return std::string();
    }
    return resource.path;
}

// Reads the .mtl files a model names through FileUtils, inside its folders.
class ModelMaterialReader : public tinyobj::MaterialReader {
public:
    explicit ModelMaterialReader(std::string folder) : _folder(std::move(folder)) {}

    bool operator()(const std::string& matId, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* matMap, std::string* warn, std::string* err) override {
        std::string why;
        const std::string path = resolveModelFile(_folder, matId, &why);
        if (path.empty()) {
            *warn += why + "\n";
            return false;
        }
        const std::string text = FileUtils::getInstance()->getStringFromFile(path);
        if (text.empty()) {
            *warn += "material file \"" + matId + "\" is missing or empty\n";
            return false;
        }
        std::istringstream stream(text);
        tinyobj::LoadMtl(matMap, materials, &stream, warn, err);
        return true;
    }

private:
    std::string _folder;
};

struct VertexKey {
    int v, n, t;
    bool operator==(const VertexKey& o) const { return v == o.v && n == o.n && t == o.t; }
};
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        return (size_t(uint32_t(k.v)) * 73856093u) ^ (size_t(uint32_t(k.n)) * 19349663u) ^ (size_t(uint32_t(k.t)) * 83492791u);
    }
};

MeshVertexAttrib attribOf(int size, int vertexAttrib) {
    MeshVertexAttrib attrib;
    attrib.size = size;
    attrib.type = GL_FLOAT;
    attrib.vertexAttrib = vertexAttrib;
    attrib.attribSizeBytes = size * static_cast<int>(sizeof(float));
    return attrib;
}

bool indexInRange(int index, size_t count, bool optional) {
    if (index < 0) {
        return optional && index == -1;
    }
    return static_cast<size_t>(index) < count;
}

bool buildMesh(const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape,
               const std::vector<tinyobj::material_t>& materials, const std::string& folder, ObjModelData* model,
               size_t* vertexTotal, std::string* error) {
    const auto& indices = shape.mesh.indices;
    const size_t positions = attrib.vertices.size() / 3;
    const size_t normals = attrib.normals.size() / 3;
    const size_t texcoords = attrib.texcoords.size() / 2;
    bool hasNormal = false;
    bool hasTexCoord = false;
    for (size_t i = 0; i < indices.size(); ++i) {
        const tinyobj::index_t& index = indices[i];
        if (!indexInRange(index.vertex_index, positions, false) || !indexInRange(index.normal_index, normals, true) ||
            !indexInRange(index.texcoord_index, texcoords, true)) {
            *error = "face vertex " + std::to_string(i + 1) + " of \"" + shape.name + "\" names no vertex of the file";
            return false;
        }
        hasNormal = hasNormal || index.normal_index >= 0;
        hasTexCoord = hasTexCoord || index.texcoord_index >= 0;
    }
    ObjMeshData mesh;
    mesh.name = shape.name;
    mesh.attribs.push_back(attribOf(3, GLProgram::VERTEX_ATTRIB_POSITION));
    if (hasNormal) {
        mesh.attribs.push_back(attribOf(3, GLProgram::VERTEX_ATTRIB_NORMAL));
    }
    if (hasTexCoord) {
        mesh.attribs.push_back(attribOf(2, GLProgram::VERTEX_ATTRIB_TEX_COORD));
    }
    mesh.vertexSizeInFloats = 3 + (hasNormal ? 3 : 0) + (hasTexCoord ? 2 : 0);
    std::unordered_map<VertexKey, unsigned int, VertexKeyHash> unique;
    mesh.indices.reserve(indices.size());
    bool first = true;
    for (const tinyobj::index_t& index : indices) {
        const float* p = &attrib.vertices[3 * size_t(index.vertex_index)];
        model->triangles.emplace_back(p[0], p[1], p[2]);
        const VertexKey key{index.vertex_index, index.normal_index, index.texcoord_index};
        auto found = unique.find(key);
        if (found != unique.end()) {
            mesh.indices.push_back(found->second);
            continue;
        }
        if (++*vertexTotal > kObjMaxVertices) {
            *error = "the model has more than " + std::to_string(kObjMaxVertices) + " vertices";
            return false;
        }
        const auto id = static_cast<unsigned int>(unique.size());
        unique.emplace(key, id);
        mesh.indices.push_back(id);
        mesh.vertices.insert(mesh.vertices.end(), p, p + 3);
        if (hasNormal) {
            if (index.normal_index >= 0) {
                const float* n = &attrib.normals[3 * size_t(index.normal_index)];
                mesh.vertices.insert(mesh.vertices.end(), n, n + 3);
            } else {
                mesh.vertices.insert(mesh.vertices.end(), {0.0f, 0.0f, 0.0f});
            }
        }
        if (hasTexCoord) {
            if (index.texcoord_index >= 0) {
                const float* t = &attrib.texcoords[2 * size_t(index.texcoord_index)];
                // The file's v runs up from the image's bottom row; textures start at the top.
                mesh.vertices.insert(mesh.vertices.end(), {t[0], 1.0f - t[1]});
            } else {
                mesh.vertices.insert(mesh.vertices.end(), {0.0f, 0.0f});
            }
        }
        const Vec3 point(p[0], p[1], p[2]);
        if (first) {
            mesh.min = mesh.max = point;
            first = false;
        } else {
            mesh.min.set(std::min(mesh.min.x, point.x), std::min(mesh.min.y, point.y), std::min(mesh.min.z, point.z));
            mesh.max.set(std::max(mesh.max.x, point.x), std::max(mesh.max.y, point.y), std::max(mesh.max.z, point.z));
        }
    }
    const int materialId = shape.mesh.material_ids.empty() ? -1 : shape.mesh.material_ids.front();
    if (materialId >= 0 && static_cast<size_t>(materialId) < materials.size()) {
        const tinyobj::material_t& material = materials[size_t(materialId)];
        mesh.diffuseColor = Color4F(material.diffuse[0], material.diffuse[1], material.diffuse[2], material.dissolve);
        if (!material.diffuse_texname.empty()) {
            std::string why;
            mesh.diffuseTexture = resolveModelFile(folder, material.diffuse_texname, &why);
            if (mesh.diffuseTexture.empty()) {
                log("Sprite3D: the diffuse map of \"%s\": %s", shape.name.c_str(), why.c_str());
            }
        }
    }
    model->meshes.push_back(std::move(mesh));
    return true;
}

}  // namespace

bool isObjFileName(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string ending = path.substr(path.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".obj";
}

bool parseObjModel(const std::string& text, const std::string& folder, ObjModelData* out, std::string* error) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn;
    std::string err;
    std::istringstream stream(text);
    ModelMaterialReader reader(folder);
    const bool parsed = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &reader, true, false);
    if (!warn.empty()) {
        log("Sprite3D: %s", warn.c_str());
    }
    if (!parsed) {
        *error = err.empty() ? std::string("the file is not a Wavefront model") : err;
        return false;
    }
    if (attrib.vertices.size() / 3 > kObjMaxVertices) {
        *error = "the model has more than " + std::to_string(kObjMaxVertices) + " vertices";
        return false;
    }
    ObjModelData model;
    size_t vertexTotal = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        if (shape.mesh.indices.empty()) {
            continue;
        }
        if (!buildMesh(attrib, shape, materials, folder, &model, &vertexTotal, error)) {
            return false;
        }
    }
    if (model.meshes.empty()) {
        *error = "the model has no faces";
        return false;
    }
    *out = std::move(model);
    return true;
}

bool loadObjModel(const std::string& fullPath, ObjModelData* out, std::string* error) {
    if (!isObjFileName(fullPath)) {
        *error = "only Wavefront .obj models are read";
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string found = files->fullPathForFilename(fullPath);
    const std::string text = found.empty() ? std::string() : files->getStringFromFile(found);
    if (text.empty()) {
        *error = "the file is missing or empty";
        return false;
    }
    const size_t slash = found.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : found.substr(0, slash);
    if (!parseObjModel(text, folder, out, error)) {
        return false;
    }
    out->fullPath = found;
    return true;
}

}  // namespace duroz2d
