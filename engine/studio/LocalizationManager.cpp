#include "engine/studio/LocalizationManager.h"

#include <rapidjson/document.h>

#include "engine/platform/FileUtils.h"
#include "engine/studio/StudioFile.h"

namespace durozstudio {

namespace {
JsonLocalizationManager* jsonManager = nullptr;
BinLocalizationManager* binManager = nullptr;
ILocalizationManager* currentManager = nullptr;
bool currentIsBinary = false;

template <class Manager>
void destroyManager(Manager*& manager) {
    if (currentManager == manager) {
        currentManager = nullptr;
    }
    delete manager;
    manager = nullptr;
}
}  // namespace

ILocalizationManager* JsonLocalizationManager::getInstance() {
    if (!jsonManager) {
        jsonManager = new JsonLocalizationManager();
    }
    return jsonManager;
}

void JsonLocalizationManager::destroyInstance() {
    destroyManager(jsonManager);
}

bool JsonLocalizationManager::initLanguageData(std::string file) {
    _strings.clear();
    StudioReader reader("JsonLocalizationManager", std::move(file));
    rapidjson::Document document;
    if (!reader.load(document)) {
        return false;
    }
    for (const auto& member : document.GetObject()) {
        if (member.value.IsString()) {
            _strings[std::string(member.name.GetString(), member.name.GetStringLength())] =
                std::string(member.value.GetString(), member.value.GetStringLength());
        }
    }
    return true;
}

std::string JsonLocalizationManager::getLocalizationString(std::string key) {
    auto found = _strings.find(key);
    return found == _strings.end() ? key : found->second;
}

ILocalizationManager* BinLocalizationManager::getInstance() {
    if (!binManager) {
        binManager = new BinLocalizationManager();
    }
    return binManager;
}

void BinLocalizationManager::destroyInstance() {
    destroyManager(binManager);
}

bool BinLocalizationManager::initLanguageData(std::string file) {
    _file = std::move(file);
    return duroz2d::FileUtils::getInstance()->isFileExist(_file);
}

std::string BinLocalizationManager::getLocalizationString(std::string key) {
    return key;
}

ILocalizationManager* LocalizationHelper::getCurrentManager() {
    return currentManager;
}

void LocalizationHelper::setCurrentManager(ILocalizationManager* manager, bool isBinary) {
    currentManager = manager;
    currentIsBinary = isBinary;
}

bool LocalizationHelper::isBinManager() {
    return currentIsBinary;
}

}  // namespace durozstudio
