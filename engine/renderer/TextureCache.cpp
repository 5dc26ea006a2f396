#include "engine/renderer/TextureCache.h"

#include "engine/renderer/Texture2D.h"

namespace duroz2d {

TextureCache::~TextureCache() { removeAllTextures(); }

bool TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) {
        return false;
    }
    Texture2D*& slot = _textures[key];
    if (slot) {
        // The same texture handed over again brings a second reference.
        slot->release();
    }
    slot = texture;
    return true;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = _textures.find(key);
    if (found == _textures.end()) {
        return;
    }
    Texture2D* texture = found->second;
    _textures.erase(found);
    texture->release();
}

void TextureCache::removeAllTextures() {
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& entry : textures) {
        entry.second->release();
    }
}

}  // namespace duroz2d
