#pragma once
#include <string>

namespace duroz2d {
namespace brinmar {

// The name a sprite frame of an image path is cached under: the part after
// the last "/" (the whole name when there is none).
inline std::string lastPathPart(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace brinmar
}  // namespace duroz2d
