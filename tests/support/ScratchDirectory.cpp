#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/FileUtils.h"

namespace duroz2d {
namespace test {

ScratchDirectory::ScratchDirectory()
    : _previous(std::filesystem::current_path()), _previousSearchPaths(FileUtils::getInstance()->getSearchPaths()) {
    char pattern[] = "/tmp/duroz-test-XXXXXX";
    if (!mkdtemp(pattern)) {
        ADD_FAILURE() << "cannot make a scratch folder";
        return;
    }
    _path = pattern;
    std::filesystem::current_path(_path);
    FileUtils::getInstance()->setSearchPaths({_path.string()});
}

ScratchDirectory::~ScratchDirectory() {
    FileUtils::getInstance()->setSearchPaths(_previousSearchPaths);
    std::error_code ignored;
    std::filesystem::current_path(_previous, ignored);
    if (!_path.empty()) {
        std::filesystem::remove_all(_path, ignored);
    }
}

}  // namespace test
}  // namespace duroz2d
