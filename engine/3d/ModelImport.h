#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/ModelReader.h"
#include "engine/base/Data.h"

namespace duroz2d {

// One import of a model file through Assimp, which the model reader makes
// in a process of its own: Assimp's parsers can crash, run on or lose
// memory on a hostile file, and then take only that process with them.

// What an import is given: the model's full path and bytes, the folders the
// files it names may lie in, and its limits.
struct ModelImportRequest {
    std::string path;
    std::shared_ptr<const Data> bytes;
    std::vector<std::string> roots;
    ModelLimits limits;
};

// What it gives: the model, whose meshes' diffuse maps are the names the
// file gives them; or why there is none. The notes are lines about the
// files the model named that were missing or refused.
struct ModelImportResult {
    bool ok = false;
    std::string error;
    ModelData model;
    std::vector<std::string> notes;
};

// Assimp lives in a module of our own (libduroz_model_import.so, built
// beside the executables), opened on the first import: a program that reads
// no model never maps Assimp nor the libraries it links. The module's
// entry points take these types; this number changes with them.
constexpr int kModelImportInterface = 1;

// The module's import function once opened; else why it could not be.
struct ModelImporter {
    void* import = nullptr;
    std::string error;
};

// Opens the first of the module's paths that exists.
ModelImporter openModelImporter(const std::vector<std::string>& candidates);

// The engine's module, opened on the first call from any thread of the
// process that imports: the child the model reader forks for each model,
// so that the program itself never maps Assimp. Writes no log line (the
// caller logs the model's error).
const ModelImporter& modelImporter();

// Reads the model with Assimp in this process. Every file it opens besides
// the model lies inside a root, and they all come to no more than the
// limit's bytes. Touches no engine singleton and writes no log line, so
// that it can run in a child process forked from a busy one (importModel
// opens the module first when it is not yet).
ModelImportResult importModelWith(const ModelImporter& importer, const ModelImportRequest& request);
ModelImportResult importModel(const ModelImportRequest& request);

// The same in a child process, ended after `seconds`; what it sends back is
// read within the request's limits. A child that crashes, runs out of time
// or sends what does not read gives the reason as the error.
ModelImportResult importModelApart(const ModelImportRequest& request, double seconds);

// The result as bytes and back; false for bytes that break the format or
// would pass the limits.
std::string encodeModelImport(const ModelImportResult& result);
bool decodeModelImport(const std::string& bytes, const ModelLimits& limits, ModelImportResult* result);

// The extension of the path's file part, lower-cased (".obj"), and its
// folder ("" for a bare name).
std::string modelFileExtension(const std::string& path);
std::string modelFolderOf(const std::string& path);

}  // namespace duroz2d
