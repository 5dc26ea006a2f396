#include "engine/3d/ModelReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/3d/ModelImport.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourcePath.h"

namespace duroz2d {

namespace {

const char* const kExtensions[] = {".gltf", ".glb", ".fbx", ".dae", ".obj"};
const char* const kFormatsRead = "only glTF (.gltf, .glb), FBX, Collada (.dae) and Wavefront (.obj) models are read";

// A file a model names, relative to the model's folder (an absolute name
// must lie inside it already): its full path, or "" with the reason when
// it leaves both that folder and the resource folders.
std::string resolveModelFile(const std::string& folder, std::string name, std::string* why) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) {
        *why = "a file with no name is refused";
        return std::string();
    }
    const NamedResource resource =
        name[0] == '/' ? resolveNamedResource(std::string(), name, folder) : resolveNamedResource(folder, name, folder);
    if (!resource.inside) {
        *why = "\"" + name + "\" is refused: it leaves the resource folders";
        return std::string();
    }
    return resource.path;
}

// A number that a Wavefront face gives for one of its corners' indices.
bool wavefrontIndex(const char* from, const char* to, long* value) {
    if (from == to || to - from > 12) {
        return false;
    }
    char text[16];
    std::memcpy(text, from, size_t(to - from));
    text[to - from] = '\0';
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return *end == '\0' && *value != 0;
}

// Whether every index a Wavefront face, line or point names is one of the
// file's vertices, texture coordinates and normals: absolute from 1 up to
// their count, relative back from those read so far. The importer meets a
// bad index only after it has built part of a mesh, which it then loses.
bool wavefrontIndicesInRange(const Data& file, std::string* error) {
    const char* text = reinterpret_cast<const char*>(file.getBytes());
    const char* end = text + file.getSize();
    // Lines with their continuations joined, in two passes: counts, then faces.
    std::vector<std::string> lines;
    std::string line;
    for (const char* at = text; at <= end; ++at) {
        if (at == end || *at == '\n') {
            if (!line.empty() && line.back() == '\\') {
                line.back() = ' ';
                continue;
            }
            lines.push_back(std::move(line));
            line.clear();
        } else if (*at != '\r') {
            line += *at;
        }
    }
    long totals[3] = {0, 0, 0};  // positions, texture coordinates, normals
    const auto kind = [](const std::string& l) {
        const size_t start = l.find_first_not_of(" \t");
        if (start == std::string::npos || l[start] != 'v' || start + 1 >= l.size()) {
            return -1;
        }
        const char next = l[start + 1];
        return next == ' ' || next == '\t' ? 0 : next == 't' ? 1 : next == 'n' ? 2 : -1;
    };
    for (const std::string& l : lines) {
        const int k = kind(l);
        totals[k < 0 ? 0 : k] += k < 0 ? 0 : 1;
    }
    long seen[3] = {0, 0, 0};
    size_t corner = 0;
    for (const std::string& l : lines) {
        const int k = kind(l);
        if (k >= 0) {
            ++seen[k];
            continue;
        }
        const size_t start = l.find_first_not_of(" \t");
        if (start == std::string::npos || (l[start] != 'f' && l[start] != 'l' && l[start] != 'p')) {
            continue;
        }
        size_t at = l.find_first_of(" \t", start);
        while (at != std::string::npos && (at = l.find_first_not_of(" \t", at)) != std::string::npos) {
            const size_t stop = std::min(l.find_first_of(" \t", at), l.size());
            ++corner;
            int part = 0;
            for (size_t from = at; from <= stop && part < 3; ++part) {
                const size_t slash = std::min(l.find('/', from), stop);
                long index = 0;
                const bool named = slash > from;
                if ((part == 0 && !named) || (named && !wavefrontIndex(&l[from], &l[slash], &index)) ||
                    (named && (index > totals[part] || -index > seen[part]))) {
                    *error = "face vertex " + std::to_string(corner) + " names no vertex of the file";
                    return false;
                }
                from = slash + 1;
            }
            at = stop;
        }
    }
    return true;
}

// Where the files a model names may lie: its folder, the search paths and
// the resource root.
std::vector<std::string> rootsFor(const std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> roots = files->getSearchPaths();
    roots.push_back(files->getDefaultResourceRootPath());
    roots.push_back(modelFolderOf(fullPath));
    roots.erase(std::remove(roots.begin(), roots.end(), std::string()), roots.end());
    return roots;
}

// The meshes' diffuse maps, from the names the file gives to full paths.
void resolveTextures(const std::string& fullPath, ModelData* model) {
    const std::string folder = modelFolderOf(fullPath);
    for (ModelMeshData& mesh : model->meshes) {
        if (mesh.diffuseTexture.empty()) {
            continue;
        }
        std::string why;
        mesh.diffuseTexture = resolveModelFile(folder, mesh.diffuseTexture, &why);
        if (mesh.diffuseTexture.empty()) {
            log("Model \"%s\": the diffuse map of \"%s\": %s", fullPath.c_str(), mesh.name.c_str(), why.c_str());
        }
    }
}

}  // namespace

const Animation3DData* findAnimation(const ModelData& model, const std::string& name) {
    if (name.empty()) {
        return model.animations.empty() ? nullptr : &model.animations.front();
    }
    for (const Animation3DData& animation : model.animations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

bool isModelFileName(const std::string& path) {
    const std::string ending = modelFileExtension(path);
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&ending](const char* extension) { return ending == extension; });
}

bool loadModel(const std::string& fullPath, ModelData* out, std::string* error, const ModelLimits& limits) {
    if (!isModelFileName(fullPath)) {
        *error = kFormatsRead;
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string found = files->fullPathForFilename(fullPath);
    const long size = found.empty() ? -1 : files->getFileSize(found);
    if (size <= 0) {
        *error = "the file is missing or empty";
        return false;
    }
    if (static_cast<size_t>(size) > limits.maxFileBytes) {
        *error = "the file is larger than " + std::to_string(limits.maxFileBytes) + " bytes";
        return false;
    }
    ModelImportRequest request;
    request.path = found;
    request.bytes = std::make_shared<Data>(files->getDataFromFile(found));
    request.roots = rootsFor(found);
    request.limits = limits;
    if (request.bytes->isNull()) {
        *error = "the file is missing or empty";
        return false;
    }
    if (modelFileExtension(found) == ".obj" && !wavefrontIndicesInRange(*request.bytes, error)) {
        return false;
    }
    ModelImportResult result = importModelApart(request, limits.maxImportSeconds);
    for (const std::string& note : result.notes) {
        log("Model \"%s\": %s", found.c_str(), note.c_str());
    }
    if (!result.ok) {
        *error = result.error.empty() ? std::string("the file is not a model of its format") : result.error;
        return false;
    }
    result.model.fullPath = found;
    resolveTextures(found, &result.model);
    *out = std::move(result.model);
    return true;
}

}  // namespace duroz2d
