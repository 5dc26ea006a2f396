#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace DurozDenshion {

using duroz2d::AudioCache;
using duroz2d::AudioDecoder;
using duroz2d::AudioDevice;
using duroz2d::AudioPlayer;
using duroz2d::log;

namespace {

SimpleAudioEngine* g_instance = nullptr;

std::vector<std::string>& calls() {
    static std::vector<std::string> recorded;
    return recorded;
}

float clampVolume(float volume) { return std::max(0.0f, std::min(1.0f, volume)); }

struct Effect {
    std::unique_ptr<AudioPlayer> player;
    float gain = 1.0f;
};

}  // namespace

struct SimpleAudioEngine::Sounds {
    bool outputTried = false;
    bool deviceHeld = false;
    std::unique_ptr<AudioPlayer> music;
    std::string musicPath;
    bool musicLoop = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    unsigned int nextEffectId = 1;
    std::map<unsigned int, Effect> effects;

    Effect* effect(unsigned int id) {
        auto found = effects.find(id);
        return found == effects.end() ? nullptr : &found->second;
    }

    // Ended effects give their sources back before the next one starts.
    void sweepEffects() {
        for (auto it = effects.begin(); it != effects.end();) {
            it = it->second.player->hasEnded() ? effects.erase(it) : std::next(it);
        }
    }
};

SimpleAudioEngine::SimpleAudioEngine() : _sounds(new Sounds()) {}

SimpleAudioEngine::~SimpleAudioEngine() {
    _sounds->music.reset();
    _sounds->effects.clear();
    if (_sounds->deviceHeld) {
        AudioDevice::release();
    }
    delete _sounds;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!g_instance) {
        g_instance = new SimpleAudioEngine();
    }
    return g_instance;
}

void SimpleAudioEngine::end() {
    record("end");
    SimpleAudioEngine* instance = g_instance;
    g_instance = nullptr;
    if (instance) {
        duroz2d::forgetPlainObjectInScripts(instance, "SimpleAudioEngine");
        delete instance;
    }
}

bool SimpleAudioEngine::output() {
    if (!_sounds->outputTried) {
        _sounds->outputTried = true;
        _sounds->deviceHeld = AudioDevice::acquire();
    }
    return _sounds->deviceHeld;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    record("preloadBackgroundMusic");
    std::string fullPath, error;
    AudioDecoder decoder;
    if (!duroz2d::findSoundFile(filePath ? filePath : "", &fullPath, &error) || !decoder.open(fullPath, &error)) {
        log("SimpleAudioEngine::preloadBackgroundMusic: \"%s\" does not play: %s", filePath ? filePath : "",
            error.c_str());
    }
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    record("playBackgroundMusic");
    const std::string file = filePath ? filePath : "";
    _sounds->music.reset();
    std::string fullPath, error;
    auto decoder = std::make_unique<AudioDecoder>();
    auto player = std::make_unique<AudioPlayer>();
    player->setLoop(loop);
    player->setGain(_sounds->musicVolume);
    if (!output()) {
        error = "no sound output";
    } else if (duroz2d::findSoundFile(file, &fullPath, &error) && decoder->open(fullPath, &error) &&
               player->start(std::move(decoder), &error)) {
        _sounds->music = std::move(player);
        _sounds->musicPath = fullPath;
        _sounds->musicLoop = loop;
        return;
    }
    log("SimpleAudioEngine::playBackgroundMusic: cannot play \"%s\": %s", file.c_str(), error.c_str());
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic");
    _sounds->music.reset();
    if (releaseData) {
        _sounds->musicPath.clear();
    }
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (_sounds->music) {
        _sounds->music->pause();
    }
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (_sounds->music) {
        _sounds->music->resume();
    }
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    if (_sounds->music && !_sounds->music->setCurrentTime(0.0) && !_sounds->musicPath.empty()) {
        // It has ended: start it again from the top.
        std::string path = _sounds->musicPath;
        playBackgroundMusic(path.c_str(), _sounds->musicLoop);
    }
}

bool SimpleAudioEngine::willPlayBackgroundMusic() { return false; }

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    const auto& music = _sounds->music;
    return music && !music->isPaused() && !music->hasEnded();
}

float SimpleAudioEngine::getBackgroundMusicVolume() { return _sounds->musicVolume; }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    _sounds->musicVolume = clampVolume(volume);
    if (_sounds->music) {
        _sounds->music->setGain(_sounds->musicVolume);
    }
}

float SimpleAudioEngine::getEffectsVolume() { return _sounds->effectsVolume; }

void SimpleAudioEngine::setEffectsVolume(float volume) {
    _sounds->effectsVolume = clampVolume(volume);
    for (auto& entry : _sounds->effects) {
        entry.second.player->setGain(entry.second.gain * _sounds->effectsVolume);
    }
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    const std::string file = filePath ? filePath : "";
    record(("playEffect " + file).c_str());
    _sounds->sweepEffects();
    Effect effect;
    effect.gain = clampVolume(gain);
    effect.player = std::make_unique<AudioPlayer>();
    effect.player->setLoop(loop);
    effect.player->setPitch(pitch);
    effect.player->setPan(pan);
    effect.player->setGain(effect.gain * _sounds->effectsVolume);
    std::string fullPath, error;
    bool started = false;
    if (!output()) {
        error = "no sound output";
    } else if (duroz2d::findSoundFile(file, &fullPath, &error)) {
        bool tooLong = false;
        if (auto buffer = AudioCache::load(fullPath, AudioCache::kMaxCachedPcmBytes, &error, &tooLong)) {
            started = effect.player->start(buffer, &error);
        } else if (tooLong) {
            auto decoder = std::make_unique<AudioDecoder>();
            started = decoder->open(fullPath, &error) && effect.player->start(std::move(decoder), &error);
        }
    }
    if (!started) {
        log("SimpleAudioEngine::playEffect: cannot play \"%s\": %s", file.c_str(), error.c_str());
        return 0;
    }
    unsigned int id = _sounds->nextEffectId++;
    if (_sounds->nextEffectId == 0) {
        _sounds->nextEffectId = 1;
    }
    _sounds->effects[id] = std::move(effect);
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    record("pauseEffect");
    if (Effect* e = _sounds->effect(soundId)) {
        e->player->pause();
    }
}

void SimpleAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& entry : _sounds->effects) {
        entry.second.player->pause();
    }
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    record("resumeEffect");
    if (Effect* e = _sounds->effect(soundId)) {
        e->player->resume();
    }
}

void SimpleAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& entry : _sounds->effects) {
        entry.second.player->resume();
    }
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    record("stopEffect");
    _sounds->effects.erase(soundId);
}

void SimpleAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    _sounds->effects.clear();
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    record("preloadEffect");
    const std::string file = filePath ? filePath : "";
    std::string fullPath, error;
    if (!output()) {
        error = "no sound output";
    } else if (duroz2d::findSoundFile(file, &fullPath, &error) &&
               AudioCache::load(fullPath, AudioCache::kMaxCachedPcmBytes, &error)) {
        return;
    }
    log("SimpleAudioEngine::preloadEffect: \"%s\" is not preloaded: %s", file.c_str(), error.c_str());
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    record("unloadEffect");
    std::string fullPath, error;
    if (duroz2d::findSoundFile(filePath ? filePath : "", &fullPath, &error)) {
        AudioCache::remove(fullPath);
    }
}

const std::vector<std::string>& SimpleAudioEngine::recordedCalls() { return calls(); }

void SimpleAudioEngine::clearRecordedCalls() { calls().clear(); }

void SimpleAudioEngine::record(const char* call) { calls().emplace_back(call); }

}  // namespace DurozDenshion
