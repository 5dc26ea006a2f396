#pragma once
#include <string>

namespace duroz2d {

// A file that another file names relative to its own folder.
struct NamedResource {
    // Where it is found (through the search paths), in normal form.
    std::string path;
    // Whether that stays inside the search paths, the default resource root
    // or `extraRoot`; a relative path, whether it climbs out of its folder.
    bool inside = false;
};

NamedResource resolveNamedResource(const std::string& folder, const std::string& name,
                                   const std::string& extraRoot = std::string());

// Whether the normal-form path lies inside the folder `root`.
bool isPathInsideFolder(const std::string& path, const std::string& root);

}  // namespace duroz2d
