#include "engine/3d/Sprite3DCache.h"

namespace duroz2d {

namespace {
Sprite3DCache* sharedCache = nullptr;
}

Sprite3DCache* Sprite3DCache::getInstance() {
    if (!sharedCache) {
        sharedCache = new Sprite3DCache();
    }
    return sharedCache;
}

void Sprite3DCache::destroyInstance() {
    delete sharedCache;
    sharedCache = nullptr;
}

std::shared_ptr<const ObjModelData> Sprite3DCache::getSpriteData(const std::string& key) const {
    auto found = _spriteDatas.find(key);
    return found == _spriteDatas.end() ? nullptr : found->second;
}

bool Sprite3DCache::addSprite3DData(const std::string& key, std::shared_ptr<const ObjModelData> data) {
    return _spriteDatas.emplace(key, std::move(data)).second;
}

void Sprite3DCache::removeSprite3DData(const std::string& key) { _spriteDatas.erase(key); }

void Sprite3DCache::removeAllSprite3DData() { _spriteDatas.clear(); }

}  // namespace duroz2d
