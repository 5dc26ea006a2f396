#pragma once
#include <lzma.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The on-disk vocabulary of resource packages, shared by the reader and the
// tool that writes packages, so that the two can never drift apart.
namespace duroz2d {
namespace brinmar {

constexpr char kPackageMagic[3] = {'v', 'p', 'f'};
// Flags bit 0: the entries' stored bytes follow the index in the package file;
// clear, every entry is a separate entry file.
constexpr uint8_t kPackageEntriesInside = 0x01;
// Magic, flags and the big-endian entry count.
constexpr size_t kPackageHeaderLength = 6;
// Offset, size and stored size (big-endian) and the type after a name's end byte.
constexpr size_t kEntryTrailerLength = 13;
constexpr size_t kMaxEntryNameLength = 199;

// Contents of this type are substituted like names after any decompression.
constexpr uint8_t kEntryTypeSubstituted = 1;
// Contents of this type are stored as they are: never decompressed or substituted.
constexpr uint8_t kEntryTypeStored = 3;

constexpr uint32_t kPackageLzmaDictionarySize = 1u << 23;

// Byte substitution of entry names and of substituted contents: a stored byte
// below 0x80 stands for the table's value at that index, bytes from 0x80 up
// stand for themselves. A permutation of 0..127 that keeps 0 at 0, since 0
// ends a stored name.
extern const uint8_t kPackageSubstitution[128];

inline unsigned char substitutePackageByte(unsigned char b) {
    return b < 0x80 ? kPackageSubstitution[b] : b;
}
void substitutePackageBytes(unsigned char* bytes, size_t length);

// Raw LZMA1 coders with the properties of every compressed entry (lc 3,
// lp 0, pb 2, 8 MiB dictionary), for entries of contentSize bytes. A stream
// never refers further back than its own length, so the dictionary is
// trimmed to that: short entries cost no 8 MiB dictionary to read or write.
lzma_ret initPackageLzmaDecoder(lzma_stream* stream, uint64_t contentSize);
lzma_ret initPackageLzmaEncoder(lzma_stream* stream, uint64_t contentSize);

// The package name up to its last '.', the whole name when it has none.
std::string packageBaseName(const std::string& packageName);

// Where the entry with this offset of a package without in-package entries
// lies: "assets/res/f_<base name>/<offset as signed 32-bit>.pf".
std::string packageEntryFilePath(const std::string& baseName, uint32_t offset);

uint32_t readUInt32BE(const unsigned char* p);

}  // namespace brinmar
}  // namespace duroz2d
