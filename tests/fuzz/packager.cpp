// Resource packages: the index, then every entry it names, read in memory
// that grows only with what decodes; also through the package manager's
// lookup, as the engine's file reads reach it.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "engine/base/Data.h"
#include "engine/platform/FileUtils.h"
#include "services/PackageFormat.h"
#include "services/Packager.h"
#include "services/PackagerManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using namespace duroz2d::brinmar;

namespace {

// The entry names the index holds, read the way the package reader reads
// them (at most the first 64), so that every entry is asked for.
std::set<std::string> indexNames(const uint8_t* data, size_t size) {
    std::set<std::string> names;
    if (size < kPackageHeaderLength) {
        return names;
    }
    const size_t count = size_t(data[4]) << 8 | data[5];
    size_t at = kPackageHeaderLength;
    for (size_t n = 0; n < count && names.size() < 64; ++n) {
        std::string name;
        while (at < size && data[at] != 0) {
            name.push_back(static_cast<char>(substitutePackageByte(data[at++])));
        }
        at += 1 + kEntryTrailerLength;
        if (at > size) {
            break;
        }
        names.insert(name);
    }
    return names;
}

// A buffer that remembers the most it was ever asked to hold.
class WatchedBuffer : public ResizableBuffer {
public:
    void resize(size_t size) override {
        _bytes.resize(size);
        _largest = std::max(_largest, size);
    }
    void* buffer() const override { return const_cast<char*>(_bytes.data()); }
    size_t largest() const { return _largest; }
    size_t size() const { return _bytes.size(); }

private:
    std::string _bytes;
    size_t _largest = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PackagerManager* manager = [] {
        fuzz::quietEngineLog();
        FileUtils::getInstance()->setWritablePath(fuzz::scratchDirectory());
        return new PackagerManager();
    }();
    const std::string path = fuzz::writeFile(fuzz::scratchDirectory() + "fuzz.pkg", data, size);
    const std::set<std::string> names = indexNames(data, size);
    {
        Packager package(path.c_str());
        for (const std::string& name : names) {
            WatchedBuffer buffer;
            const bool read = package.readFile(name, &buffer);
            if (!package.isOpen() && read) {
                fuzz::fail("an entry read from a package that did not open");
            }
            // What a claimed size costs is bounded by libFuzzer's malloc
            // limit (scripts/fuzz-test): a claim never becomes memory.
            if (read && buffer.size() != buffer.largest()) {
                fuzz::fail("a read entry of %zu bytes kept a buffer once %zu bytes long", buffer.size(),
                           buffer.largest());
            }
        }
    }
    // Through the engine's file reads: "fuzz.pkg/<entry>" reaches the
    // package manager, which finds the package in the writable path.
    if (manager->loadPackage("fuzz.pkg")) {
        for (const std::string& name : names) {
            FileUtils::getInstance()->getDataFromFile("fuzz.pkg/" + name);
        }
        manager->unloadPackage("fuzz.pkg");
    }
    return 0;
}
