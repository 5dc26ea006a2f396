#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/GLTypes.h"
#include "engine/platform/PixelFormat.h"

// The vocabulary of package textures (all numbers big-endian), shared by the
// reader and the writer:
//   short header, 5 bytes: width (2), height (2), then one byte whose low
//     four bits are the pixel type and whose high four bits are the flags
//     (bit 0 of those: the engine flag; bits 2-3: the auto-scale level);
//     the scale is 1.0 and there is no alpha texture.
//   long header, 10 bytes (14 with an alpha texture): width (2), height (2),
//     0, pixel type, flags, auto-scale level, scale in tenths (2), and with
//     the alpha flag the alpha length (4).
// The pixel data follows the header; the alpha data (DXT1 of the same size)
// is the last alpha-length bytes.
namespace duroz2d {
namespace brinmar {

constexpr size_t kShortTextureHeaderLength = 5;
constexpr size_t kLongTextureHeaderLength = 10;
constexpr size_t kLongTextureHeaderWithAlphaLength = 14;

constexpr uint8_t kTextureTypeRGB888 = 1;
constexpr uint8_t kTextureTypeRGB565 = 2;
constexpr uint8_t kTextureTypeRGBA8888 = 3;
constexpr uint8_t kTextureTypeRGB5A1 = 4;
constexpr uint8_t kTextureTypeRGBA4444 = 5;
constexpr uint8_t kTextureTypeA8 = 6;
constexpr uint8_t kTextureTypeDXT1 = 9;

// Flags of the long header.
constexpr uint8_t kTextureFlagEngine = 0x01;
constexpr uint8_t kTextureFlagAlpha = 0x10;

// The scale of an image stored at its logical size, in tenths.
constexpr uint16_t kTextureScaleOne = 10;

struct PackageTextureHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t type = 0;
    uint8_t flags = 0;
    uint8_t level = 0;
    uint16_t scale = kTextureScaleOne;
    uint32_t alphaLength = 0;
    uint32_t headerLength = kShortTextureHeaderLength;
    // What follows the header and precedes the alpha data.
    uint32_t pixelLength = 0;

    bool engineFlag() const { return flags & kTextureFlagEngine; }
};

// How a pixel type is uploaded.
struct PackageTextureLayout {
    GLenum format;  // the internal format of a compressed type
    GLenum type;    // 0 for a compressed type
    PixelFormat pixelFormat;
    // Uncompressed types: bytes a pixel. DXT1: bytes a 4 x 4 block.
    unsigned int bytes;
    bool compressed;
};

// False for a type that names no layout.
bool packageTextureLayout(uint8_t type, PackageTextureLayout* layout);

// The bytes an image of the layout needs (blocks rounded up for DXT1).
uint64_t packageTextureImageBytes(const PackageTextureLayout& layout, uint32_t width, uint32_t height);

// Reads the header of a texture of `length` bytes. False, with the reason
// in *problem, when the header or the alpha length do not fit the bytes;
// the pixel type and the pixel data are not judged here.
bool readPackageTextureHeader(const uint8_t* data, int32_t length, PackageTextureHeader* header,
                              std::string* problem);

// Whether an RGBA4444 texture of this level is halved on load by a reader
// whose auto-scale level is readerLevel.
bool shouldHalveTexture(uint8_t textureLevel, uint8_t readerLevel);

// Halves an RGBA4444 image: (width / 2) x (height / 2) pixels into dest,
// each 4-bit field the floor of the mean of the four source fields (an odd
// last column or row is dropped).
void halveRGBA4444(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* dest);

}  // namespace brinmar
}  // namespace duroz2d
