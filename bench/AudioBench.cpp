// bench_audio [--batches B] [--sound PATH] [--music PATH]
//
// Two figures of the audio engines, on the main thread, through Lua as a
// game calls them:
//   play2d: ccexp.AudioEngine:play2d of a preloaded effect while 32 sounds
//     play; batches of 24 plays (32 + 24 stays within the 64 sources LÖVE
//     plays at once, so bench/love-audio times the same), each batch timed
//     whole and its sounds stopped afterwards, untimed.
//   playMusic: cc.SimpleAudioEngine:playMusic of a 3-minute OGG, which must
//     return within 5 ms: it decodes one buffer there, the rest on its
//     worker thread.
// The benchmark writes both files first (the effect: 2 s of a 440 Hz tone as
// a WAV; bench/love-audio plays the same file). Lines:
//   play2d playing 32 batch 24 batches B us_per_call T best_batch_us_per_call T2
//   playMusic seconds 180 calls C median_ms M worst_ms W limit_ms 5
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaEngine.h"
#include "bindings/ModuleRegistrars.h"
#include "script/LuaStack.h"
#include "tests/support/SoundFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPlaying = 32;
constexpr int kBatch = 24;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs a chunk that the benchmark wrote; a failure ends the run.
void runChunk(lua_State* L, const std::string& code) {
    if (luaL_dostring(L, code.c_str()) != 0) {
        std::fprintf(stderr, "bench_audio: %s\n", lua_tostring(L, -1));
        std::exit(1);
    }
}

void benchPlay(lua_State* L, const std::string& sound, int batches) {
    runChunk(L, "A = ccexp.AudioEngine; A:setMaxAudioInstance(" + std::to_string(kPlaying + kBatch) +
                    "); A:preload('" + sound + "')\n"
                    "for i = 1, " + std::to_string(kPlaying) + " do assert(A:play2d('" + sound + "', true) >= 0) end\n"
                    "function batch() local ids = {} for i = 1, " + std::to_string(kBatch) +
                    " do ids[i] = A:play2d('" + sound + "') end return ids end\n"
                    "function stopAll(ids) for i = 1, #ids do assert(ids[i] >= 0); A:stop(ids[i]) end end");
    double total = 0, best = 1e9;
    for (int b = 0; b < batches; ++b) {
        lua_getglobal(L, "stopAll");
        lua_getglobal(L, "batch");
        const Clock::time_point start = Clock::now();
        lua_call(L, 0, 1);
        const double took = secondsSince(start);
        lua_call(L, 1, 0);
        total += took;
        best = std::min(best, took);
    }
    std::printf("play2d playing %d batch %d batches %d us_per_call %.3f best_batch_us_per_call %.3f\n", kPlaying,
                kBatch, batches, total * 1e6 / (double(batches) * kBatch), best * 1e6 / kBatch);
    runChunk(L, "A:stopAll()");
}

void benchMusic(lua_State* L, const std::string& music) {
    runChunk(L, "S = cc.SimpleAudioEngine:getInstance()");
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        lua_getglobal(L, "S");
        lua_getfield(L, -1, "playMusic");
        lua_insert(L, -2);
        lua_pushstring(L, music.c_str());
        const Clock::time_point start = Clock::now();
        lua_call(L, 2, 0);
        times.push_back(secondsSince(start) * 1000);
        runChunk(L, "assert(S:isMusicPlaying()); S:stopMusic()");
    }
    std::sort(times.begin(), times.end());
    std::printf("playMusic seconds 180 calls %zu median_ms %.3f worst_ms %.3f limit_ms 5\n", times.size(),
                times[times.size() / 2], times.back());
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    int batches = 400;
    std::string sound = "/tmp/duroz-bench-tone.wav", music = "/tmp/duroz-bench-music.ogg";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--batches")) {
            batches = std::max(1, std::atoi(argv[i + 1]));
        } else if (!std::strcmp(argv[i], "--sound")) {
            sound = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--music")) {
            music = argv[i + 1];
        }
    }
    using namespace duroz2d;
    test::writeToneWav(sound, test::Tone{2.0});
    if (!test::writeToneEncoded(music, test::Tone{180.0, 44100, 2}, SF_FORMAT_OGG | SF_FORMAT_VORBIS)) {
        std::fprintf(stderr, "bench_audio: cannot write %s\n", music.c_str());
        return 1;
    }
    Director::getInstance();
    LuaEngine* engine = LuaEngine::instance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    lua_State* L = engine->luaStack()->luaState();
    registerBindingModules(L);
    benchPlay(L, sound, batches);
    benchMusic(L, music);
    experimental::AudioEngine::end();
    DurozDenshion::SimpleAudioEngine::end();
    return 0;
}
