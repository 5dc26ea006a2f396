#include "services/PackageFormat.h"

namespace duroz2d {
namespace brinmar {

const uint8_t kPackageSubstitution[128] = {
    0x00, 0x2B, 0x08, 0x7A, 0x6E, 0x26, 0x5C, 0x0B, 0x33, 0x76, 0x70, 0x5D, 0x7B, 0x1A, 0x5E, 0x6F,
    0x32, 0x69, 0x04, 0x1E, 0x66, 0x10, 0x7F, 0x2A, 0x23, 0x3A, 0x05, 0x3B, 0x30, 0x41, 0x2C, 0x29,
    0x3D, 0x2F, 0x19, 0x61, 0x4A, 0x5A, 0x4B, 0x17, 0x7E, 0x07, 0x74, 0x55, 0x28, 0x50, 0x63, 0x09,
    0x79, 0x72, 0x5F, 0x40, 0x75, 0x42, 0x46, 0x62, 0x2D, 0x37, 0x3E, 0x4F, 0x03, 0x20, 0x2E, 0x21,
    0x11, 0x1C, 0x24, 0x77, 0x6B, 0x1F, 0x22, 0x13, 0x6A, 0x57, 0x01, 0x73, 0x6C, 0x51, 0x25, 0x60,
    0x14, 0x1D, 0x78, 0x4C, 0x12, 0x56, 0x58, 0x59, 0x44, 0x45, 0x18, 0x47, 0x3F, 0x0C, 0x16, 0x48,
    0x71, 0x0E, 0x49, 0x52, 0x36, 0x02, 0x39, 0x7C, 0x35, 0x3C, 0x4D, 0x06, 0x65, 0x4E, 0x31, 0x0D,
    0x1B, 0x0A, 0x34, 0x53, 0x43, 0x67, 0x27, 0x38, 0x0F, 0x68, 0x64, 0x6D, 0x5B, 0x54, 0x15, 0x7D,
};

void substitutePackageBytes(unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = substitutePackageByte(bytes[i]);
    }
}

namespace {
lzma_options_lzma packageLzmaOptions(uint64_t contentSize) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    uint64_t dictionary = contentSize < kPackageLzmaDictionarySize ? contentSize : kPackageLzmaDictionarySize;
    options.dict_size = dictionary < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : static_cast<uint32_t>(dictionary);
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    return options;
}
}  // namespace

// Both coders copy the options when they are set up.
lzma_ret initPackageLzmaDecoder(lzma_stream* stream, uint64_t contentSize) {
    lzma_options_lzma options = packageLzmaOptions(contentSize);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    return lzma_raw_decoder(stream, filters);
}

lzma_ret initPackageLzmaEncoder(lzma_stream* stream, uint64_t contentSize) {
    lzma_options_lzma options = packageLzmaOptions(contentSize);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    return lzma_raw_encoder(stream, filters);
}

std::string packageBaseName(const std::string& packageName) {
    size_t dot = packageName.rfind('.');
    return dot == std::string::npos ? packageName : packageName.substr(0, dot);
}

std::string packageEntryFilePath(const std::string& baseName, uint32_t offset) {
    // The offset is printed as the signed 32-bit number its bits make.
    int64_t number = offset <= INT32_MAX ? static_cast<int64_t>(offset) : static_cast<int64_t>(offset) - (int64_t{1} << 32);
    return "assets/res/f_" + baseName + "/" + std::to_string(number) + ".pf";
}

uint32_t readUInt32BE(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

}  // namespace brinmar
}  // namespace duroz2d
