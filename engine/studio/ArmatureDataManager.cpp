#include "engine/studio/ArmatureDataManager.h"

#include <memory>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/ArmatureFileReader.h"

namespace durozstudio {

namespace {
ArmatureDataManager* sharedManager = nullptr;

// The full path of a file of the form read, or "" (logged) for another form.
std::string readablePath(const std::string& configFilePath) {
    if (!ArmatureFileReader::isReadable(configFilePath)) {
        duroz2d::log("ArmatureDataManager: %s: only JSON armature files are read; nothing loaded",
                     configFilePath.c_str());
        return "";
    }
    return duroz2d::FileUtils::getInstance()->fullPathForFilename(configFilePath);
}

// The file's text, or "" (logged) when there is no file or it does not read.
std::string readableText(const std::string& fullPath, const std::string& configFilePath) {
    if (!ArmatureFileReader::isReadable(configFilePath)) {
        return "";
    }
    std::string text = fullPath.empty() ? "" : duroz2d::FileUtils::getInstance()->getStringFromFile(fullPath);
    if (text.empty()) {
        duroz2d::log("ArmatureDataManager: %s: cannot read the file; nothing loaded", configFilePath.c_str());
    }
    return text;
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!sharedManager) {
        sharedManager = new ArmatureDataManager();
        sharedManager->init();
    }
    return sharedManager;
}

void ArmatureDataManager::destroyInstance() {
    if (sharedManager) {
        sharedManager->release();
        sharedManager = nullptr;
    }
}

ArmatureDataManager::~ArmatureDataManager() {
    if (sharedManager == this) {
        sharedManager = nullptr;
    }
}

bool ArmatureDataManager::init() {
    _armatureDatas.clear();
    _animationDatas.clear();
    _textureDatas.clear();
    _files.clear();
    return true;
}

ArmatureDataManager::FileContents& ArmatureDataManager::contentsOf(const std::string& configFilePath) {
    return _files[configFilePath];
}

namespace {
// Keeps the data under the id, and the id under the file it came from.
template <class T>
void keep(duroz2d::Map<std::string, T*>& map, std::vector<std::string>* fileIds, const std::string& id, T* data) {
    if (!data) {
        return;
    }
    map.insert(id, data);
    if (fileIds) {
        fileIds->push_back(id);
    }
}
}  // namespace

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* armatureData,
                                          const std::string& configFilePath) {
    keep(_armatureDatas, configFilePath.empty() ? nullptr : &contentsOf(configFilePath).armatures, id, armatureData);
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& id) { return _armatureDatas.at(id); }

void ArmatureDataManager::removeArmatureData(const std::string& id) { _armatureDatas.erase(id); }

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* animationData,
                                           const std::string& configFilePath) {
    keep(_animationDatas, configFilePath.empty() ? nullptr : &contentsOf(configFilePath).animations, id,
         animationData);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& id) { return _animationDatas.at(id); }

void ArmatureDataManager::removeAnimationData(const std::string& id) { _animationDatas.erase(id); }

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* textureData,
                                         const std::string& configFilePath) {
    keep(_textureDatas, configFilePath.empty() ? nullptr : &contentsOf(configFilePath).textures, id, textureData);
}

TextureData* ArmatureDataManager::getTextureData(const std::string& id) { return _textureDatas.at(id); }

void ArmatureDataManager::removeTextureData(const std::string& id) { _textureDatas.erase(id); }

namespace {
// Adds what the text holds under the file's name; false adds nothing.
bool addFile(ArmatureDataManager* manager, const std::string& configFilePath, const std::string& fullPath,
             const std::string& text) {
    if (text.empty()) {
        return false;
    }
    ArmatureFile file;
    if (!ArmatureFileReader::read(fullPath, text, &file)) {
        return false;
    }
    for (const auto& entry : file.armatures) {
        manager->addArmatureData(entry.first, entry.second, configFilePath);
    }
    for (const auto& entry : file.animations) {
        manager->addAnimationData(entry.first, entry.second, configFilePath);
    }
    for (const auto& entry : file.textures) {
        manager->addTextureData(entry.first, entry.second, configFilePath);
    }
    return true;
}
}  // namespace

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    const std::string fullPath = readablePath(configFilePath);
    addFile(this, configFilePath, fullPath, readableText(fullPath, configFilePath));
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    addArmatureFileInfo(configFilePath);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, duroz2d::Ref* target,
                                                   SEL_SCHEDULE selector) {
    queueAsync("", "", configFilePath, target, selector);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, duroz2d::Ref* target,
                                                   SEL_SCHEDULE selector) {
    queueAsync(imagePath, plistPath, configFilePath, target, selector);
}

void ArmatureDataManager::queueAsync(const std::string& imagePath, const std::string& plistPath,
                                     const std::string& configFilePath, duroz2d::Ref* target,
                                     SEL_SCHEDULE selector) {
    ++_asyncQueued;
    DUROZ_SAFE_RETAIN(target);
    const std::string fullPath = readablePath(configFilePath);
    auto text = std::make_shared<std::string>();
    retain();
    duroz2d::AsyncTaskPool::getInstance()->enqueue(
        duroz2d::AsyncTaskPool::TaskType::TASK_IO,
        [this, imagePath, plistPath, configFilePath, fullPath, text, target, selector](void*) {
            if (!plistPath.empty()) {
                addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
            }
            addFile(this, configFilePath, fullPath, *text);
            ++_asyncDone;
            const float percent = static_cast<float>(_asyncDone) / static_cast<float>(_asyncQueued);
            if (_asyncDone >= _asyncQueued) {
                _asyncDone = _asyncQueued = 0;
            }
            if (target && selector) {
                (target->*selector)(percent);
            }
            DUROZ_SAFE_RELEASE(target);
            release();
        },
        nullptr, [fullPath, configFilePath, text] { *text = readableText(fullPath, configFilePath); });
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto found = _files.find(configFilePath);
    if (found == _files.end()) {
        return;
    }
    for (const std::string& id : found->second.armatures) {
        removeArmatureData(id);
    }
    for (const std::string& id : found->second.animations) {
        removeAnimationData(id);
    }
    for (const std::string& id : found->second.textures) {
        removeTextureData(id);
    }
    _files.erase(found);
}

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    (void)configFilePath;
    if (plistPath.empty()) {
        return;
    }
    if (imagePath.empty()) {
        duroz2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath);
    } else {
        duroz2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    }
}

}  // namespace durozstudio
