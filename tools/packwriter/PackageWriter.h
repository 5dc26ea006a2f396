#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes resource packages in the format the game's package reader reads.
namespace duroz2d {
namespace brinmar {

struct PackageWriterOptions {
    // Every entry in an entry file of its own instead of after the index.
    bool separate = false;
    // Raw LZMA1 entries, where that makes them smaller.
    bool lzma = false;
};

// A package laid out in memory: the package file and, for separate entries,
// the entry files by their paths relative to the entries' root.
struct PackageImage {
    std::string package;
    std::vector<std::pair<std::string, std::string>> entryFiles;
};

class PackageWriter {
public:
    explicit PackageWriter(PackageWriterOptions options = {}) : _options(options) {}

    // Type 1 contents are stored through the inverse substitution, type 3
    // contents as they are (never compressed); the name must fit an entry
    // record. Entries keep the order they were added in; a repeated name is
    // written again (the reader keeps the first).
    bool add(const std::string& name, std::string content, uint8_t type, std::string* error);

    // packageName is the name the game loads the package by; its base name
    // names the folder of separate entry files.
    PackageImage build(const std::string& packageName) const;

    // Writes the image: the package at packagePath, entry files under entriesRoot.
    static bool write(const PackageImage& image, const std::string& packagePath, const std::string& entriesRoot,
                      std::string* error);

private:
    struct Entry {
        std::string storedName;
        uint32_t size = 0;
        std::string stored;
        uint8_t type = 0;
    };

    PackageWriterOptions _options;
    std::vector<Entry> _entries;
    uint64_t _storedTotal = 0;
};

// A name in its stored form; false for names the format cannot hold (longer
// than 199 bytes or holding a zero byte).
bool encodePackageEntryName(const std::string& name, std::string* stored);

// An entry record: the stored name, its end byte, offset, size and stored
// size big-endian, the type. Writes any name it is given, so that tests can
// build indexes the writer would refuse.
void appendPackageEntryRecord(std::string* index, const std::string& storedName, uint32_t offset, uint32_t size,
                              uint32_t storedSize, uint8_t type);

// Content compressed as a raw LZMA1 stream with the package properties.
bool lzmaCompressPackageEntry(const std::string& content, std::string* stream);

}  // namespace brinmar
}  // namespace duroz2d
