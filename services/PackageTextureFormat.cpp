#include "services/PackageTextureFormat.h"

#include <GL/glew.h>

#include <cstdio>

namespace duroz2d {
namespace brinmar {

namespace {

uint16_t readBigEndian16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

uint32_t readBigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

std::string describeShortfall(const char* part, uint64_t needed, int32_t length) {
    char text[128];
    std::snprintf(text, sizeof text, "its %s needs %llu bytes, it has %d", part,
                  static_cast<unsigned long long>(needed), length);
    return text;
}

}  // namespace

bool packageTextureLayout(uint8_t type, PackageTextureLayout* layout) {
    switch (type) {
        case kTextureTypeRGB888:
            *layout = {GL_RGB, GL_UNSIGNED_BYTE, PixelFormat::RGB888, 3, false};
            return true;
        case kTextureTypeRGB565:
            *layout = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, PixelFormat::RGB565, 2, false};
            return true;
        case kTextureTypeRGBA8888:
            *layout = {GL_RGBA, GL_UNSIGNED_BYTE, PixelFormat::RGBA8888, 4, false};
            return true;
        case kTextureTypeRGB5A1:
            *layout = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, PixelFormat::RGB5A1, 2, false};
            return true;
        case kTextureTypeRGBA4444:
            *layout = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, PixelFormat::RGBA4444, 2, false};
            return true;
        case kTextureTypeA8:
            *layout = {GL_ALPHA, GL_UNSIGNED_BYTE, PixelFormat::A8, 1, false};
            return true;
        case kTextureTypeDXT1:
            *layout = {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, PixelFormat::S3TC_DXT1, 8, true};
            return true;
        default:
            return false;
    }
}

uint64_t packageTextureImageBytes(const PackageTextureLayout& layout, uint32_t width, uint32_t height) {
    if (layout.compressed) {
        return uint64_t((width + 3) / 4) * ((height + 3) / 4) * layout.bytes;
    }
    return uint64_t(width) * height * layout.bytes;
}

bool readPackageTextureHeader(const uint8_t* data, int32_t length, PackageTextureHeader* header,
                              std::string* problem) {
    if (!data || length < static_cast<int32_t>(kShortTextureHeaderLength)) {
        *problem = describeShortfall("header", kShortTextureHeaderLength, length);
        return false;
    }
    PackageTextureHeader read;
    read.width = readBigEndian16(data);
    read.height = readBigEndian16(data + 2);
    if (data[4] != 0) {
        read.type = data[4] & 0x0F;
        read.flags = data[4] >> 4;
        read.level = data[4] >> 6;
    } else {
        if (length < static_cast<int32_t>(kLongTextureHeaderLength)) {
            *problem = describeShortfall("header", kLongTextureHeaderLength, length);
            return false;
        }
        read.type = data[5];
        read.flags = data[6];
        read.level = data[7];
        read.scale = readBigEndian16(data + 8);
        read.headerLength = kLongTextureHeaderLength;
        if (read.flags & kTextureFlagAlpha) {
            if (length < static_cast<int32_t>(kLongTextureHeaderWithAlphaLength)) {
                *problem = describeShortfall("header", kLongTextureHeaderWithAlphaLength, length);
                return false;
            }
            read.alphaLength = readBigEndian32(data + 10);
            read.headerLength = kLongTextureHeaderWithAlphaLength;
        }
    }
    uint64_t afterHeader = static_cast<uint64_t>(length) - read.headerLength;
    if (read.alphaLength > afterHeader) {
        *problem = describeShortfall("alpha data", uint64_t(read.headerLength) + read.alphaLength, length);
        return false;
    }
    read.pixelLength = static_cast<uint32_t>(afterHeader - read.alphaLength);
    *header = read;
    return true;
}

bool shouldHalveTexture(uint8_t textureLevel, uint8_t readerLevel) {
    return textureLevel >= 1 && readerLevel >= textureLevel;
}

void halveRGBA4444(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* dest) {
    const size_t row = size_t(width) * 2;
    for (uint32_t y = 0; y < height / 2; ++y) {
        for (uint32_t x = 0; x < width / 2; ++x) {
            const uint8_t* p = source + 2 * y * row + 4 * size_t(x);
            const uint8_t* four[4] = {p, p + 2, p + row, p + row + 2};
            for (int byte = 0; byte < 2; ++byte) {
                unsigned low = 0;
                unsigned high = 0;
                for (const uint8_t* pixel : four) {
                    low += pixel[byte] & 0x0F;
                    high += pixel[byte] >> 4;
                }
                *dest++ = static_cast<uint8_t>((low / 4) | (high / 4) << 4);
            }
        }
    }
}

}  // namespace brinmar
}  // namespace duroz2d
