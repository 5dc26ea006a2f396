#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "engine/base/Data.h"

namespace duroz2d {
namespace brinmar {

// One index entry of a package.
struct PackageFileHeader {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t storedSize = 0;
    uint8_t type = 0;
};

// One opened resource package: its index is read once, when it is
// constructed; entries are read on request, from the package file itself or
// from separate entry files ("assets/res/f_<base name>/<offset>.pf"). Both
// the package name and the entry files are found through the engine's
// search paths. Entry reads may come from the main thread and
// from the resource loader's worker at once, so each package serialises its
// own file access.
class Packager {
public:
    explicit Packager(const char* name);
    ~Packager();
    Packager(const Packager&) = delete;
    Packager& operator=(const Packager&) = delete;

    bool isOpen() const { return _opened; }
    const std::string& getName() const { return _name; }
    bool hasFile(const std::string& name) const;
    // Resizes the buffer to the entry's size and fills it. On failure the
    // buffer holds no content: it is left as it was, or emptied when the
    // entry's stream did not decode.
    bool readFile(const std::string& name, ResizableBuffer* buffer);

private:
    bool readIndex();
    bool readStoredBytes(const PackageFileHeader& entry, Data* stored);
    bool readInsideEntry(const PackageFileHeader& entry, Data* stored);
    bool readEntryFile(const PackageFileHeader& entry, Data* stored);

    bool _opened = false;
    std::string _name;
    std::string _baseName;
    uint8_t _flags = 0;
    uint16_t _entryCount = 0;
    std::FILE* _file = nullptr;
    uint64_t _fileSize = 0;
    // Where the data area begins: the length of the header and all entry records.
    uint32_t _indexLength = 0;
    std::map<std::string, PackageFileHeader> _index;
    std::mutex _mutex;
};

// Decodes a raw LZMA1 stream of the package properties into dest until dest
// is full; 0 on success, otherwise a nonzero lzma_ret (the input running out
// or the stream ending before dest is full included).
int lzmaDecompress(unsigned char* dest, size_t destLength, const unsigned char* src, size_t srcLength);
// The same into a buffer that grows with what decodes, up to destLength:
// a stream that stops short never makes it as large as the claim.
int lzmaDecompressInto(ResizableBuffer* buffer, size_t destLength, const unsigned char* src, size_t srcLength);

}  // namespace brinmar
}  // namespace duroz2d
