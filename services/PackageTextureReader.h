#pragma once
#include <cstdint>

#include "engine/renderer/Texture2DPkgReader.h"

namespace duroz2d {
namespace brinmar {

// Makes engine textures out of package textures (see
// services/PackageTextureFormat.h), uploading the pixels straight from the
// caller's bytes. RGBA4444 textures are halved on load when the scripts'
// auto-scale level reaches the texture's own level. Bad input (a header,
// alpha length or pixel data that do not fit the bytes given) gives no
// texture and a logged line; nothing past the bytes given is read.
// Main thread only: it makes GL calls.
class PackageTextureReader final : public Texture2DPkgReader {
public:
    Texture2D* readTexture(const uint8_t* data, int32_t length) override;

    void setAutoScaleLevel(uint8_t level) { _autoScaleLevel = level; }
    uint8_t getAutoScaleLevel() const { return _autoScaleLevel; }

private:
    uint8_t _autoScaleLevel = 0;
};

}  // namespace brinmar
}  // namespace duroz2d
