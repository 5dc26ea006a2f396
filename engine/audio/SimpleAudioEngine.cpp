#include "engine/audio/SimpleAudioEngine.h"

#include <utility>

namespace DurozDenshion {

namespace {

SimpleAudioEngine* g_instance = nullptr;

std::vector<std::string>& calls() {
    static std::vector<std::string> recorded;
    return recorded;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!g_instance) {
        g_instance = new SimpleAudioEngine();
    }
    return g_instance;
}

void SimpleAudioEngine::end() {
    record("end");
    delete g_instance;
    g_instance = nullptr;
}

void SimpleAudioEngine::pauseBackgroundMusic() { record("pauseBackgroundMusic"); }

void SimpleAudioEngine::resumeBackgroundMusic() { record("resumeBackgroundMusic"); }

void SimpleAudioEngine::pauseAllEffects() { record("pauseAllEffects"); }

void SimpleAudioEngine::resumeAllEffects() { record("resumeAllEffects"); }

unsigned int SimpleAudioEngine::playEffect(const char* file, bool, float, float, float) {
    record(std::string("playEffect ") + (file ? file : ""));
    return 0;
}

const std::vector<std::string>& SimpleAudioEngine::recordedCalls() { return calls(); }

void SimpleAudioEngine::clearRecordedCalls() { calls().clear(); }

void SimpleAudioEngine::record(const char* call) { calls().emplace_back(call); }

void SimpleAudioEngine::record(std::string call) { calls().push_back(std::move(call)); }

}  // namespace DurozDenshion
