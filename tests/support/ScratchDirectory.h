#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace duroz2d {
namespace test {

// A fresh folder under /tmp that is the working directory and the engine's
// only search path while this lives, for code that reads relative paths;
// removed again afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
    std::filesystem::path _previous;
    std::vector<std::string> _previousSearchPaths;
};

}  // namespace test
}  // namespace duroz2d
