#include "engine/3d/Sprite3DCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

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

std::shared_ptr<const ModelData> Sprite3DCache::getSpriteData(const std::string& key) const {
    auto found = _spriteDatas.find(key);
    return found == _spriteDatas.end() ? nullptr : found->second;
}

std::shared_ptr<const ModelData> Sprite3DCache::getOrLoadSpriteData(const std::string& modelPath,
                                                                    const char* reader) {
    // Asked first whether it exists, so that a missing file gives one line.
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->isFileExist(modelPath) ? files->fullPathForFilename(modelPath) : std::string();
    if (!fullPath.empty()) {
        if (auto cached = getSpriteData(fullPath)) {
            return cached;
        }
    }
    auto data = std::make_shared<ModelData>();
    std::string error;
    if (fullPath.empty() || !loadModel(fullPath, data.get(), &error)) {
        log("%s: \"%s\" is refused: %s", reader, modelPath.c_str(), fullPath.empty() ? "the file is missing" : error.c_str());
        return nullptr;
    }
    addSprite3DData(data->fullPath, data);
    return data;
}

bool Sprite3DCache::addSprite3DData(const std::string& key, std::shared_ptr<const ModelData> data) {
    return _spriteDatas.emplace(key, std::move(data)).second;
}

void Sprite3DCache::removeSprite3DData(const std::string& key) { _spriteDatas.erase(key); }

void Sprite3DCache::removeAllSprite3DData() { _spriteDatas.clear(); }

}  // namespace duroz2d
