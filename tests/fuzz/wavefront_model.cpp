// Wavefront models: whatever parses holds only indices inside its own
// vertex arrays, vertices of the layout's width, boxes around them, and a
// triangle list of three positions per triangle. The first line of the
// input, when it begins "mtl ", is the text of the .mtl file the model
// may name as "m.mtl", with ';' for its line breaks.
#include <cstdint>
#include <string>

#include "engine/3d/ObjModel.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& folder = fuzz::scratchDirectory();
    std::string material;
    if (text.compare(0, 4, "mtl ") == 0) {
        const size_t end = text.find('\n');
        material = text.substr(4, end == std::string::npos ? std::string::npos : end - 4);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
        for (char& c : material) {
            c = c == ';' ? '\n' : c;
        }
    }
    fuzz::writeFile(folder + "m.mtl", reinterpret_cast<const uint8_t*>(material.data()), material.size());
    ObjModelData model;
    std::string error;
    if (!parseObjModel(text, folder.substr(0, folder.size() - 1), &model, &error)) {
        if (error.empty()) {
            fuzz::fail("a refused model gives no reason");
        }
        return 0;
    }
    size_t indexTotal = 0;
    for (const ObjMeshData& mesh : model.meshes) {
        if (mesh.vertexSizeInFloats < 3 || mesh.vertices.size() % size_t(mesh.vertexSizeInFloats) != 0) {
            fuzz::fail("mesh \"%s\": %zu floats in vertices of %d", mesh.name.c_str(), mesh.vertices.size(),
                       mesh.vertexSizeInFloats);
        }
        const size_t count = mesh.vertices.size() / size_t(mesh.vertexSizeInFloats);
        if (count > kObjMaxVertices || mesh.indices.size() % 3 != 0) {
            fuzz::fail("mesh \"%s\": %zu vertices, %zu indices", mesh.name.c_str(), count, mesh.indices.size());
        }
        for (unsigned int index : mesh.indices) {
            if (index >= count) {
                fuzz::fail("mesh \"%s\": index %u of %zu vertices", mesh.name.c_str(), index, count);
            }
        }
        for (size_t at = 0; at < mesh.vertices.size(); at += size_t(mesh.vertexSizeInFloats)) {
            const float x = mesh.vertices[at];
            if (x == x && (x < mesh.min.x || x > mesh.max.x)) {
                fuzz::fail("mesh \"%s\": a vertex outside its box", mesh.name.c_str());
            }
        }
        indexTotal += mesh.indices.size();
    }
    if (model.triangles.size() != indexTotal) {
        fuzz::fail("%zu triangle corners for %zu indices", model.triangles.size(), indexTotal);
    }
    return 0;
}
