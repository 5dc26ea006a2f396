// Zip archives unpacked into the writable path by the package manager:
// whatever the archive names, nothing is written outside that path, not
// through ".." or absolute names, nor through a link the writable path
// already holds ("link" leads to a folder beside it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "services/PackagerManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using namespace duroz2d::brinmar;
namespace fs = std::filesystem;

namespace {

// The names directly inside a folder.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.insert(it->path().filename().string());
    }
    return names;
}

void expectOnly(const fs::path& folder, const std::set<std::string>& expected) {
    for (const std::string& name : namesIn(folder)) {
        if (!expected.count(name)) {
            fuzz::fail("unpacking wrote %s outside the writable path", (folder / name).c_str());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // scratch/a/in.zip, scratch/a/outside/, scratch/a/b/w/ (writable)
    static const fs::path top = fs::path(fuzz::scratchDirectory()) / "a";
    static PackagerManager* manager = [] {
        fuzz::quietEngineLog();
        fs::create_directories(top / "b" / "w");
        fs::create_directories(top / "outside");
        FileUtils::getInstance()->setWritablePath((top / "b" / "w").string() + "/");
        return new PackagerManager();
    }();
    const fs::path writable = top / "b" / "w";
    fuzz::emptyDirectory(writable.string());
    fuzz::emptyDirectory((top / "outside").string());
    std::error_code error;
    fs::create_directory_symlink("../../outside", writable / "link", error);
    const std::string archive = fuzz::writeFile((top / "in.zip").string(), data, size);

    // Absolute names the archive lists that do not exist yet must not
    // exist afterwards either.
    std::vector<std::string> absent;
    if (std::unique_ptr<ZipFile> zip{ZipFile::createWithBuffer(data, static_cast<unsigned long>(size))}) {
        for (std::string name = zip->getFirstFilename(); !name.empty(); name = zip->getNextFilename()) {
            if (name[0] == '/' && !fs::exists(fs::symlink_status(name, error))) {
                absent.push_back(name);
            }
        }
    }
    manager->unpackZipFile(archive.c_str());

    expectOnly(fuzz::scratchDirectory(), {"a"});
    expectOnly(top, {"in.zip", "b", "outside"});
    expectOnly(top / "b", {"w"});
    expectOnly(top / "outside", {});
    for (const std::string& name : absent) {
        if (fs::exists(fs::symlink_status(name, error))) {
            fuzz::fail("unpacking wrote the absolute name %s", name.c_str());
        }
    }
    return 0;
}
