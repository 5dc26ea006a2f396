#include "engine/2d/ParticleTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/2d/Director.h"
#include "engine/base/Inflate.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

// Decoded images go into the cache, which keeps them.
Texture2D* cacheImage(const std::vector<unsigned char>& bytes, const std::string& key, std::string& error) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) {
        error = "there is no texture cache";
        return nullptr;
    }
    if (Texture2D* cached = cache->getTextureForKey(key)) {
        return cached;
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (!image->initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
        error = "the bytes are no image";
    } else if (!(texture = cache->addImage(image, key))) {
        error = "the image makes no texture";
    }
    image->release();
    return texture;
}

}  // namespace

Texture2D* embeddedTexture(const std::string& base64Text, const std::string& key, std::string& error) {
    if (base64Text.size() > kMaxEmbeddedImageText) {
        error = "the text is over " + std::to_string(kMaxEmbeddedImageText >> 20) + " MiB";
        return nullptr;
    }
    std::vector<unsigned char> compressed;
    std::string why;
    if (!base64Decode(base64Text.data(), base64Text.size(), compressed, why)) {
        error = "bad base64: " + why;
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    const InflateResult inflated = inflateBounded(compressed.data(), compressed.size(), kMaxEmbeddedImageBytes, bytes);
    if (inflated != InflateResult::Inflated) {
        error = "not inflated: " + inflateFailureText(inflated, kMaxEmbeddedImageBytes);
        return nullptr;
    }
    const Image::Format format = Image::detectFormat(bytes.data(), static_cast<ssize_t>(bytes.size()));
    if (format == Image::Format::TIFF) {
        error = "an embedded TIFF image is not decoded (PNG and JPEG are)";
        return nullptr;
    }
    if (format != Image::Format::PNG && format != Image::Format::JPG) {
        error = "the bytes are no image";
        return nullptr;
    }
    return cacheImage(bytes, key, error);
}

Texture2D* softRoundParticleTexture() {
    static const char* const kKey = "/duroz2d/particles/soft-round";
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) {
        return nullptr;
    }
    if (Texture2D* cached = cache->getTextureForKey(kKey)) {
        return cached;
    }
    constexpr int kSide = 32;
    std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Full in the middle, falling off smoothly to nothing at the rim.
            const float falloff = 1 - d * d;
            const auto alpha = static_cast<unsigned char>(std::lround(255 * falloff * falloff));
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4];
            // Premultiplied: the colour is white times the alpha.
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = alpha;
        }
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), kSide, kSide, 8, true)) {
        texture = cache->addImage(image, kKey);
    }
    image->release();
    return texture;
}

}  // namespace duroz2d
