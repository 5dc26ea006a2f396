#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/PackageTextureFormat.h"

// Writes package textures in the form the game's package texture reader reads.
namespace duroz2d {
namespace brinmar {

struct PackageTexture {
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t type = 0;
    bool engineFlag = false;
    // The auto-scale level; above 3 only the long header holds it.
    uint8_t level = 0;
    uint16_t scale = kTextureScaleOne;
    // Written as given, so that tests can write textures that do not fit.
    std::string pixels;
    // DXT1 data of the alpha texture; only the long header holds it.
    std::string alpha;
};

enum class TextureHeaderForm {
    // The short header whenever it can hold the texture.
    Shortest,
    Long,
};

// Header, pixels and alpha data.
std::string encodePackageTexture(const PackageTexture& texture, TextureHeaderForm form = TextureHeaderForm::Shortest);

// Whether the short header can hold the texture.
bool fitsShortTextureHeader(const PackageTexture& texture);

// Pixels of 8-bit channels (RGBA, or RGB when sourceHasAlpha is false) in
// the layout of an uncompressed pixel type; the 16-bit layouts as GL reads
// them, little-endian shorts with red in the high bits. False, with nothing
// written, for a compressed or unknown type.
bool convertPixelsForPackageTexture(const uint8_t* pixels, size_t pixelCount, bool sourceHasAlpha, uint8_t type,
                                    std::string* out);

// One 4 x 4 DXT1 block of a single colour (RGB 5-6-5).
std::string solidDXT1Block(uint16_t rgb565);

}  // namespace brinmar
}  // namespace duroz2d
