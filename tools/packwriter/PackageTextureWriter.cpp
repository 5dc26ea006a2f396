#include "tools/packwriter/PackageTextureWriter.h"

namespace duroz2d {
namespace brinmar {

namespace {

void appendBigEndian(std::string* out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out->push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

void appendLittleEndian16(std::string* out, unsigned int value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8 & 0xFF));
}

}  // namespace

bool convertPixelsForPackageTexture(const uint8_t* pixels, size_t pixelCount, bool sourceHasAlpha, uint8_t type,
                                    std::string* out) {
    PackageTextureLayout layout;
    if (!packageTextureLayout(type, &layout) || layout.compressed) {
        return false;
    }
    const size_t step = sourceHasAlpha ? 4 : 3;
    std::string converted;
    converted.reserve(pixelCount * layout.bytes);
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint8_t* p = pixels + i * step;
        const unsigned r = p[0], g = p[1], b = p[2], a = sourceHasAlpha ? p[3] : 0xFF;
        switch (type) {
            case kTextureTypeRGB888:
                converted.append({static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)});
                break;
            case kTextureTypeRGB565:
                appendLittleEndian16(&converted, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
                break;
            case kTextureTypeRGBA8888:
                converted.append(
                    {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a)});
                break;
            case kTextureTypeRGB5A1:
                appendLittleEndian16(&converted, (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | a >> 7);
                break;
            case kTextureTypeRGBA4444:
                appendLittleEndian16(&converted, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | a >> 4);
                break;
            case kTextureTypeA8:
                converted.push_back(static_cast<char>(a));
                break;
        }
    }
    out->swap(converted);
    return true;
}

bool fitsShortTextureHeader(const PackageTexture& texture) {
    return texture.alpha.empty() && texture.scale == kTextureScaleOne && texture.level <= 3 && texture.type >= 1 &&
           texture.type <= 0x0F;
}

std::string encodePackageTexture(const PackageTexture& texture, TextureHeaderForm form) {
    std::string out;
    appendBigEndian(&out, texture.width, 2);
    appendBigEndian(&out, texture.height, 2);
    if (form == TextureHeaderForm::Shortest && fitsShortTextureHeader(texture)) {
        // Flags in the high four bits: bit 0 of them the engine flag, bits 2-3 the level.
        out.push_back(static_cast<char>(texture.type | (texture.engineFlag ? 0x10 : 0) | texture.level << 6));
    } else {
        uint8_t flags = (texture.engineFlag ? kTextureFlagEngine : 0) | (texture.alpha.empty() ? 0 : kTextureFlagAlpha);
        out.push_back('\0');
        out.push_back(static_cast<char>(texture.type));
        out.push_back(static_cast<char>(flags));
        out.push_back(static_cast<char>(texture.level));
        appendBigEndian(&out, texture.scale, 2);
        if (!texture.alpha.empty()) {
            appendBigEndian(&out, static_cast<uint32_t>(texture.alpha.size()), 4);
        }
    }
    return out + texture.pixels + texture.alpha;
}

std::string solidDXT1Block(uint16_t rgb565) {
    // Both end colours the same and every index 0: sixteen pixels of it.
    std::string block;
    for (int i = 0; i < 2; ++i) {
        block.push_back(static_cast<char>(rgb565 & 0xFF));
        block.push_back(static_cast<char>(rgb565 >> 8));
    }
    block.append(4, '\0');
    return block;
}

}  // namespace brinmar
}  // namespace duroz2d
