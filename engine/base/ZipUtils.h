#pragma once
#include <sys/types.h>

#include <unzip.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Data.h"

namespace duroz2d {

// The engine's zip reading functions, forwarding to minizip.
//
// minizip declares the same names in the global namespace, and its structs
// are global types, so an unqualified call with one of them as argument
// finds both through argument-dependent lookup and is ambiguous: call
// these as duroz2d::unzOpen(...) and so on.
using unzFile = ::unzFile;
using unz_global_info = ::unz_global_info;
using unz_file_info = ::unz_file_info;

// nullptr when the file is missing or not a zip archive.
unzFile unzOpen(const char* path);
// An archive held in memory; the bytes are copied, so the buffer may go
// as soon as this returns. nullptr when they are not a zip archive.
unzFile unzOpenBuffer(const void* buffer, unsigned long size);
int unzClose(unzFile file);
int unzGetGlobalInfo(unzFile file, unz_global_info* info);
int unzGetCurrentFileInfo(unzFile file, unz_file_info* info, char* fileName, unsigned long fileNameBufferSize,
                          void* extraField, unsigned long extraFieldBufferSize, char* comment,
                          unsigned long commentBufferSize);
int unzGoToFirstFile(unzFile file);
int unzGoToNextFile(unzFile file);
int unzOpenCurrentFile(unzFile file);
int unzReadCurrentFile(unzFile file, void* buffer, unsigned int length);
int unzCloseCurrentFile(unzFile file);
// caseSensitivity: 0 or 1 case-sensitive, 2 not (minizip's convention).
int unzLocateFile(unzFile file, const char* fileName, int caseSensitivity);

// Random access to the entries of a zip archive, on disk or in memory.
// Entry names are kept as stored; an entry name is a key here, never a
// path: whoever writes entries to disk keeps them inside its own root.
// Reads are serialised, so one archive may serve several threads.
class ZipFile {
public:
    // An entry larger than this is refused rather than allocated.
    static constexpr uint64_t kMaxEntrySize = uint64_t(1) << 30;
    // What an entry read into memory starts with before it doubles.
    static constexpr size_t kFirstReadChunk = size_t(1) << 16;

    // Only entries whose names begin with filter are seen ("" sees all).
    explicit ZipFile(const std::string& zipFile, const std::string& filter = std::string());
    ~ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // A new archive over a copy of the bytes, or nullptr when they are not
    // a zip archive. The caller deletes it.
    static ZipFile* createWithBuffer(const void* buffer, unsigned long size);

    bool isValid() const { return _file != nullptr; }
    bool setFilter(const std::string& filter);
    bool fileExists(const std::string& fileName) const;

    // The entry's bytes in a buffer from malloc that the caller frees, its
    // size in *size; nullptr (and size 0) when it cannot be read.
    unsigned char* getFileData(const std::string& fileName, ssize_t* size);
    bool getFileData(const std::string& fileName, ResizableBuffer* buffer);

    // The entry names in archive order, "" past the last one.
    std::string getFirstFilename();
    std::string getNextFilename();

private:
    struct Entry {
        std::string name;
        unz64_file_pos position;
        uint64_t uncompressedSize;
    };

    ZipFile() = default;
    bool readEntries(const std::string& filter);
    const Entry* findEntry(const std::string& fileName) const;
    // Reads the entry into storage that grow(n) makes n bytes long, keeping
    // what it holds, and returns (null when it cannot). The storage grows
    // with what inflates, up to the entry's recorded size.
    template <typename Grow>
    bool readEntry(const std::string& fileName, Grow grow);

    unzFile _file = nullptr;
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;
    size_t _walk = 0;
    mutable std::mutex _mutex;
};

}  // namespace duroz2d
