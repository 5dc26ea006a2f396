#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace duroz2d {
namespace fuzz {

namespace fs = std::filesystem;

void quietEngineLog() {
    const char* keep = std::getenv("DUROZ_FUZZ_LOG");
    if (keep && *keep && std::string(keep) != "0") {
        return;
    }
    setLogSink([](const std::string&) {});
}

namespace {

const std::string* makeScratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/duroz-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        fail("cannot make a scratch directory from %s", pattern.c_str());
    }
    // Never destroyed, so that the exit handler below still finds it.
    auto* directory = new std::string(pattern + "/");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratchDirectory(), ignored);
    });
    return directory;
}

}  // namespace

const std::string& scratchDirectory() {
    static const std::string* directory = makeScratchDirectory();
    return *directory;
}

std::string writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        fail("cannot write %s", path.c_str());
    }
    return path;
}

FileAroundBound writeFileAroundBound(const std::string& path, const uint8_t* data, size_t size, size_t bound) {
    const bool padded = size > 0 && (data[0] == kPastBound || data[0] == kAtBound);
    FileAroundBound file;
    file.text.assign(reinterpret_cast<const char*>(data) + (padded ? 1 : 0), size - (padded ? 1 : 0));
    writeFile(path, reinterpret_cast<const uint8_t*>(file.text.data()), file.text.size());
    size_t fileSize = file.text.size();
    if (padded) {
        fileSize = std::max(fileSize, data[0] == kPastBound ? bound + 1 : bound);
        std::error_code error;
        fs::resize_file(path, fileSize, error);
        if (error) {
            fail("cannot pad %s to %zu bytes: %s", path.c_str(), fileSize, error.message().c_str());
        }
    }
    file.pastBound = fileSize > bound;
    return file;
}

void emptyDirectory(const std::string& path) {
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

void fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("fuzz: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

void drainAutoreleasePool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

}  // namespace fuzz
}  // namespace duroz2d
