#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {
namespace experimental {

namespace {

// Sounds shorter than this decode whole when they play uncached; longer
// ones stream, so that play2d returns after one decoded buffer.
constexpr int64_t kDecodeOnPlayBytes = int64_t(1) << 20;
const char* const kUpdateKey = "AudioEngine";

using Clock = std::chrono::steady_clock;

// What the plays of one profile name share.
struct ProfileHelper {
    AudioProfile profile;
    std::set<int> ids;
    bool started = false;
    Clock::time_point lastStart;
};

struct Playing {
    std::unique_ptr<AudioPlayer> player;
    std::string fullPath;
    ProfileHelper* profile = nullptr;
    std::function<void(int, const std::string&)> finish;
};

struct Engine {
    bool initialised = false;
    bool deviceHeld = false;
    Scheduler* scheduler = nullptr;
    int nextId = 0;
    int maxInstances = AudioEngine::kDefaultMaxInstances;
    std::map<int, Playing> playing;
    std::map<std::string, std::unique_ptr<ProfileHelper>> profiles;
    std::unique_ptr<ProfileHelper> defaultProfile;
};

Engine& engine() {
    static Engine* state = new Engine();
    return *state;
}

Playing* find(int audioID) {
    auto found = engine().playing.find(audioID);
    return found == engine().playing.end() ? nullptr : &found->second;
}

ProfileHelper& defaultHelper() {
    Engine& e = engine();
    if (!e.defaultProfile) {
        e.defaultProfile = std::make_unique<ProfileHelper>();
    }
    return *e.defaultProfile;
}

// The helper of a profile handed to play2d: the first play of a name keeps
// a copy, which the later plays of that name share.
ProfileHelper& helperFor(const AudioProfile* profile) {
    if (!profile) {
        return defaultHelper();
    }
    auto& slot = engine().profiles[profile->name];
    if (!slot) {
        slot = std::make_unique<ProfileHelper>();
        slot->profile = *profile;
    }
    return *slot;
}

bool profileAllows(const ProfileHelper& helper, Clock::time_point now) {
    const AudioProfile& p = helper.profile;
    if (p.maxInstances > 0 && helper.ids.size() >= p.maxInstances) {
        return false;
    }
    return !(helper.started && p.minDelay > 0.0 &&
             std::chrono::duration<double>(now - helper.lastStart).count() < p.minDelay);
}

void forget(int audioID) {
    Engine& e = engine();
    auto found = e.playing.find(audioID);
    if (found == e.playing.end()) {
        return;
    }
    if (found->second.profile) {
        found->second.profile->ids.erase(audioID);
    }
    e.playing.erase(found);
}

// Finds the sounds that ended since the last frame and calls their
// callbacks, in id order, after every one of them is gone.
void update(float) {
    std::vector<std::pair<int, Playing>> ended;
    for (auto& entry : engine().playing) {
        if (entry.second.player->hasEnded()) {
            ended.emplace_back(entry.first, std::move(entry.second));
        }
    }
    for (auto& entry : ended) {
        if (entry.second.profile) {
            entry.second.profile->ids.erase(entry.first);
        }
        engine().playing.erase(entry.first);
        entry.second.player.reset();
    }
    for (auto& entry : ended) {
        if (entry.second.finish) {
            entry.second.finish(entry.first, entry.second.fullPath);
        }
    }
}

std::unique_ptr<AudioPlayer> startPlayer(const std::string& fullPath, bool loop, float volume, std::string* error) {
    auto player = std::make_unique<AudioPlayer>();
    player->setLoop(loop);
    player->setGain(volume);
    bool tooLong = false;
    if (auto buffer = AudioCache::load(fullPath, kDecodeOnPlayBytes, error, &tooLong)) {
        return player->start(buffer, error) ? std::move(player) : nullptr;
    }
    if (!tooLong) {
        return nullptr;
    }
    auto decoder = std::make_unique<AudioDecoder>();
    if (!decoder->open(fullPath, error)) {
        return nullptr;
    }
    return player->start(std::move(decoder), error) ? std::move(player) : nullptr;
}

float clampVolume(float volume) { return std::max(0.0f, std::min(1.0f, volume)); }

}  // namespace

bool AudioEngine::lazyInit() {
    Engine& e = engine();
    if (e.initialised) {
        return e.deviceHeld;
    }
    e.initialised = true;
    e.deviceHeld = AudioDevice::acquire();
    e.scheduler = getMainScheduler();
    e.scheduler->retain();
    e.scheduler->schedule(update, &e, 0.0f, false, kUpdateKey);
    return e.deviceHeld;
}

void AudioEngine::end() {
    Engine& e = engine();
    if (!e.initialised) {
        return;
    }
    e.playing.clear();
    for (auto& entry : e.profiles) {
        forgetPlainObjectInScripts(&entry.second->profile, "AudioProfile");
    }
    e.profiles.clear();
    if (e.defaultProfile) {
        forgetPlainObjectInScripts(&e.defaultProfile->profile, "AudioProfile");
        e.defaultProfile.reset();
    }
    e.scheduler->unschedule(kUpdateKey, &e);
    e.scheduler->release();
    e.scheduler = nullptr;
    if (e.deviceHeld) {
        AudioDevice::release();
    }
    e.deviceHeld = false;
    e.initialised = false;
    e.nextId = 0;
    e.maxInstances = kDefaultMaxInstances;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    if (!lazyInit()) {
        log("AudioEngine::play2d: cannot play \"%s\": no sound output", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    Engine& e = engine();
    if (static_cast<int>(e.playing.size()) >= e.maxInstances) {
        log("AudioEngine::play2d: cannot play \"%s\": %d sounds are playing already", filePath.c_str(),
            e.maxInstances);
        return INVALID_AUDIO_ID;
    }
    ProfileHelper& helper = helperFor(profile);
    const Clock::time_point now = Clock::now();
    if (!profileAllows(helper, now)) {
        return INVALID_AUDIO_ID;
    }
    std::string fullPath, error;
    std::unique_ptr<AudioPlayer> player;
    if (findSoundFile(filePath, &fullPath, &error)) {
        player = startPlayer(fullPath, loop, clampVolume(volume), &error);
    }
    if (!player) {
        log("AudioEngine::play2d: cannot play \"%s\": %s", filePath.c_str(), error.c_str());
        return INVALID_AUDIO_ID;
    }
    const int id = e.nextId++;
    Playing& entry = e.playing[id];
    entry.player = std::move(player);
    entry.fullPath = fullPath;
    entry.profile = &helper;
    helper.ids.insert(id);
    helper.started = true;
    helper.lastStart = now;
    return id;
}

void AudioEngine::setLoop(int audioID, bool loop) {
    if (Playing* p = find(audioID)) {
        p->player->setLoop(loop);
    }
}

bool AudioEngine::isLoop(int audioID) {
    Playing* p = find(audioID);
    return p && p->player->isLoop();
}

void AudioEngine::setVolume(int audioID, float volume) {
    if (Playing* p = find(audioID)) {
        p->player->setGain(clampVolume(volume));
    }
}

float AudioEngine::getVolume(int audioID) {
    Playing* p = find(audioID);
    return p ? p->player->gain() : 0.0f;
}

void AudioEngine::pause(int audioID) {
    if (Playing* p = find(audioID)) {
        p->player->pause();
    }
}

void AudioEngine::pauseAll() {
    for (auto& entry : engine().playing) {
        entry.second.player->pause();
    }
}

void AudioEngine::resume(int audioID) {
    if (Playing* p = find(audioID)) {
        p->player->resume();
    }
}

void AudioEngine::resumeAll() {
    for (auto& entry : engine().playing) {
        entry.second.player->resume();
    }
}

void AudioEngine::stop(int audioID) { forget(audioID); }

void AudioEngine::stopAll() {
    Engine& e = engine();
    e.playing.clear();
    for (auto& entry : e.profiles) {
        entry.second->ids.clear();
    }
    if (e.defaultProfile) {
        e.defaultProfile->ids.clear();
    }
}

bool AudioEngine::setCurrentTime(int audioID, float sec) {
    Playing* p = find(audioID);
    return p && p->player->setCurrentTime(sec);
}

float AudioEngine::getCurrentTime(int audioID) {
    Playing* p = find(audioID);
    return p ? static_cast<float>(p->player->currentTime()) : 0.0f;
}

float AudioEngine::getDuration(int audioID) {
    Playing* p = find(audioID);
    return p ? static_cast<float>(p->player->duration()) : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int audioID) {
    Playing* p = find(audioID);
    if (!p) {
        return ERROR;
    }
    return p->player->isPaused() ? PAUSED : PLAYING;
}

void AudioEngine::setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback) {
    if (Playing* p = find(audioID)) {
        p->finish = callback;
    }
}

int AudioEngine::getMaxAudioInstance() { return engine().maxInstances; }

bool AudioEngine::setMaxAudioInstance(int maxInstances) {
    if (maxInstances <= 0 || maxInstances > kMaxInstances) {
        return false;
    }
    engine().maxInstances = maxInstances;
    return true;
}

void AudioEngine::uncache(const std::string& filePath) {
    std::string fullPath, error;
    if (!findSoundFile(filePath, &fullPath, &error)) {
        return;
    }
    std::vector<int> ids;
    for (auto& entry : engine().playing) {
        if (entry.second.fullPath == fullPath) {
            ids.push_back(entry.first);
        }
    }
    for (int id : ids) {
        forget(id);
    }
    AudioCache::remove(fullPath);
}

void AudioEngine::uncacheAll() {
    stopAll();
    AudioCache::clear();
}

AudioProfile* AudioEngine::getProfile(int audioID) {
    Playing* p = find(audioID);
    return p && p->profile ? &p->profile->profile : nullptr;
}

AudioProfile* AudioEngine::getProfile(const std::string& profileName) {
    auto found = engine().profiles.find(profileName);
    return found == engine().profiles.end() ? nullptr : &found->second->profile;
}

AudioProfile* AudioEngine::getDefaultProfile() { return &defaultHelper().profile; }

void AudioEngine::preload(const std::string& filePath, std::function<void(bool)> callback) {
    bool loaded = false;
    std::string fullPath, error;
    if (!lazyInit()) {
        error = "no sound output";
    } else if (findSoundFile(filePath, &fullPath, &error)) {
        bool tooLong = false;
        loaded = AudioCache::load(fullPath, AudioCache::kMaxCachedPcmBytes, &error, &tooLong) != nullptr;
        if (tooLong) {
            error = "it is too long to be kept decoded; it streams when it plays";
        }
    }
    if (!loaded) {
        log("AudioEngine::preload: \"%s\" is not preloaded: %s", filePath.c_str(), error.c_str());
    }
    if (callback) {
        callback(loaded);
    }
}

}  // namespace experimental
}  // namespace duroz2d
