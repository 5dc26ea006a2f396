#pragma once
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace duroz2d {

class Texture2D;
class Texture2DPkgReader;

// Textures by key (usually the full path of their image), and the reader
// that makes textures out of package bytes. The director owns the shared
// one. Main thread only.
class TextureCache : public Ref {
public:
    TextureCache() = default;
    ~TextureCache() override;

    // The cache takes over the caller's reference to the texture. A texture
    // already under the key is released and replaced; null is refused.
    bool addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // Not owned; the installer puts null back before it deletes the reader.
    void setPkgReader(Texture2DPkgReader* reader) { _pkgReader = reader; }
    Texture2DPkgReader* getPkgReader() const { return _pkgReader; }

private:
    std::unordered_map<std::string, Texture2D*> _textures;
    Texture2DPkgReader* _pkgReader = nullptr;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::TextureCache);
