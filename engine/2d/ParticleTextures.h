#pragma once
#include <cstddef>
#include <string>

namespace duroz2d {

class Texture2D;

// Bounds on a particle file's embedded image, checked before the bytes
// they bound are held: the base64 text, and the image once inflated.
constexpr size_t kMaxEmbeddedImageText = size_t(16) << 20;
constexpr size_t kMaxEmbeddedImageBytes = size_t(32) << 20;

// The texture of a particle file's textureImageData (base64 of gzip or
// zlib compressed PNG or JPEG bytes), cached under key. Null, with why in
// error, when the text or the image is too large, the base64 or the
// compression is broken, or the bytes are no image this engine decodes.
Texture2D* embeddedTexture(const std::string& base64Text, const std::string& key, std::string& error);

// A soft white disc on transparency, made in code and cached: the texture
// of the preset effects.
Texture2D* softRoundParticleTexture();

}  // namespace duroz2d
