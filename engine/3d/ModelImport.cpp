#include "engine/3d/ModelImport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

namespace duroz2d {

namespace {

constexpr const char* kModuleFile = "libduroz_model_import.so";

using InterfaceFunction = int (*)();
using ImportFunction = void (*)(const ModelImportRequest*, ModelImportResult*);

// The folder of the running program, read from the kernel rather than from
// argv[0], with a trailing '/'; empty when it does not read.
std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return std::string();
    }
    const std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.rfind('/') + 1);
}

// Where the module is looked for. The build puts it beside the executables
// (bin/ of each build tree: the simulator, the tests, the tools, the
// sanitizer and fuzz builds alike), so the folder of the running program
// comes first: it is right for every build tree without a path of its own,
// and follows the tree when it moves. A program run from elsewhere (a copy
// of it, a scratch folder) falls back on the folder the build put the module
// in. The loader's own search path is never asked: a file of that name
// anywhere on it is not ours to run.
std::vector<std::string> moduleCandidates() {
    std::vector<std::string> candidates;
    const std::string beside = executableFolder();
    if (!beside.empty()) {
        candidates.push_back(beside + kModuleFile);
    }
#ifdef DUROZ_MODEL_IMPORT_DIR
    const std::string built = std::string(DUROZ_MODEL_IMPORT_DIR) + "/" + kModuleFile;
    if (std::find(candidates.begin(), candidates.end(), built) == candidates.end()) {
        candidates.push_back(built);
    }
#endif
    return candidates;
}

}  // namespace

const ModelImporter& modelImporter() {
    static const ModelImporter importer = openModelImporter(moduleCandidates());
    return importer;
}

ModelImporter openModelImporter(const std::vector<std::string>& candidates) {
    ModelImporter importer;
    std::string why;
    for (const std::string& path : candidates) {
        if (::access(path.c_str(), F_OK) != 0) {
            why += (why.empty() ? "" : "; ") + path + " is missing";
            continue;
        }
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            importer.error = "the model importer " + path + " could not be opened: " + (error ? error : "unknown error");
            return importer;
        }
        const auto interface = reinterpret_cast<InterfaceFunction>(::dlsym(handle, "duroz_model_import_interface"));
        const auto import = reinterpret_cast<ImportFunction>(::dlsym(handle, "duroz_import_model"));
        if (!interface || !import) {
            importer.error = "the model importer " + path + " is no model importer of ours";
        } else if (interface() != kModelImportInterface) {
            importer.error = "the model importer " + path + " was built for another version of the engine";
        } else {
            importer.import = reinterpret_cast<void*>(import);
            return importer;
        }
        ::dlclose(handle);
        return importer;
    }
    importer.error = "the model importer " + std::string(kModuleFile) + " could not be found" +
                     (why.empty() ? std::string() : " (" + why + ")");
    return importer;
}

ModelImportResult importModel(const ModelImportRequest& request) {
    return importModelWith(modelImporter(), request);
}

ModelImportResult importModelWith(const ModelImporter& importer, const ModelImportRequest& request) {
    ModelImportResult result;
    if (!importer.import) {
        result.error = importer.error;
        return result;
    }
    reinterpret_cast<ImportFunction>(importer.import)(&request, &result);
    return result;
}

std::string modelFileExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    std::string ending = path.substr(dot);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending;
}

std::string modelFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace duroz2d
