#include "engine/base/ZipUtils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "engine/base/Log.h"

namespace duroz2d {

namespace {

// An archive in memory behind minizip's file callbacks. minizip opens the
// stream once per unzOpen2 and closes it in unzClose (or when the open
// fails), so the stream owns its copy of the bytes and frees itself there.
struct MemoryArchive {
    std::vector<unsigned char> bytes;
    uLong position = 0;
};

voidpf memoryOpen(voidpf opaque, const char* /*name*/, int mode) {
    if (mode & ZLIB_FILEFUNC_MODE_WRITE) {
        return nullptr;
    }
    auto* archive = static_cast<MemoryArchive*>(opaque);
    archive->position = 0;
    return archive;
}

uLong memoryRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    auto* archive = static_cast<MemoryArchive*>(stream);
    uLong available = archive->bytes.size() - archive->position;
    uLong count = size < available ? size : available;
    if (count > 0) {
        std::memcpy(buffer, archive->bytes.data() + archive->position, count);
        archive->position += count;
    }
    return count;
}

uLong memoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

long memoryTell(voidpf /*opaque*/, voidpf stream) {
    return static_cast<long>(static_cast<MemoryArchive*>(stream)->position);
}

long memorySeek(voidpf /*opaque*/, voidpf stream, uLong offset, int origin) {
    auto* archive = static_cast<MemoryArchive*>(stream);
    const uLong size = archive->bytes.size();
    uLong base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = archive->position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = size; break;
        default: return -1;
    }
    if (offset > size - base) {
        return -1;
    }
    archive->position = base + offset;
    return 0;
}

int memoryClose(voidpf /*opaque*/, voidpf stream) {
    delete static_cast<MemoryArchive*>(stream);
    return 0;
}

int memoryError(voidpf, voidpf) { return 0; }

}  // namespace

namespace {

// minizip never looks for the end-of-directory record at offset 0, so an
// archive of no entries (the record alone) does not open. Such a file is
// small; it is opened from memory, where a byte in front moves the record.
unzFile openEmptyArchive(const char* path) {
    static const char kEndOfDirectory[4] = {'P', 'K', 5, 6};
    const long kLargest = 22 + 0xffff;  // the record and its longest comment
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        return nullptr;
    }
    std::vector<char> bytes(static_cast<size_t>(kLargest) + 1);
    size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (size < 22 || size > static_cast<size_t>(kLargest) || std::memcmp(bytes.data(), kEndOfDirectory, 4) != 0) {
        return nullptr;
    }
    return duroz2d::unzOpenBuffer(bytes.data(), size);
}

}  // namespace

unzFile unzOpen(const char* path) {
    if (!path) {
        return nullptr;
    }
    unzFile file = ::unzOpen64(path);
    return file ? file : openEmptyArchive(path);
}

unzFile unzOpenBuffer(const void* buffer, unsigned long size) {
    // Positions go back to minizip as long.
    if (!buffer || size == 0 || size >= static_cast<unsigned long>(LONG_MAX)) {
        return nullptr;
    }
    auto* archive = new MemoryArchive;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // One byte in front, which minizip accounts for as it does for a
    // self-extracting stub, lets an archive of no entries open as well.
    archive->bytes.reserve(size + 1);
    archive->bytes.push_back(0);
    archive->bytes.insert(archive->bytes.end(), bytes, bytes + size);
    zlib_filefunc_def callbacks;
    callbacks.zopen_file = memoryOpen;
    callbacks.zread_file = memoryRead;
    callbacks.zwrite_file = memoryWrite;
    callbacks.ztell_file = memoryTell;
    callbacks.zseek_file = memorySeek;
    callbacks.zclose_file = memoryClose;
    callbacks.zerror_file = memoryError;
    callbacks.opaque = archive;
    return ::unzOpen2("memory", &callbacks);
}

int unzClose(unzFile file) { return ::unzClose(file); }

int unzGetGlobalInfo(unzFile file, unz_global_info* info) { return ::unzGetGlobalInfo(file, info); }

int unzGetCurrentFileInfo(unzFile file, unz_file_info* info, char* fileName, unsigned long fileNameBufferSize,
                          void* extraField, unsigned long extraFieldBufferSize, char* comment,
                          unsigned long commentBufferSize) {
    return ::unzGetCurrentFileInfo(file, info, fileName, fileNameBufferSize, extraField, extraFieldBufferSize, comment,
                                   commentBufferSize);
}

int unzGoToFirstFile(unzFile file) { return ::unzGoToFirstFile(file); }

int unzGoToNextFile(unzFile file) { return ::unzGoToNextFile(file); }

int unzOpenCurrentFile(unzFile file) { return ::unzOpenCurrentFile(file); }

int unzReadCurrentFile(unzFile file, void* buffer, unsigned int length) {
    return ::unzReadCurrentFile(file, buffer, length);
}

int unzCloseCurrentFile(unzFile file) { return ::unzCloseCurrentFile(file); }

int unzLocateFile(unzFile file, const char* fileName, int caseSensitivity) {
    return ::unzLocateFile(file, fileName, caseSensitivity);
}

// ---- ZipFile --------------------------------------------------------------

ZipFile::ZipFile(const std::string& zipFile, const std::string& filter) {
    _file = duroz2d::unzOpen(zipFile.c_str());
    if (!_file) {
        log("ZipFile: %s is not a readable zip archive", zipFile.c_str());
        return;
    }
    readEntries(filter);
}

ZipFile::~ZipFile() {
    if (_file) {
        duroz2d::unzClose(_file);
    }
}

ZipFile* ZipFile::createWithBuffer(const void* buffer, unsigned long size) {
    unzFile file = duroz2d::unzOpenBuffer(buffer, size);
    if (!file) {
        return nullptr;
    }
    auto* zip = new ZipFile();
    zip->_file = file;
    zip->readEntries(std::string());
    return zip;
}

bool ZipFile::setFilter(const std::string& filter) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _file && readEntries(filter);
}

// Indexes the central directory once, so lookups need no scan of it.
bool ZipFile::readEntries(const std::string& filter) {
    _entries.clear();
    _index.clear();
    _walk = 0;
    // An empty archive has no first entry to go to.
    unz_global_info64 global;
    if (::unzGetGlobalInfo64(_file, &global) == UNZ_OK && global.number_entry == 0) {
        return true;
    }
    int status = ::unzGoToFirstFile(_file);
    for (; status == UNZ_OK; status = ::unzGoToNextFile(_file)) {
        unz_file_info64 info;
        if (::unzGetCurrentFileInfo64(_file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        // The name field is at most 65535 bytes long.
        std::string name(info.size_filename, '\0');
        unz64_file_pos position;
        if (::unzGetCurrentFileInfo64(_file, nullptr, &name[0], name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
            ::unzGetFilePos64(_file, &position) != UNZ_OK) {
            break;
        }
        if (name.empty() || name.compare(0, filter.size(), filter) != 0 || _index.count(name)) {
            continue;
        }
        _index.emplace(name, _entries.size());
        _entries.push_back(Entry{name, position, info.uncompressed_size});
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        log("ZipFile: the archive's directory is damaged; %zu entries read", _entries.size());
        return false;
    }
    return true;
}

bool ZipFile::fileExists(const std::string& fileName) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return findEntry(fileName) != nullptr;
}

const ZipFile::Entry* ZipFile::findEntry(const std::string& fileName) const {
    auto it = _index.find(fileName);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

template <typename Grow>
bool ZipFile::readEntry(const std::string& fileName, Grow grow) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Entry* entry = _file ? findEntry(fileName) : nullptr;
    if (!entry) {
        return false;
    }
    if (entry->uncompressedSize > kMaxEntrySize) {
        log("ZipFile: entry %s is too large (%llu bytes)", fileName.c_str(),
            static_cast<unsigned long long>(entry->uncompressedSize));
        return false;
    }
    unz64_file_pos position = entry->position;
    if (::unzGoToFilePos64(_file, &position) != UNZ_OK || ::unzOpenCurrentFile(_file) != UNZ_OK) {
        log("ZipFile: can not open entry %s", fileName.c_str());
        return false;
    }
    // The entry's recorded size is only a claim: the buffer grows with what
    // actually inflates, so a small archive claiming a huge entry costs
    // little before it fails.
    const size_t size = static_cast<size_t>(entry->uncompressedSize);
    size_t capacity = std::min(size, kFirstReadChunk);
    auto* bytes = static_cast<unsigned char*>(grow(capacity));
    size_t done = 0;
    while (bytes && done < size) {
        if (done == capacity) {
            capacity = size - capacity > capacity ? capacity * 2 : size;
            bytes = static_cast<unsigned char*>(grow(capacity));
            if (!bytes) {
                break;
            }
        }
        int count = ::unzReadCurrentFile(_file, bytes + done, static_cast<unsigned>(std::min<size_t>(capacity - done, 1 << 20)));
        if (count <= 0) {
            break;
        }
        done += static_cast<size_t>(count);
    }
    // Closing after the whole entry checks its CRC.
    int closed = ::unzCloseCurrentFile(_file);
    if ((size > 0 && !bytes) || done != size || closed != UNZ_OK) {
        log("ZipFile: can not read entry %s", fileName.c_str());
        return false;
    }
    return true;
}

unsigned char* ZipFile::getFileData(const std::string& fileName, ssize_t* size) {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    bool read = readEntry(fileName, [&](size_t n) {
        auto* grown = static_cast<unsigned char*>(std::realloc(bytes, n ? n : 1));
        if (!grown) {
            return static_cast<unsigned char*>(nullptr);
        }
        bytes = grown;
        length = n;
        return bytes;
    });
    if (!read) {
        std::free(bytes);
        bytes = nullptr;
        length = 0;
    }
    if (size) {
        *size = static_cast<ssize_t>(length);
    }
    return bytes;
}

bool ZipFile::getFileData(const std::string& fileName, ResizableBuffer* buffer) {
    if (!buffer) {
        return false;
    }
    bool read = readEntry(fileName, [&](size_t n) {
        buffer->resize(n);
        return buffer->buffer();
    });
    if (!read) {
        buffer->resize(0);
    }
    return read;
}

std::string ZipFile::getFirstFilename() {
    std::lock_guard<std::mutex> lock(_mutex);
    _walk = 0;
    return _entries.empty() ? std::string() : _entries[_walk].name;
}

std::string ZipFile::getNextFilename() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_walk + 1 >= _entries.size()) {
        _walk = _entries.size();
        return std::string();
    }
    return _entries[++_walk].name;
}

}  // namespace duroz2d
