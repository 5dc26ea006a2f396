// Package textures: header, pixel and alpha lengths, and the RGBA4444
// halving, read headless (no GL context: uploads do nothing). The first
// byte is the reader's auto-scale level, the rest the texture.
#include <cstdint>
#include <string>

#include "engine/renderer/Texture2D.h"
#include "services/PackageTextureFormat.h"
#include "services/PackageTextureReader.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using namespace duroz2d::brinmar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    if (size < 1) {
        return 0;
    }
    PackageTextureReader reader;
    reader.setAutoScaleLevel(data[0] & 0x0F);
    // Exactly the bytes given: a copy the sanitizer bounds tightly.
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string problem;
    PackageTextureHeader header;
    const bool fits = readPackageTextureHeader(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               static_cast<int32_t>(bytes.size()), &header, &problem);
    if (fits && uint64_t(header.headerLength) + header.pixelLength + header.alphaLength > bytes.size()) {
        fuzz::fail("a header of %u + %u + %u bytes fits %zu bytes", header.headerLength, header.pixelLength,
                   header.alphaLength, bytes.size());
    }
    Texture2D* texture =
        reader.readTexture(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    if (texture && !fits) {
        fuzz::fail("a texture from bytes whose header does not fit");
    }
    if (texture) {
        texture->release();
    }
    return 0;
}
