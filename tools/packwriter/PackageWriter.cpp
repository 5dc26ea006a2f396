#include "tools/packwriter/PackageWriter.h"

#include <lzma.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "services/PackageFormat.h"

namespace duroz2d {
namespace brinmar {

namespace {

// The stored byte for each plain byte below 0x80.
const std::array<unsigned char, 128>& inverseSubstitution() {
    static const std::array<unsigned char, 128> inverse = [] {
        std::array<unsigned char, 128> table{};
        for (unsigned char i = 0; i < 128; ++i) {
            table[kPackageSubstitution[i]] = i;
        }
        return table;
    }();
    return inverse;
}

void unsubstitute(std::string* bytes) {
    for (char& c : *bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            c = static_cast<char>(inverseSubstitution()[b]);
        }
    }
}

void appendUInt32BE(std::string* out, uint32_t value) {
    out->push_back(static_cast<char>(value >> 24));
    out->push_back(static_cast<char>(value >> 16));
    out->push_back(static_cast<char>(value >> 8));
    out->push_back(static_cast<char>(value));
}

bool fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

}  // namespace

bool encodePackageEntryName(const std::string& name, std::string* stored) {
    if (name.size() > kMaxEntryNameLength || name.find('\0') != std::string::npos) {
        return false;
    }
    *stored = name;
    unsubstitute(stored);
    return true;
}

void appendPackageEntryRecord(std::string* index, const std::string& storedName, uint32_t offset, uint32_t size,
                              uint32_t storedSize, uint8_t type) {
    index->append(storedName);
    index->push_back('\0');
    appendUInt32BE(index, offset);
    appendUInt32BE(index, size);
    appendUInt32BE(index, storedSize);
    index->push_back(static_cast<char>(type));
}

bool lzmaCompressPackageEntry(const std::string& content, std::string* stream) {
    lzma_stream encoder = LZMA_STREAM_INIT;
    if (initPackageLzmaEncoder(&encoder, content.size()) != LZMA_OK) {
        return false;
    }
    stream->assign(content.size() / 2 + 4096, '\0');
    encoder.next_in = reinterpret_cast<const uint8_t*>(content.data());
    encoder.avail_in = content.size();
    size_t written = 0;
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK) {
        if (written == stream->size()) {
            stream->resize(stream->size() * 2);
        }
        encoder.next_out = reinterpret_cast<uint8_t*>(&(*stream)[written]);
        encoder.avail_out = stream->size() - written;
        result = lzma_code(&encoder, LZMA_FINISH);
        written = stream->size() - encoder.avail_out;
    }
    lzma_end(&encoder);
    stream->resize(written);
    return result == LZMA_STREAM_END;
}

bool PackageWriter::add(const std::string& name, std::string content, uint8_t type, std::string* error) {
    Entry entry;
    if (!encodePackageEntryName(name, &entry.storedName)) {
        return fail(error, "entry name cannot be stored (over 199 bytes or holding a zero byte): " + name);
    }
    if (_entries.size() == UINT16_MAX) {
        return fail(error, "a package holds at most 65535 entries: " + name);
    }
    if (content.size() > UINT32_MAX) {
        return fail(error, "entry larger than 4 GiB: " + name);
    }
    // An empty entry file reads as missing, so an empty separate entry is
    // kept as a (non-empty) compressed stream of nothing.
    bool emptyFile = _options.separate && content.empty();
    if (emptyFile && type == kEntryTypeStored) {
        return fail(error, "an empty entry of type 3 cannot be a separate entry file: " + name);
    }
    entry.size = static_cast<uint32_t>(content.size());
    entry.type = type;
    if (type == kEntryTypeSubstituted) {
        unsubstitute(&content);
    }
    std::string compressed;
    bool compress = type != kEntryTypeStored && (_options.lzma || emptyFile);
    if (compress && !lzmaCompressPackageEntry(content, &compressed)) {
        return fail(error, "entry does not compress: " + name);
    }
    // Equal sizes mean plain bytes to the reader, so a stream only stands in
    // when it is smaller (or the entry would otherwise be an empty file).
    if (compress && (compressed.size() < content.size() || emptyFile)) {
        entry.stored = std::move(compressed);
    } else {
        entry.stored = std::move(content);
    }
    // In-package offsets are 32-bit, counted from the end of the index.
    if (!_options.separate && _storedTotal + entry.stored.size() > UINT32_MAX) {
        return fail(error, "package data area larger than 4 GiB: " + name);
    }
    _storedTotal += entry.stored.size();
    _entries.push_back(std::move(entry));
    return true;
}

PackageImage PackageWriter::build(const std::string& packageName) const {
    PackageImage image;
    std::string& package = image.package;
    package.append(kPackageMagic, sizeof kPackageMagic);
    package.push_back(static_cast<char>(_options.separate ? 0 : kPackageEntriesInside));
    package.push_back(static_cast<char>(_entries.size() >> 8));
    package.push_back(static_cast<char>(_entries.size()));
    std::string base = packageBaseName(packageName);
    uint32_t offset = 0;
    for (const Entry& entry : _entries) {
        auto storedSize = static_cast<uint32_t>(entry.stored.size());
        appendPackageEntryRecord(&package, entry.storedName, offset, entry.size, storedSize, entry.type);
        if (_options.separate) {
            image.entryFiles.emplace_back(packageEntryFilePath(base, offset), entry.stored);
            ++offset;
        } else {
            offset += storedSize;
        }
    }
    if (!_options.separate) {
        for (const Entry& entry : _entries) {
            package.append(entry.stored);
        }
    }
    return image;
}

namespace {
bool writeFile(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? true : fail(error, "cannot write " + path.string());
}
}  // namespace

bool PackageWriter::write(const PackageImage& image, const std::string& packagePath, const std::string& entriesRoot,
                          std::string* error) {
    if (!writeFile(packagePath, image.package, error)) {
        return false;
    }
    for (const auto& [path, bytes] : image.entryFiles) {
        if (!writeFile(std::filesystem::path(entriesRoot) / path, bytes, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace brinmar
}  // namespace duroz2d
