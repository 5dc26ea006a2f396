#include "services/Packager.h"

#include <lzma.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "services/PackageFormat.h"

namespace duroz2d {
namespace brinmar {

namespace {

// The index is read through one small buffer, in reads of 1,024 bytes, so a
// large package costs no more memory to open than a small one and no byte of
// the file is read twice.
class IndexReader {
public:
    explicit IndexReader(std::FILE* file) : _file(file) {}

    bool next(unsigned char* byte) {
        if (_position == _end && !refill()) {
            return false;
        }
        *byte = _buffer[_position++];
        return true;
    }

    bool read(unsigned char* out, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (!next(out + i)) {
                return false;
            }
        }
        return true;
    }

    uint64_t consumed() const { return _before + _position; }

private:
    bool refill() {
        _before += _end;
        _position = 0;
        _end = std::fread(_buffer, 1, sizeof _buffer, _file);
        return _end > 0;
    }

    std::FILE* _file;
    unsigned char _buffer[1024];
    size_t _position = 0;
    size_t _end = 0;
    uint64_t _before = 0;
};

bool allocate(Data* data, size_t length) {
    auto* bytes = static_cast<unsigned char*>(std::malloc(length ? length : 1));
    if (!bytes) {
        return false;
    }
    data->fastSet(bytes, static_cast<ssize_t>(length));
    return true;
}

}  // namespace

Packager::Packager(const char* name) : _name(name ? name : "") {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(_name);
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        return;
    }
    _file = std::fopen(files->getSuitableFOpen(fullPath).c_str(), "rb");
    if (!_file) {
        return;
    }
    struct stat info;
    if (fstat(fileno(_file), &info) != 0 || !readIndex()) {
        std::fclose(_file);
        _file = nullptr;
        _index.clear();
        return;
    }
    _fileSize = static_cast<uint64_t>(info.st_size);
    _baseName = packageBaseName(_name);
    _opened = true;
}

Packager::~Packager() {
    if (_file) {
        std::fclose(_file);
    }
}

bool Packager::readIndex() {
    IndexReader reader(_file);
    unsigned char header[kPackageHeaderLength];
    if (!reader.read(header, sizeof header)) {
        if (reader.consumed() > 0) {
            log("Packager: %s: truncated header", _name.c_str());
        }
        return false;
    }
    if (std::memcmp(header, kPackageMagic, sizeof kPackageMagic) != 0) {
        log("Packager: %s: not a package (bad magic)", _name.c_str());
        return false;
    }
    _flags = header[3];
    _entryCount = static_cast<uint16_t>(header[4] << 8 | header[5]);

    for (uint32_t counted = 0; counted < _entryCount; ++counted) {
        PackageFileHeader entry;
        unsigned char byte = 0;
        for (;;) {
            if (!reader.next(&byte)) {
                log("Packager: %s: index ends inside entry %u of %u", _name.c_str(), counted, _entryCount);
                return false;
            }
            if (byte == 0) {
                break;
            }
            if (entry.name.size() == kMaxEntryNameLength) {
                log("Packager: %s: entry name longer than %zu bytes", _name.c_str(), kMaxEntryNameLength);
                return false;
            }
            entry.name.push_back(static_cast<char>(substitutePackageByte(byte)));
        }
        unsigned char trailer[kEntryTrailerLength];
        if (!reader.read(trailer, sizeof trailer)) {
            log("Packager: %s: index ends inside entry %u of %u", _name.c_str(), counted, _entryCount);
            return false;
        }
        entry.offset = readUInt32BE(trailer);
        entry.size = readUInt32BE(trailer + 4);
        entry.storedSize = readUInt32BE(trailer + 8);
        entry.type = trailer[12];
        // The first entry of a name wins.
        std::string key = entry.name;
        _index.emplace(std::move(key), std::move(entry));
    }
    _indexLength = static_cast<uint32_t>(reader.consumed());
    return true;
}

bool Packager::hasFile(const std::string& name) const { return _index.count(name) != 0; }

bool Packager::readFile(const std::string& name, ResizableBuffer* buffer) {
    auto found = _index.find(name);
    if (!_opened || !buffer || found == _index.end()) {
        return false;
    }
    const PackageFileHeader& entry = found->second;
    Data stored;
    if (!readStoredBytes(entry, &stored)) {
        return false;
    }
    // A compressed entry decodes straight into the caller's buffer, which
    // grows with what decodes: the recorded size is only a claim, and a
    // small package claiming a huge entry costs little before it fails.
    if (entry.type != kEntryTypeStored && entry.storedSize != entry.size) {
        int result = lzmaDecompressInto(buffer, entry.size, stored.getBytes(), entry.storedSize);
        if (result != 0) {
            log("Packager: %s: entry %s does not decode to %u bytes (error %d)", _name.c_str(), entry.name.c_str(),
                entry.size, result);
            buffer->resize(0);
            return false;
        }
    } else {
        buffer->resize(entry.size);
        if (entry.size > 0 && !buffer->buffer()) {
            return false;
        }
        if (entry.size > 0) {
            std::memcpy(buffer->buffer(), stored.getBytes(), entry.size);
        }
    }
    if (entry.type == kEntryTypeSubstituted) {
        substitutePackageBytes(static_cast<unsigned char*>(buffer->buffer()), entry.size);
    }
    return true;
}

bool Packager::readStoredBytes(const PackageFileHeader& entry, Data* stored) {
    if (entry.type == kEntryTypeStored && entry.storedSize != entry.size) {
        log("Packager: %s: stored entry %s records %u bytes but stores %u", _name.c_str(), entry.name.c_str(),
            entry.size, entry.storedSize);
        return false;
    }
    return (_flags & kPackageEntriesInside) ? readInsideEntry(entry, stored) : readEntryFile(entry, stored);
}

bool Packager::readInsideEntry(const PackageFileHeader& entry, Data* stored) {
    uint64_t start = uint64_t{_indexLength} + entry.offset;
    if (!_file || start + entry.storedSize > _fileSize) {
        log("Packager: %s: entry %s lies past the end of the package", _name.c_str(), entry.name.c_str());
        return false;
    }
    if (!allocate(stored, entry.storedSize)) {
        return false;
    }
    size_t got = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (fseeko(_file, static_cast<off_t>(start), SEEK_SET) == 0) {
            got = std::fread(stored->getBytes(), 1, entry.storedSize, _file);
        }
    }
    if (got != entry.storedSize) {
        log("Packager: %s: entry %s is truncated", _name.c_str(), entry.name.c_str());
        return false;
    }
    return true;
}

bool Packager::readEntryFile(const PackageFileHeader& entry, Data* stored) {
    std::string path = packageEntryFilePath(_baseName, entry.offset);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        *stored = FileUtils::getInstance()->getDataFromFile(path);
    }
    if (stored->isNull()) {
        return false;
    }
    if (static_cast<uint64_t>(stored->getSize()) < entry.storedSize) {
        log("Packager: %s: entry file %s is truncated", _name.c_str(), path.c_str());
        return false;
    }
    return true;
}

namespace {

// Runs the decoder until the output is full or the stream stops; then 0 on
// success, otherwise a nonzero lzma_ret (the input running out or the
// stream ending before the output is full included). grow(done) is asked
// for more room whenever the output it gave is full, and answers with the
// new output (null next_out for none).
template <typename Grow>
int runPackageDecoder(lzma_stream* stream, size_t destLength, const unsigned char* src, size_t srcLength, Grow grow) {
    lzma_ret result = initPackageLzmaDecoder(stream, destLength);
    if (result != LZMA_OK) {
        return result;
    }
    stream->next_in = src;
    stream->avail_in = srcLength;
    grow(stream);
    while (result == LZMA_OK && stream->total_out < destLength) {
        if (stream->avail_out == 0) {
            grow(stream);
            if (!stream->next_out) {
                result = LZMA_MEM_ERROR;
                break;
            }
        }
        size_t inBefore = stream->avail_in;
        size_t outBefore = stream->avail_out;
        result = lzma_code(stream, LZMA_RUN);
        if (result == LZMA_OK && stream->avail_in == inBefore && stream->avail_out == outBefore) {
            // The input ran out before the destination was full.
            result = LZMA_BUF_ERROR;
        }
    }
    if (result == LZMA_STREAM_END && stream->total_out < destLength) {
        // An end marker before the recorded size.
        result = LZMA_DATA_ERROR;
    }
    const bool full = stream->total_out == destLength;
    lzma_end(stream);
    return full && (result == LZMA_OK || result == LZMA_STREAM_END) ? 0 : result;
}

// What a growing decode starts with before it doubles.
constexpr size_t kFirstDecodeChunk = size_t(1) << 16;

}  // namespace

int lzmaDecompress(unsigned char* dest, size_t destLength, const unsigned char* src, size_t srcLength) {
    lzma_stream stream = LZMA_STREAM_INIT;
    return runPackageDecoder(&stream, destLength, src, srcLength, [&](lzma_stream* s) {
        if (s->total_out == 0) {
            s->next_out = dest;
            s->avail_out = destLength;
        } else {
            s->next_out = nullptr;
        }
    });
}

int lzmaDecompressInto(ResizableBuffer* buffer, size_t destLength, const unsigned char* src, size_t srcLength) {
    lzma_stream stream = LZMA_STREAM_INIT;
    size_t capacity = 0;
    int result = runPackageDecoder(&stream, destLength, src, srcLength, [&](lzma_stream* s) {
        const size_t done = static_cast<size_t>(s->total_out);
        capacity = capacity == 0 ? std::min(destLength, kFirstDecodeChunk)
                                 : (destLength - capacity > capacity ? capacity * 2 : destLength);
        buffer->resize(capacity);
        auto* bytes = static_cast<unsigned char*>(buffer->buffer());
        s->next_out = bytes ? bytes + done : nullptr;
        s->avail_out = bytes ? capacity - done : 0;
    });
    if (result == 0 && destLength == 0) {
        buffer->resize(0);
    }
    return result;
}

}  // namespace brinmar
}  // namespace duroz2d
