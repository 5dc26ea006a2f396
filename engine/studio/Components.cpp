#include "engine/studio/Components.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/studio/StudioFile.h"

using DurozDenshion::SimpleAudioEngine;

namespace durozstudio {

namespace {

template <class T>
T* makeComponent() {
    T* component = new T();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

}  // namespace

// ---- ComAttribute

const std::string ComAttribute::COMPONENT_NAME = "CCComAttribute";

ComAttribute::ComAttribute() { _name = COMPONENT_NAME; }

ComAttribute* ComAttribute::create() { return makeComponent<ComAttribute>(); }

duroz2d::Ref* ComAttribute::createInstance() { return create(); }

bool ComAttribute::init() { return true; }

void ComAttribute::setInt(const std::string& key, int value) { _values[key] = {Kind::Int, double(value), {}}; }

void ComAttribute::setFloat(const std::string& key, float value) { _values[key] = {Kind::Float, value, {}}; }

void ComAttribute::setBool(const std::string& key, bool value) { _values[key] = {Kind::Bool, value ? 1.0 : 0.0, {}}; }

void ComAttribute::setString(const std::string& key, const std::string& value) {
    _values[key] = {Kind::String, 0.0, value};
}

int ComAttribute::getInt(const std::string& key, int def) const {
    auto it = _values.find(key);
    return it != _values.end() && (it->second.kind == Kind::Int || it->second.kind == Kind::Float)
               ? duroz2d::Value(it->second.number).asInt()
               : def;
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    auto it = _values.find(key);
    return it != _values.end() && (it->second.kind == Kind::Int || it->second.kind == Kind::Float)
               ? static_cast<float>(it->second.number)
               : def;
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.kind == Kind::Bool ? it->second.number != 0.0 : def;
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.kind == Kind::String ? it->second.text : def;
}

bool ComAttribute::parse(const std::string& jsonFile) {
    StudioReader reader("ComAttribute", jsonFile);
    rapidjson::Document document;
    if (!reader.load(document)) {
        return false;
    }
    std::unordered_map<std::string, Entry> read;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& value = it->value;
        if (value.IsBool()) {
            read[key] = {Kind::Bool, value.GetBool() ? 1.0 : 0.0, {}};
        } else if (value.IsInt()) {
            read[key] = {Kind::Int, double(value.GetInt()), {}};
        } else if (value.IsNumber()) {
            read[key] = {Kind::Float, value.GetDouble(), {}};
        } else if (value.IsString()) {
            read[key] = {Kind::String, 0.0, std::string(value.GetString(), value.GetStringLength())};
        } else {
            return reader.fail(key.c_str(), "is not a number, a string or a boolean");
        }
    }
    for (auto& entry : read) {
        _values[entry.first] = entry.second;
    }
    return true;
}

// ---- ComAudio

const std::string ComAudio::COMPONENT_NAME = "CCComAudio";

ComAudio::ComAudio() { _name = COMPONENT_NAME; }

ComAudio* ComAudio::create() { return makeComponent<ComAudio>(); }

duroz2d::Ref* ComAudio::createInstance() { return create(); }

bool ComAudio::init() { return true; }

void ComAudio::onExit() { stopAllEffects(); }

void ComAudio::onRemove() { stopAllEffects(); }

void ComAudio::end() { SimpleAudioEngine::end(); }

void ComAudio::preloadBackgroundMusic(const char* path) {
    SimpleAudioEngine::getInstance()->preloadBackgroundMusic(path);
    setFile(path);
    setLoop(false);
}

void ComAudio::playBackgroundMusic(const char* path, bool loop) {
    SimpleAudioEngine::getInstance()->playBackgroundMusic(path, loop);
}

void ComAudio::playBackgroundMusic(const char* path) { SimpleAudioEngine::getInstance()->playBackgroundMusic(path); }

void ComAudio::playBackgroundMusic() { SimpleAudioEngine::getInstance()->playBackgroundMusic(_filePath.c_str(), _loop); }

void ComAudio::stopBackgroundMusic(bool releaseData) { SimpleAudioEngine::getInstance()->stopBackgroundMusic(releaseData); }

void ComAudio::stopBackgroundMusic() { SimpleAudioEngine::getInstance()->stopBackgroundMusic(); }

void ComAudio::pauseBackgroundMusic() { SimpleAudioEngine::getInstance()->pauseBackgroundMusic(); }

void ComAudio::resumeBackgroundMusic() { SimpleAudioEngine::getInstance()->resumeBackgroundMusic(); }

void ComAudio::rewindBackgroundMusic() { SimpleAudioEngine::getInstance()->rewindBackgroundMusic(); }

bool ComAudio::willPlayBackgroundMusic() { return SimpleAudioEngine::getInstance()->willPlayBackgroundMusic(); }

bool ComAudio::isBackgroundMusicPlaying() { return SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }

float ComAudio::getBackgroundMusicVolume() { return SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(); }

void ComAudio::setBackgroundMusicVolume(float volume) {
    SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

float ComAudio::getEffectsVolume() { return SimpleAudioEngine::getInstance()->getEffectsVolume(); }

void ComAudio::setEffectsVolume(float volume) { SimpleAudioEngine::getInstance()->setEffectsVolume(volume); }

unsigned int ComAudio::playEffect(const char* path, bool loop) {
    return SimpleAudioEngine::getInstance()->playEffect(path, loop);
}

unsigned int ComAudio::playEffect(const char* path) { return SimpleAudioEngine::getInstance()->playEffect(path); }

unsigned int ComAudio::playEffect() { return SimpleAudioEngine::getInstance()->playEffect(_filePath.c_str(), _loop); }

void ComAudio::pauseEffect(unsigned int id) { SimpleAudioEngine::getInstance()->pauseEffect(id); }

void ComAudio::pauseAllEffects() { SimpleAudioEngine::getInstance()->pauseAllEffects(); }

void ComAudio::resumeEffect(unsigned int id) { SimpleAudioEngine::getInstance()->resumeEffect(id); }

void ComAudio::resumeAllEffects() { SimpleAudioEngine::getInstance()->resumeAllEffects(); }

void ComAudio::stopEffect(unsigned int id) { SimpleAudioEngine::getInstance()->stopEffect(id); }

void ComAudio::stopAllEffects() { SimpleAudioEngine::getInstance()->stopAllEffects(); }

void ComAudio::preloadEffect(const char* path) {
    SimpleAudioEngine::getInstance()->preloadEffect(path);
    setFile(path);
    setLoop(false);
}

void ComAudio::unloadEffect(const char* path) { SimpleAudioEngine::getInstance()->unloadEffect(path); }

void ComAudio::setFile(const char* path) { _filePath = path ? path : ""; }

const char* ComAudio::getFile() { return _filePath.c_str(); }

void ComAudio::setLoop(bool loop) { _loop = loop; }

bool ComAudio::isLoop() { return _loop; }

void ComAudio::start() { playBackgroundMusic(); }

void ComAudio::stop() { stopBackgroundMusic(); }

// ---- ComController, ComRender, ComExtensionData

const std::string ComController::COMPONENT_NAME = "ComController";

ComController::ComController() { _name = COMPONENT_NAME; }

ComController* ComController::create() { return makeComponent<ComController>(); }

duroz2d::Ref* ComController::createInstance() { return create(); }

bool ComController::init() { return true; }

const std::string ComRender::COMPONENT_NAME = "CCComRender";

ComRender::ComRender() { _name = COMPONENT_NAME; }

ComRender::ComRender(duroz2d::Node* node, const char* comName) {
    _name = comName ? comName : COMPONENT_NAME;
    setNode(node);
}

ComRender::~ComRender() { DUROZ_SAFE_RELEASE(_render); }

ComRender* ComRender::create() { return create(nullptr, COMPONENT_NAME.c_str()); }

ComRender* ComRender::create(duroz2d::Node* node, const char* comName) {
    auto* render = new ComRender(node, comName);
    render->autorelease();
    return render;
}

duroz2d::Ref* ComRender::createInstance() { return create(); }

void ComRender::setNode(duroz2d::Node* node) {
    if (node == _render) {
        return;
    }
    if (_render && _owner && _render->getParent() == _owner) {
        _render->removeFromParent();
    }
    DUROZ_SAFE_RETAIN(node);
    DUROZ_SAFE_RELEASE(_render);
    _render = node;
    if (_render && _owner && !_render->getParent()) {
        _owner->addChild(_render);
    }
}

void ComRender::onAdd() {
    if (_owner && _render && !_render->getParent()) {
        _owner->addChild(_render);
    }
}

void ComRender::onRemove() {
    if (_owner && _render && _render->getParent() == _owner) {
        _render->removeFromParent();
    }
}

const std::string ComExtensionData::COMPONENT_NAME = "ComExtensionData";

ComExtensionData::ComExtensionData() { _name = COMPONENT_NAME; }

ComExtensionData* ComExtensionData::create() { return makeComponent<ComExtensionData>(); }

duroz2d::Ref* ComExtensionData::createInstance() { return create(); }

bool ComExtensionData::init() { return true; }

}  // namespace durozstudio
