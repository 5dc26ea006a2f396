#pragma once
#include <cstdint>
#include <vector>

namespace duroz2d {
namespace test {

// A PNG to encode: rows of samples laid out as libpng takes them (16-bit
// samples big-endian, sub-byte samples packed from the high bit), no filter
// bytes. colorType and bitDepth are libpng's PNG_COLOR_TYPE_* and depths.
struct PngSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;
    int bitDepth = 8;
    std::vector<unsigned char> samples;
    // Palette entries as RGB triples, for palette images.
    std::vector<unsigned char> palette;
    // tRNS: one alpha per palette entry (palette images) or, for grey and
    // RGB images, the transparent colour's samples (1 or 3 values).
    std::vector<unsigned char> paletteAlpha;
    std::vector<uint16_t> transparentColor;
    bool interlaced = false;
};

std::vector<unsigned char> encodePng(const PngSpec& spec);

// An RGBA PNG of the size in one colour.
std::vector<unsigned char> encodeSolidRgbaPng(uint32_t width, uint32_t height, unsigned char r, unsigned char g,
                                              unsigned char b, unsigned char a);

// A valid 1 x 1 RGBA PNG whose header, checksum included, claims another
// size: the shape of a hostile file.
std::vector<unsigned char> encodePngClaiming(uint32_t width, uint32_t height);

// Baseline JPEG of 1 (grey) or 3 (RGB) components.
std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& samples, int width, int height,
                                      int components, int quality);

}  // namespace test
}  // namespace duroz2d
