// Zip archives held in memory: the central directory, then every entry it
// lists read both ways, in memory that grows only with what inflates.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/Data.h"
#include "engine/base/ZipUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(data, static_cast<unsigned long>(size)));
    if (!zip) {
        return 0;
    }
    int listed = 0;
    for (std::string name = zip->getFirstFilename(); !name.empty() && listed < 64;
         name = zip->getNextFilename(), ++listed) {
        if (!zip->fileExists(name)) {
            fuzz::fail("a listed entry does not exist: %s", name.c_str());
        }
        ssize_t length = -1;
        unsigned char* bytes = zip->getFileData(name, &length);
        if ((!bytes && length != 0) || length < 0) {
            fuzz::fail("an entry read gave %p and %zd bytes", static_cast<void*>(bytes), length);
        }
        std::string copy;
        ResizableBufferAdapter<std::string> buffer(&copy);
        const bool read = zip->getFileData(name, &buffer);
        if (bytes && (!read || copy.size() != static_cast<size_t>(length) ||
                      copy.compare(0, copy.size(), reinterpret_cast<const char*>(bytes), copy.size()) != 0)) {
            fuzz::fail("the two reads of %s differ", name.c_str());
        }
        std::free(bytes);
    }
    zip->setFilter("a");
    (void)zip->fileExists("a.txt");
    return 0;
}
