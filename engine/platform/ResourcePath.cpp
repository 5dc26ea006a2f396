#include "engine/platform/ResourcePath.h"

#include <filesystem>

#include "engine/platform/FileUtils.h"

namespace duroz2d {

bool isPathInsideFolder(const std::string& text, const std::string& root) {
    if (root.empty()) {
        return false;
    }
    const std::string base = std::filesystem::path(root).lexically_normal().string();
    if (text.compare(0, base.size(), base) != 0) {
        return false;
    }
    return base.back() == '/' || text.size() == base.size() || text[base.size()] == '/';
}

NamedResource resolveNamedResource(const std::string& folder, const std::string& name, const std::string& extraRoot) {
    FileUtils* files = FileUtils::getInstance();
    const std::string candidate = folder.empty() ? name : folder + "/" + name;
    const std::string found = files->fullPathForFilename(candidate);
    const std::filesystem::path path = std::filesystem::path(found.empty() ? candidate : found).lexically_normal();
    NamedResource resource;
    resource.path = path.string();
    if (path.is_absolute()) {
        resource.inside = isPathInsideFolder(resource.path, extraRoot);
        for (const std::string& root : files->getSearchPaths()) {
            resource.inside = resource.inside || isPathInsideFolder(resource.path, root);
        }
        resource.inside = resource.inside || isPathInsideFolder(resource.path, files->getDefaultResourceRootPath());
    } else {
        resource.inside = path.empty() || *path.begin() != "..";
    }
    return resource;
}

}  // namespace duroz2d
