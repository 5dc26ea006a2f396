// The module that reads models with Assimp (duroz_model_import): the engine
// opens it when it imports its first model (ModelImport.cpp), so that a game
// that reads none never maps Assimp nor what it links.
#include "engine/3d/ModelImport.h"

#include <assimp/BaseImporter.h>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <GL/glew.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <unordered_map>

#include "engine/platform/ResourcePath.h"
#include "engine/renderer/GLProgram.h"

namespace duroz2d {

namespace {

// The one Assimp importer kept for each format read: every other importer
// is taken out, so a file that its own importer refuses is never offered
// to the rest by its signature.
const char* const kImporters[] = {"glTF2 Importer", "Autodesk FBX Importer", "Collada Importer",
                                  "Wavefront Object Importer"};

constexpr unsigned int kImportSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_SortByPType |
                                      aiProcess_LimitBoneWeights | aiProcess_FlipUVs |
                                      aiProcess_ValidateDataStructure;
constexpr int kWeightsPerVertex = 4;
// Far more nodes than any skeleton: a bound on the walk of a hostile tree.
constexpr size_t kMaxNodes = size_t(1) << 20;

// The size of a regular file, -1 for none.
long long regularFileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1;
}

// The whole file, read with the system's calls alone; null when it does not
// read or is not `size` bytes long.
Data readWholeFile(const std::string& path, size_t size) {
    Data data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return data;
    }
    auto* bytes = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    size_t done = 0;
    while (bytes && done < size) {
        const ssize_t got = ::read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (!bytes || done != size) {
        std::free(bytes);
        return data;
    }
    data.fastSet(bytes, static_cast<ssize_t>(size));
    return data;
}

// A whole file in memory, as Assimp reads it. It stays in the list of the
// streams open while it lives: Assimp closes some of its streams, deletes
// others, and leaves some open when a file fails part way.
class ModelFileStream : public Assimp::IOStream {
public:
    using OpenStreams = std::vector<ModelFileStream*>;
    ModelFileStream(std::shared_ptr<const Data> data, std::shared_ptr<OpenStreams> open)
        : _data(std::move(data)), _open(std::move(open)) {
        _open->push_back(this);
    }
    ~ModelFileStream() override { _open->erase(std::remove(_open->begin(), _open->end(), this), _open->end()); }
    size_t Read(void* buffer, size_t size, size_t count) override {
        if (size == 0 || count == 0) {
            return 0;
        }
        const size_t left = static_cast<size_t>(_data->getSize()) - _at;
        const size_t whole = std::min(count, left / size);
        std::memcpy(buffer, _data->getBytes() + _at, whole * size);
        _at += whole * size;
        return whole;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override {
        const size_t size = static_cast<size_t>(_data->getSize());
        const size_t base = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? _at : size;
        if (offset > size || base > size - offset) {
            return aiReturn_FAILURE;
        }
        _at = base + offset;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return _at; }
    size_t FileSize() const override { return static_cast<size_t>(_data->getSize()); }
    void Flush() override {}

private:
    std::shared_ptr<const Data> _data;
    std::shared_ptr<OpenStreams> _open;
    size_t _at = 0;
};

// What Assimp may open for one model: the model itself (read already), and
// files it names inside the roots, together within the byte budget.
class ModelFileSystem : public Assimp::IOSystem {
public:
    ModelFileSystem(const ModelImportRequest& request, std::vector<std::string>* notes)
        : _request(request), _folder(modelFolderOf(request.path)), _notes(notes),
          _spent(static_cast<size_t>(request.bytes->getSize())) {}
    // What an importer left open goes with it.
    ~ModelFileSystem() override {
        while (!_open->empty()) {
            delete _open->back();
        }
    }

    bool Exists(const char* file) const override {
        std::string path;
        return resolve(file, &path, nullptr) && regularFileSize(path) >= 0;
    }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        if (!file || !mode || std::strpbrk(mode, "wa+")) {
            return nullptr;
        }
        std::string path;
        std::string why;
        if (!resolve(file, &path, &why)) {
            _notes->push_back(why);
            _missed = true;
            return nullptr;
        }
        if (path == _request.path) {
            return new ModelFileStream(_request.bytes, _open);
        }
        const long long size = regularFileSize(path);
        if (size <= 0) {
            _notes->push_back(std::string("\"") + file + "\", which it names, is missing or empty");
            _missed = true;
            return nullptr;
        }
        const size_t budget = _request.limits.maxFileBytes;
        if (static_cast<unsigned long long>(size) > budget - std::min(budget, _spent)) {
            _overBudget = "its files come to more than " + std::to_string(budget) + " bytes";
            return nullptr;
        }
        auto data = std::make_shared<Data>(readWholeFile(path, static_cast<size_t>(size)));
        if (data->isNull()) {
            return nullptr;
        }
        _spent += static_cast<size_t>(data->getSize());
        return new ModelFileStream(std::move(data), _open);
    }
    void Close(Assimp::IOStream* stream) override { delete stream; }

    // Why the files went past the budget; empty while they have not.
    const std::string& overBudget() const { return _overBudget; }
    // Whether a file the model names was missing or refused.
    bool missedAFile() const { return _missed; }

private:
    // The model itself, or a file it names relative to its folder (an
    // absolute name must lie in a root as it stands).
    bool resolve(const char* file, std::string* path, std::string* why) const {
        if (!file) {
            return false;
        }
        if (_request.path == file) {
            *path = _request.path;
            return true;
        }
        std::string name = file;
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::filesystem::path joined =
            name.empty() || name[0] == '/' ? std::filesystem::path(name) : std::filesystem::path(_folder) / name;
        *path = joined.lexically_normal().string();
        const bool inside = !name.empty() && std::any_of(_request.roots.begin(), _request.roots.end(),
                                                         [&](const std::string& root) {
                                                             return isPathInsideFolder(*path, root);
                                                         });
        if (!inside && why) {
            *why = "\"" + name + "\" is refused: it leaves the resource folders";
        }
        return inside;
    }

    const ModelImportRequest& _request;
    std::string _folder;
    std::vector<std::string>* _notes;
    size_t _spent;
    bool _missed = false;
    std::string _overBudget;
    std::shared_ptr<ModelFileStream::OpenStreams> _open = std::make_shared<ModelFileStream::OpenStreams>();
};

// Keeps only the importers of the formats read.
void keepOnlyOurImporters(Assimp::Importer* importer) {
    std::vector<Assimp::BaseImporter*> others;
    for (size_t i = 0; i < importer->GetImporterCount(); ++i) {
        const aiImporterDesc* info = importer->GetImporterInfo(i);
        const bool ours = info && std::any_of(std::begin(kImporters), std::end(kImporters),
                                              [info](const char* name) { return std::strcmp(info->mName, name) == 0; });
        if (!ours) {
            others.push_back(importer->GetImporter(i));
        }
    }
    // An unregistered importer is no longer the Importer's to delete.
    for (Assimp::BaseImporter* other : others) {
        if (importer->UnregisterLoader(other) == aiReturn_SUCCESS) {
            delete other;
        }
    }
}

Mat4 matrixOf(const aiMatrix4x4& m) {
    return Mat4(m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4);
}

bool finite(const Mat4& m) {
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

MeshVertexAttrib attribOf(int size, int vertexAttrib) {
    MeshVertexAttrib attrib;
    attrib.size = size;
    attrib.type = GL_FLOAT;
    attrib.vertexAttrib = vertexAttrib;
    attrib.attribSizeBytes = size * static_cast<int>(sizeof(float));
    return attrib;
}

// The scene's nodes in depth-first order, parents first.
struct NodeEntry {
    const aiNode* node = nullptr;
    int parent = -1;
    Mat4 global;
};

bool collectNodes(const aiScene* scene, std::vector<NodeEntry>* nodes, std::string* error) {
    std::vector<std::pair<const aiNode*, int>> pending{{scene->mRootNode, -1}};
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (!node) {
            continue;
        }
        if (nodes->size() >= kMaxNodes) {
            *error = "the model has more than " + std::to_string(kMaxNodes) + " nodes";
            return false;
        }
        NodeEntry entry;
        entry.node = node;
        entry.parent = parent;
        const Mat4 local = matrixOf(node->mTransformation);
        entry.global = parent < 0 ? local : (*nodes)[size_t(parent)].global * local;
        const int index = static_cast<int>(nodes->size());
        nodes->push_back(entry);
        for (unsigned int i = node->mNumChildren; i-- > 0;) {
            pending.emplace_back(node->mChildren[i], index);
        }
    }
    return true;
}

// Turns one imported scene into the engine's model.
class SceneReader {
public:
    // Without `materials` every mesh is white and untextured.
    SceneReader(const aiScene* scene, const ModelLimits& limits, bool materials, ModelData* out,
                std::vector<std::string>* notes)
        : _scene(scene), _limits(limits), _materials(materials), _out(out), _notes(notes) {}

    bool read(std::string* error) {
        return collectNodes(_scene, &_nodes, error) && readSkeleton(error) && readMeshes(error) &&
               readAnimations(error);
    }

private:
    int nodeNamed(const std::string& name) const {
        const auto found = _byName.find(name);
        return found == _byName.end() ? -1 : found->second;
    }

    // The bones are the nodes that skins name or animations move, the mesh
    // nodes below them, and every node between two of those; what lies
    // above the topmost stays fixed in each root bone's parent transform.
    bool readSkeleton(std::string* error) {
        for (size_t i = _nodes.size(); i-- > 0;) {
            _byName[_nodes[i].node->mName.C_Str()] = static_cast<int>(i);
        }
        std::vector<char> member(_nodes.size(), 0);
        for (unsigned int m = 0; m < _scene->mNumMeshes; ++m) {
            const aiMesh* mesh = _scene->mMeshes[m];
            for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
                const int node = nodeNamed(mesh->mBones[b]->mName.C_Str());
                if (node < 0) {
                    *error = std::string("a skin names the bone \"") + mesh->mBones[b]->mName.C_Str() +
                             "\", which is no node of the model";
                    return false;
                }
                member[size_t(node)] = 1;
            }
        }
        for (unsigned int a = 0; a < _scene->mNumAnimations; ++a) {
            const aiAnimation* animation = _scene->mAnimations[a];
            for (unsigned int c = 0; c < animation->mNumChannels; ++c) {
                const int node = nodeNamed(animation->mChannels[c]->mNodeName.C_Str());
                if (node >= 0) {
                    member[size_t(node)] = 1;
                }
            }
        }
        std::vector<char> below(_nodes.size(), 0);  // a member above
        for (size_t i = 0; i < _nodes.size(); ++i) {
            const int parent = _nodes[i].parent;
            below[i] = parent >= 0 && (member[size_t(parent)] || below[size_t(parent)]);
        }
        for (size_t i = 0; i < _nodes.size(); ++i) {
            member[i] = member[i] || (below[i] && _nodes[i].node->mNumMeshes > 0);
        }
        std::vector<char> above(_nodes.size(), 0);  // a member below
        for (size_t i = _nodes.size(); i-- > 0;) {
            const int parent = _nodes[i].parent;
            if (parent >= 0 && (member[i] || above[i])) {
                above[size_t(parent)] = 1;
            }
        }
        _boneOfNode.assign(_nodes.size(), -1);
        for (size_t i = 0; i < _nodes.size(); ++i) {
            if (!member[i] && !(below[i] && above[i])) {
                continue;
            }
            if (_out->bones.size() >= _limits.maxBones) {
                *error = "the model has more than " + std::to_string(_limits.maxBones) + " bones";
                return false;
            }
            addBone(i);
        }
        return true;
    }

    void addBone(size_t node) {
        const NodeEntry& entry = _nodes[node];
        ModelBoneData bone;
        bone.name = entry.node->mName.C_Str();
        int up = entry.parent;
        while (up >= 0 && _boneOfNode[size_t(up)] < 0) {
            up = _nodes[size_t(up)].parent;
        }
        bone.parent = up < 0 ? -1 : _boneOfNode[size_t(up)];
        if (bone.parent < 0 && entry.parent >= 0) {
            bone.rootParent = _nodes[size_t(entry.parent)].global;
        }
        const Mat4 local = matrixOf(entry.node->mTransformation);
        if (!local.decompose(&bone.scale, &bone.rotation, &bone.translation)) {
            local.getTranslation(&bone.translation);
        }
        _boneOfNode[node] = static_cast<int>(_out->bones.size());
        const Mat4 parentModel = bone.parent < 0 ? bone.rootParent : _boneModel[size_t(bone.parent)];
        _boneModel.push_back(parentModel * local);
        _out->bones.push_back(bone);
    }

    bool readMeshes(std::string* error) {
        for (size_t n = 0; n < _nodes.size(); ++n) {
            const aiNode* node = _nodes[n].node;
            for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
                if (node->mMeshes[i] >= _scene->mNumMeshes) {
                    *error = "a node names a mesh the model does not have";
                    return false;
                }
                const aiMesh* mesh = _scene->mMeshes[node->mMeshes[i]];
                if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || mesh->mNumFaces == 0) {
                    continue;
                }
                if (!readMesh(mesh, n, error)) {
                    return false;
                }
            }
        }
        if (_out->meshes.empty() && _scene->mNumAnimations == 0) {
            *error = "the model has no faces";
            return false;
        }
        return true;
    }

    bool withinCounts(const aiMesh* mesh, std::string* error) {
        _vertexTotal += mesh->mNumVertices;
        _indexTotal += size_t(mesh->mNumFaces) * 3;
        if (_vertexTotal > _limits.maxVertices) {
            *error = "the model has more than " + std::to_string(_limits.maxVertices) + " vertices";
            return false;
        }
        if (_indexTotal > _limits.maxIndices) {
            *error = "the model has more than " + std::to_string(_limits.maxIndices / 3) + " triangles";
            return false;
        }
        return true;
    }

    bool readMesh(const aiMesh* mesh, size_t node, std::string* error) {
        if (!withinCounts(mesh, error)) {
            return false;
        }
        ModelMeshData data;
        data.name = mesh->mName.length ? mesh->mName.C_Str() : _nodes[node].node->mName.C_Str();
        const bool hasNormal = mesh->mNormals != nullptr;
        const bool hasTexCoord = mesh->mTextureCoords[0] != nullptr;
        const int rigidBone = mesh->mNumBones == 0 ? _boneOfNode[node] : -1;
        const bool skinned = mesh->mNumBones > 0 || rigidBone >= 0;
        data.attribs.push_back(attribOf(3, GLProgram::VERTEX_ATTRIB_POSITION));
        if (hasNormal) {
            data.attribs.push_back(attribOf(3, GLProgram::VERTEX_ATTRIB_NORMAL));
        }
        if (hasTexCoord) {
            data.attribs.push_back(attribOf(2, GLProgram::VERTEX_ATTRIB_TEX_COORD));
        }
        if (skinned) {
            data.attribs.push_back(attribOf(kWeightsPerVertex, GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT));
            data.attribs.push_back(attribOf(kWeightsPerVertex, GLProgram::VERTEX_ATTRIB_BLEND_INDEX));
        }
        data.vertexSizeInFloats = std::accumulate(data.attribs.begin(), data.attribs.end(), 0,
                                                  [](int sum, const MeshVertexAttrib& a) { return sum + a.size; });
        if (mesh->mNumBones > 0) {
            readSkin(mesh, &data);
        } else if (rigidBone >= 0) {
            data.skinBones.push_back(rigidBone);
            data.inverseBindPoses.emplace_back();
        }
        std::vector<float> weights;
        if (skinned) {
            weights = blendWeights(mesh);
        }
        // Meshes outside the skeleton are placed in the model's space now.
        const Mat4 place = skinned ? Mat4::IDENTITY : _nodes[node].global;
        Mat4 turn = place.getInversed();
        turn.transpose();
        const size_t stride = size_t(data.vertexSizeInFloats);
        data.vertices.reserve(size_t(mesh->mNumVertices) * stride);
        for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
            Vec3 p(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
            place.transformPoint(&p);
            data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z});
            if (hasNormal) {
                Vec3 n(mesh->mNormals[v].x, mesh->mNormals[v].y, mesh->mNormals[v].z);
                turn.transformVector(&n);
                if (n.lengthSquared() > 0.0f) {
                    n.normalize();
                }
                data.vertices.insert(data.vertices.end(), {n.x, n.y, n.z});
            }
            if (hasTexCoord) {
                data.vertices.insert(data.vertices.end(), {mesh->mTextureCoords[0][v].x, mesh->mTextureCoords[0][v].y});
            }
            if (skinned) {
                data.vertices.insert(data.vertices.end(), weights.begin() + v * 8, weights.begin() + v * 8 + 8);
            }
        }
        if (!readFaces(mesh, &data, error)) {
            return false;
        }
        readMaterial(mesh, &data);
        placeInModel(&data);
        _out->meshes.push_back(std::move(data));
        return true;
    }

    void readSkin(const aiMesh* mesh, ModelMeshData* data) {
        for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
            data->skinBones.push_back(_boneOfNode[size_t(nodeNamed(mesh->mBones[b]->mName.C_Str()))]);
            const Mat4 offset = matrixOf(mesh->mBones[b]->mOffsetMatrix);
            data->inverseBindPoses.push_back(finite(offset) ? offset : Mat4::IDENTITY);
        }
    }

    // Four weights then four palette slots a vertex, the strongest four,
    // summing to one; a vertex no bone holds follows the first.
    std::vector<float> blendWeights(const aiMesh* mesh) const {
        std::vector<float> out(size_t(mesh->mNumVertices) * 8, 0.0f);
        for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
            const aiBone* bone = mesh->mBones[b];
            for (unsigned int w = 0; w < bone->mNumWeights; ++w) {
                const aiVertexWeight& weight = bone->mWeights[w];
                if (weight.mVertexId >= mesh->mNumVertices || !(weight.mWeight > 0.0f) ||
                    !std::isfinite(weight.mWeight)) {
                    continue;
                }
                float* slot = &out[size_t(weight.mVertexId) * 8];
                float* weakest = std::min_element(slot, slot + kWeightsPerVertex);
                if (*weakest < weight.mWeight) {
                    *weakest = weight.mWeight;
                    weakest[kWeightsPerVertex] = static_cast<float>(b);
                }
            }
        }
        for (size_t at = 0; at < out.size(); at += 8) {
            const float sum = out[at] + out[at + 1] + out[at + 2] + out[at + 3];
            if (sum > 0.0f) {
                std::transform(&out[at], &out[at + 4], &out[at], [sum](float w) { return w / sum; });
            } else {
                out[at] = 1.0f;
            }
        }
        return out;
    }

    bool readFaces(const aiMesh* mesh, ModelMeshData* data, std::string* error) const {
        data->indices.reserve(size_t(mesh->mNumFaces) * 3);
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3) {
                continue;
            }
            for (unsigned int c = 0; c < 3; ++c) {
                if (face.mIndices[c] >= mesh->mNumVertices) {
                    *error = "face " + std::to_string(f + 1) + " of \"" + data->name + "\" names no vertex of the mesh";
                    return false;
                }
                data->indices.push_back(face.mIndices[c]);
            }
        }
        return true;
    }

    void readMaterial(const aiMesh* mesh, ModelMeshData* data) {
        if (!_materials || mesh->mMaterialIndex >= _scene->mNumMaterials) {
            return;
        }
        const aiMaterial* material = _scene->mMaterials[mesh->mMaterialIndex];
        // The grey that an importer gives a mesh without a material of its
        // own is no colour of the file's: such a mesh stays white.
        if (material->GetName() == aiString(AI_DEFAULT_MATERIAL_NAME)) {
            return;
        }
        aiColor4D color(1.0f, 1.0f, 1.0f, 1.0f);
        material->Get(AI_MATKEY_COLOR_DIFFUSE, color);
        float opacity = color.a;
        material->Get(AI_MATKEY_OPACITY, opacity);
        data->diffuseColor = Color4F(color.r, color.g, color.b, opacity);
        aiString texture;
        if (material->GetTexture(aiTextureType_DIFFUSE, 0, &texture) != aiReturn_SUCCESS &&
            material->GetTexture(aiTextureType_BASE_COLOR, 0, &texture) != aiReturn_SUCCESS) {
            return;
        }
        if (texture.length > 0 && texture.data[0] == '*') {
            _notes->push_back("the diffuse map of \"" + data->name + "\" is embedded in the file, and is not read");
            return;
        }
        data->diffuseTexture = texture.C_Str();
    }

    // The mesh's box and triangles where the model stands unposed: skinned
    // vertices through their bones' bind places.
    void placeInModel(ModelMeshData* data) {
        const size_t stride = size_t(data->vertexSizeInFloats);
        std::vector<Mat4> palette;
        for (size_t slot = 0; slot < data->skinBones.size(); ++slot) {
            palette.push_back(_boneModel[size_t(data->skinBones[slot])] * data->inverseBindPoses[slot]);
        }
        const size_t blend = stride - 8;
        std::vector<Vec3> placed;
        placed.reserve(data->vertices.size() / stride);
        for (size_t at = 0; at + stride <= data->vertices.size(); at += stride) {
            const Vec3 p(data->vertices[at], data->vertices[at + 1], data->vertices[at + 2]);
            if (palette.empty()) {
                placed.push_back(p);
                continue;
            }
            Vec3 sum;
            for (int k = 0; k < kWeightsPerVertex; ++k) {
                const float w = data->vertices[at + blend + size_t(k)];
                const auto slot = static_cast<size_t>(data->vertices[at + blend + 4 + size_t(k)]);
                if (w > 0.0f && slot < palette.size()) {
                    Vec3 q;
                    palette[slot].transformPoint(p, &q);
                    sum += q * w;
                }
            }
            placed.push_back(sum);
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            const Vec3& p = placed[i];
            if (i == 0) {
                data->min = data->max = p;
            }
            data->min.set(std::min(data->min.x, p.x), std::min(data->min.y, p.y), std::min(data->min.z, p.z));
            data->max.set(std::max(data->max.x, p.x), std::max(data->max.y, p.y), std::max(data->max.z, p.z));
        }
        for (unsigned int index : data->indices) {
            _out->triangles.push_back(placed[index]);
        }
    }

    bool readAnimations(std::string* error) {
        for (unsigned int a = 0; a < _scene->mNumAnimations; ++a) {
            const aiAnimation* animation = _scene->mAnimations[a];
            const double ticks = animation->mTicksPerSecond > 0.0 ? animation->mTicksPerSecond : 25.0;
            Animation3DData data;
            data.name = animation->mName.C_Str();
            data.duration = static_cast<float>(std::max(0.0, animation->mDuration) / ticks);
            if (!std::isfinite(data.duration)) {
                *error = "animation \"" + data.name + "\" has no finite length";
                return false;
            }
            for (unsigned int c = 0; c < animation->mNumChannels; ++c) {
                if (!readChannel(animation->mChannels[c], ticks, &data, error)) {
                    return false;
                }
            }
            _out->animations.push_back(std::move(data));
        }
        return true;
    }

    // One list of keys in time order, times in seconds within the length.
    template <class Key, class Value, class Convert>
    bool readKeys(const Key* keys, unsigned int count, double ticks, float duration, std::vector<float>* times,
                  std::vector<Value>* values, Convert convert, std::string* error) {
        _keyTotal += count;
        if (_keyTotal > _limits.maxAnimationKeys) {
            *error = "the animations have more than " + std::to_string(_limits.maxAnimationKeys) + " key frames";
            return false;
        }
        std::vector<std::pair<float, Value>> sorted;
        sorted.reserve(count);
        for (unsigned int k = 0; k < count; ++k) {
            const float time = static_cast<float>(keys[k].mTime / ticks);
            sorted.emplace_back(std::isfinite(time) ? std::clamp(time, 0.0f, duration) : 0.0f, convert(keys[k].mValue));
        }
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [time, value] : sorted) {
            times->push_back(time);
            values->push_back(value);
        }
        return true;
    }

    bool readChannel(const aiNodeAnim* channel, double ticks, Animation3DData* animation, std::string* error) {
        Animation3DCurveData curve;
        curve.boneName = channel->mNodeName.C_Str();
        const auto vec3 = [](const aiVector3D& v) {
            const Vec3 value(v.x, v.y, v.z);
            return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) ? value : Vec3();
        };
        const auto quaternion = [](const aiQuaternion& q) {
            Quaternion value(q.x, q.y, q.z, q.w);
            const float length = value.length();
            return std::isfinite(length) && length > 1e-6f ? value.getNormalized() : Quaternion();
        };
        const float duration = animation->duration;
        if (!readKeys(channel->mPositionKeys, channel->mNumPositionKeys, ticks, duration, &curve.translationTimes,
                      &curve.translations, vec3, error) ||
            !readKeys(channel->mRotationKeys, channel->mNumRotationKeys, ticks, duration, &curve.rotationTimes,
                      &curve.rotations, quaternion, error) ||
            !readKeys(channel->mScalingKeys, channel->mNumScalingKeys, ticks, duration, &curve.scaleTimes,
                      &curve.scales, vec3, error)) {
            return false;
        }
        animation->curves.push_back(std::move(curve));
        return true;
    }

    const aiScene* _scene;
    const ModelLimits& _limits;
    bool _materials;
    ModelData* _out;
    std::vector<std::string>* _notes;
    std::vector<NodeEntry> _nodes;
    std::unordered_map<std::string, int> _byName;
    std::vector<int> _boneOfNode;
    // Each bone's unposed place in the model's space.
    std::vector<Mat4> _boneModel;
    size_t _vertexTotal = 0;
    size_t _indexTotal = 0;
    size_t _keyTotal = 0;
};

}  // namespace

namespace {

ModelImportResult importWithAssimp(const ModelImportRequest& request) {
    ModelImportResult result;
    Assimp::Importer importer;
    keepOnlyOurImporters(&importer);
    auto* fileSystem = new ModelFileSystem(request, &result.notes);
    importer.SetIOHandler(fileSystem);  // the importer deletes it
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    importer.SetPropertyInteger(AI_CONFIG_PP_LBW_MAX_WEIGHTS, kWeightsPerVertex);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    const aiScene* scene = importer.ReadFile(request.path, kImportSteps);
    if (!fileSystem->overBudget().empty()) {
        result.error = fileSystem->overBudget();
        return result;
    }
    if (!scene || !scene->mRootNode) {
        const char* why = importer.GetErrorString();
        result.error = why && *why ? why : "the file is not a model of its format";
        return result;
    }
    result.model.fullPath = request.path;
    // A Wavefront model's materials are all in its material files: with one
    // of those missing, what the importer holds for them is its own.
    const bool materials = !(modelFileExtension(request.path) == ".obj" && fileSystem->missedAFile());
    result.ok = SceneReader(scene, request.limits, materials, &result.model, &result.notes).read(&result.error);
    return result;
}

}  // namespace

}  // namespace duroz2d

// The module's entry points, the only symbols it exports (the engine's code
// linked into it stays hidden). They take the engine's own types: the module
// is built from the same tree with the same compiler as the programs that
// open it, and says which version of those types it was built with.
extern "C" __attribute__((visibility("default"))) int duroz_model_import_interface() {
    return duroz2d::kModelImportInterface;
}

extern "C" __attribute__((visibility("default"))) void duroz_import_model(const duroz2d::ModelImportRequest* request,
                                                                          duroz2d::ModelImportResult* result) {
    *result = duroz2d::importWithAssimp(*request);
}
