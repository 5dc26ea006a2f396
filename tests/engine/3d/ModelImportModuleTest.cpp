#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/ModelImport.h"
#include "engine/3d/ModelReader.h"
#include "engine/network/NetworkLibraries.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

// Each test runs in a process of its own: what one maps, the next does not
// see.
const char* const kAssimp = "libassimp.so.5";
const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

ModelImportRequest requestFor(const TempDir& dir, const std::string& path, const std::string& text) {
    ModelImportRequest request;
    request.path = path;
    auto bytes = std::make_shared<Data>();
    bytes->copy(reinterpret_cast<const unsigned char*>(text.data()), static_cast<ssize_t>(text.size()));
    request.bytes = std::move(bytes);
    request.roots = {dir.path()};
    return request;
}

TEST(ModelImportModule, AssimpIsMappedOnlyByTheProcessThatImports) {
    EXPECT_FALSE(network::isLibraryLoaded(kAssimp));
    TempDir dir;
    const std::string path = dir.write("triangle.obj", kTriangle);
    ModelData model;
    std::string error;
    // The model reader imports in a child: the caller never maps Assimp.
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    EXPECT_EQ(model.meshes.size(), 1u);
    EXPECT_FALSE(network::isLibraryLoaded(kAssimp));
    const ModelImportResult here = importModel(requestFor(dir, path, kTriangle));
    ASSERT_TRUE(here.ok) << here.error;
    EXPECT_EQ(here.model.triangles.size(), 3u);
    EXPECT_TRUE(network::isLibraryLoaded(kAssimp));
    EXPECT_NE(modelImporter().import, nullptr);
}

// The path of the shared object holding `symbol`.
std::string libraryOf(const void* symbol) {
    Dl_info info{};
    return dladdr(symbol, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(ModelImportModule, AModuleThatDoesNotOpenGivesItsReasonAsTheImportError) {
    TempDir dir;
    const std::string notALibrary = dir.write("libduroz_model_import.so", "not an ELF file");
    const std::string zlib = libraryOf(reinterpret_cast<const void*>(&zlibVersion));
    ASSERT_NE(zlib.find("libz"), std::string::npos) << zlib;
    const struct {
        std::vector<std::string> candidates;
        std::string reason;
    } cases[] = {
        {{}, "could not be found"},
        {{dir.path() + "missing/libduroz_model_import.so"}, dir.path() + "missing/libduroz_model_import.so is missing"},
        {{dir.path() + "missing.so", notALibrary}, notALibrary + " could not be opened: "},
        {{zlib}, zlib + " is no model importer of ours"},
    };
    const std::string path = dir.write("triangle.obj", kTriangle);
    for (const auto& c : cases) {
        const ModelImporter importer = openModelImporter(c.candidates);
        EXPECT_EQ(importer.import, nullptr);
        EXPECT_NE(importer.error.find(c.reason), std::string::npos) << importer.error;
        const ModelImportResult result = importModelWith(importer, requestFor(dir, path, kTriangle));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, importer.error);
        EXPECT_TRUE(result.model.meshes.empty());
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
