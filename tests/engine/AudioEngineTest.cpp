#include <gtest/gtest.h>

#include <malloc.h>
#include <sndfile.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SoundFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using experimental::AudioEngine;
using experimental::AudioProfile;
using DurozDenshion::SimpleAudioEngine;

void waitFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Real time passes on the loopback output as the frames go by.
class AudioPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::setSkipDefaultDevice(true);  // the machine without a sound card
        writeToneWav(file("tone.wav"), Tone{});
    }

    void TearDown() override {
        AudioEngine::end();
        SimpleAudioEngine::end();
        AudioDevice::setSkipDefaultDevice(false);
    }

    std::string file(const char* name) const { return (scratch.path() / name).string(); }

    // Steps the scheduler once a frame until `done` or `seconds` pass.
    template <class Done>
    bool frameUntil(double seconds, Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            waitFor(1.0 / 120);
            Director::getInstance()->getScheduler()->update(1.0f / 120);
        }
        return true;
    }

    ScratchDirectory scratch;
    LogCapture logs;
};

TEST_F(AudioPlayback, EveryFormatPlaysWithItsDurationAndSeeks) {
    struct Case {
        const char* name;
        int format;  // 0: written byte by byte
    };
    const Case cases[] = {{"tone.wav", 0},
                          {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                          {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                          {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
                          {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    for (const Case& c : cases) {
        const Tone tone{0.5, c.format == (SF_FORMAT_OGG | SF_FORMAT_OPUS) ? 48000 : 44100};
        if (c.format) {
            ASSERT_TRUE(writeToneEncoded(file(c.name), tone, c.format)) << c.name;
        }
        const std::string path = c.format ? file(c.name) : file("tone.wav");
        const int id = AudioEngine::play2d(path);
        ASSERT_GE(id, 0) << c.name;
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PLAYING) << c.name;
        const double expected = c.format ? 0.5 : 0.25;
        // The lossy coders pad a little; the length stays within a frame.
        EXPECT_NEAR(AudioEngine::getDuration(id), expected, c.format ? 0.06 : 0.01) << c.name;
        // Paused, the output mixes nothing between the seek and the reading.
        AudioEngine::pause(id);
        EXPECT_TRUE(AudioEngine::setCurrentTime(id, 0.2f)) << c.name;
        EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.2, 0.01) << c.name;
        AudioEngine::resume(id);
        EXPECT_FALSE(AudioEngine::setCurrentTime(id, 5.0f)) << c.name;
        AudioEngine::stop(id);
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::ERROR) << c.name;
    }
    EXPECT_FALSE(AudioEngine::setCurrentTime(999, 0.1f));
    EXPECT_EQ(AudioEngine::getDuration(999), AudioEngine::TIME_UNKNOWN);
}

TEST_F(AudioPlayback, TheMixedOutputCarriesTheTone) {
    OutputRecorder recorder;
    ASSERT_TRUE(AudioDevice::isLoopback() || AudioEngine::lazyInit());
    const int id = AudioEngine::play2d(file("tone.wav"));
    ASSERT_GE(id, 0);
    ASSERT_TRUE(AudioDevice::isLoopback());
    EXPECT_TRUE(logs.contains("no sound device: playing to a silent loopback output"));
    ASSERT_TRUE(frameUntil(2.0, [&] { return AudioEngine::getState(id) == AudioEngine::ERROR; }));
    waitFor(0.05);
    std::vector<float> left = recorder.left();
    EXPECT_GT(peakOf(left), 0.1f);
    // 440 Hz crosses zero 880 times a second.
    EXPECT_NEAR(crossingsPerSecond(left, AudioDevice::kLoopbackRate), 880.0, 45.0);
}

TEST_F(AudioPlayback, PauseHoldsThePositionAndResumeGoesOn) {
    writeToneWav(file("long.wav"), Tone{1.0});
    const int id = AudioEngine::play2d(file("long.wav"));
    ASSERT_GE(id, 0);
    waitFor(0.1);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PAUSED);
    const float held = AudioEngine::getCurrentTime(id);
    EXPECT_GT(held, 0.03f);
    waitFor(0.15);
    Director::getInstance()->getScheduler()->update(0.15f);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PAUSED);  // a paused sound has not ended
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), held);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PLAYING);
    waitFor(0.1);
    EXPECT_GT(AudioEngine::getCurrentTime(id), held + 0.03f);
}

TEST_F(AudioPlayback, FinishCallbacksRunOnceInTheOrderTheSoundsEnd) {
    writeToneWav(file("short.wav"), Tone{0.1});
    std::vector<std::pair<int, std::string>> heard;
    auto listen = [&](int id, const std::string& path) { heard.emplace_back(id, path); };
    const int late = AudioEngine::play2d(file("tone.wav"));
    const int early = AudioEngine::play2d(file("short.wav"));
    const int looping = AudioEngine::play2d(file("short.wav"), true);
    ASSERT_EQ(late, 0);
    ASSERT_EQ(early, 1);
    ASSERT_EQ(looping, 2);
    AudioEngine::setFinishCallback(late, listen);
    AudioEngine::setFinishCallback(early, listen);
    AudioEngine::setFinishCallback(looping, listen);
    EXPECT_TRUE(AudioEngine::isLoop(looping));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(frameUntil(2.0, [&] { return heard.size() == 2; }));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.24);
    const std::vector<std::pair<int, std::string>> expected = {{early, file("short.wav")}, {late, file("tone.wav")}};
    EXPECT_EQ(heard, expected);
    frameUntil(0.1, [] { return false; });
    EXPECT_EQ(heard.size(), 2u);  // once each, and the loop goes on
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::PLAYING);
    AudioEngine::stop(looping);
    frameUntil(0.05, [] { return false; });
    EXPECT_EQ(heard.size(), 2u);  // stopping is no end
}

TEST_F(AudioPlayback, BadFilesPlayNothingAndSayWhy) {
    std::ofstream(file("empty.wav"));
    std::ofstream(file("noise.wav")) << "RIFF this is no sound at all, only words";
    {
        std::string head;
        std::ifstream in(file("tone.wav"), std::ios::binary);
        head.resize(44);
        in.read(&head[0], 44);
        std::ofstream(file("cut.wav"), std::ios::binary) << head;  // the header without its samples
    }
    ASSERT_TRUE(writeToneEncoded(file("three.wav"), Tone{0.1, 44100, 3}, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    ASSERT_TRUE(writeToneEncoded(file("fast.wav"), Tone{0.1, 384000}, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const std::pair<const char*, const char*> cases[] = {
        {"missing.wav", "no such file"},       {"empty.wav", "empty or unreadable"},
        {"noise.wav", "not a sound file"},     {"cut.wav", "no samples"},
        {"three.wav", "3 channels"},           {"fast.wav", "384000 Hz is out of range"},
    };
    SimpleAudioEngine* simple = SimpleAudioEngine::getInstance();
    for (const auto& c : cases) {
        logs.clear();
        const std::string path = file(c.first);
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID) << c.first;
        EXPECT_EQ(simple->playEffect(path.c_str()), 0u) << c.first;
        simple->playBackgroundMusic(path.c_str());
        EXPECT_FALSE(simple->isBackgroundMusicPlaying()) << c.first;
        AudioEngine::preload(path);
        EXPECT_EQ(logs.count(c.second), 4u) << c.first << ": " << (logs.lines().empty() ? "" : logs.lines().back());
        EXPECT_EQ(logs.count(c.first), 4u) << c.first;
    }
    EXPECT_EQ(AudioEngine::play2d(file("tone.wav")), 0);  // ids count only plays that started
}

// Ogg files cut short inside a page, as an interrupted copy leaves them:
// the stream states no length. What decodes plays; a file of which nothing
// decodes, or whose headers are cut, is refused by every play with a line
// naming it, and the caller goes on.
class CutOggFiles : public AudioPlayback {
protected:
    // A tone of `seconds` in the format, cut inside its page `page`.
    std::string writeCut(const char* name, int format, double seconds, size_t page, int channels = 1) {
        const bool opus = format == (SF_FORMAT_OGG | SF_FORMAT_OPUS);
        EXPECT_TRUE(writeToneEncoded(file("whole"), Tone{seconds, opus ? 48000 : 44100, channels}, format)) << name;
        std::ifstream in(file("whole"), std::ios::binary);
        const std::string cut = cutInsideOggPage(std::string(std::istreambuf_iterator<char>(in), {}), page);
        EXPECT_FALSE(cut.empty()) << name;
        std::ofstream(file(name), std::ios::binary) << cut;
        return file(name);
    }
};

constexpr int kVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kOpus = SF_FORMAT_OGG | SF_FORMAT_OPUS;

TEST_F(CutOggFiles, WhatDecodesPlaysAndWhatDoesNotIsRefused) {
    struct Case {
        const char* name;
        int format;
        size_t page;  // pages 0 and 1 hold the codec's headers
        const char* refusal;  // null: it plays
    };
    const Case cases[] = {
        {"headers-cut.ogg", kVorbis, 1, "not a sound file it can decode"},
        {"no-samples.ogg", kVorbis, 2, "its samples do not decode"},
        {"half.ogg", kVorbis, 3, nullptr},
        {"headers-cut.opus", kOpus, 1, "not a sound file it can decode"},
        {"half.opus", kOpus, 3, nullptr},
    };
    SimpleAudioEngine* simple = SimpleAudioEngine::getInstance();
    for (const Case& c : cases) {
        const std::string path = writeCut(c.name, c.format, 5.0, c.page);
        logs.clear();
        const int id = AudioEngine::play2d(path);
        const unsigned int effect = simple->playEffect(path.c_str());
        AudioEngine::preload(path);
        simple->preloadEffect(path.c_str());
        if (c.refusal) {
            EXPECT_EQ(id, AudioEngine::INVALID_AUDIO_ID) << c.name;
            EXPECT_EQ(effect, 0u) << c.name;
            EXPECT_EQ(logs.count(c.refusal), 4u) << c.name;
            EXPECT_GE(logs.count(c.name), 4u) << c.name;
            continue;
        }
        ASSERT_GE(id, 0) << c.name;
        EXPECT_GT(effect, 0u) << c.name;
        // Decoded whole as far as it goes: its first pages, not all five seconds.
        EXPECT_GT(AudioEngine::getDuration(id), 0.5f) << c.name;
        EXPECT_LT(AudioEngine::getDuration(id), 4.9f) << c.name;
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PLAYING) << c.name;
        EXPECT_TRUE(logs.contains(std::string(c.name) + "\" states no length (cut short or damaged)")) << c.name;
        EXPECT_FALSE(logs.contains("cannot play")) << c.name;
    }
}

// Longer than play2d decodes at once, a cut stream plays with no length:
// it cannot seek, and its time runs on until its samples end.
TEST_F(CutOggFiles, ALongCutStreamPlaysWithoutALength) {
    const std::string path = writeCut("long.ogg", kVorbis, 12.0, kLastOggPage, 2);
    const int id = AudioEngine::play2d(path);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AudioCache::find(path), nullptr);  // streamed
    EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 1.0f));
    waitFor(0.1);
    EXPECT_GT(AudioEngine::getCurrentTime(id), 0.05f);
    SimpleAudioEngine* simple = SimpleAudioEngine::getInstance();
    simple->playBackgroundMusic(path.c_str(), true);
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
}

// The sound library keeps a few kilobytes of each Ogg file it fails to
// open: a game that retries such a file every frame must not grow.
TEST_F(CutOggFiles, RetryingAFileThatFailedDoesNotGrowTheHeap) {
    const std::string path = writeCut("headers-cut.ogg", kVorbis, 1.0, 1);
    auto retry = [&](int times) {
        for (int i = 0; i < times; ++i) {
            EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
            logs.clear();
        }
    };
    retry(5);
    const size_t before = mallinfo2().uordblks;
    retry(200);
    const size_t after = mallinfo2().uordblks;
    // Reaching the library each time would keep 200 x 5.7 KB.
    EXPECT_LT(after, before + 64 * 1024) << "grew by " << (after - before) << " bytes";
    // The same path with other bytes is read afresh.
    writeToneEncoded(path, Tone{}, kVorbis);
    EXPECT_GE(AudioEngine::play2d(path), 0);
}

TEST_F(AudioPlayback, ProfilesAndTheInstanceCapRefusePlays) {
    AudioProfile profile;
    profile.name = "ui";
    profile.maxInstances = 2;
    const std::string tone = file("tone.wav");
    EXPECT_GE(AudioEngine::play2d(tone, false, 1.0f, &profile), 0);
    profile.maxInstances = 50;  // the engine keeps its own copy
    EXPECT_GE(AudioEngine::play2d(tone, false, 1.0f, &profile), 0);
    EXPECT_EQ(AudioEngine::play2d(tone, false, 1.0f, &profile), -1);
    AudioProfile* kept = AudioEngine::getProfile("ui");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, &profile);
    EXPECT_EQ(kept->maxInstances, 2u);
    EXPECT_EQ(AudioEngine::getProfile(0), kept);
    EXPECT_EQ(AudioEngine::getProfile("none"), nullptr);
    EXPECT_EQ(AudioEngine::getProfile(2), nullptr);

    AudioProfile spaced;
    spaced.name = "spaced";
    spaced.minDelay = 0.2;
    EXPECT_GE(AudioEngine::play2d(tone, false, 1.0f, &spaced), 0);
    EXPECT_EQ(AudioEngine::play2d(tone, false, 1.0f, &spaced), -1);
    waitFor(0.22);
    EXPECT_GE(AudioEngine::play2d(tone, false, 1.0f, &spaced), 0);

    AudioEngine::stopAll();
    EXPECT_FALSE(AudioEngine::setMaxAudioInstance(0));
    EXPECT_TRUE(AudioEngine::setMaxAudioInstance(2));
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), 2);
    EXPECT_GE(AudioEngine::play2d(tone), 0);
    EXPECT_GE(AudioEngine::play2d(tone), 0);
    EXPECT_EQ(AudioEngine::play2d(tone), -1);
    EXPECT_TRUE(logs.contains("2 sounds are playing already"));
}

TEST_F(AudioPlayback, VolumesClampAndLoopsRepeat) {
    writeToneWav(file("short.wav"), Tone{0.1});
    const int id = AudioEngine::play2d(file("short.wav"), true, 3.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    AudioEngine::setVolume(id, -2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    AudioEngine::setVolume(id, 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    frameUntil(0.3, [] { return false; });
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PLAYING);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.1f);
    AudioEngine::setLoop(id, false);
    EXPECT_TRUE(frameUntil(1.0, [&] { return AudioEngine::getState(id) == AudioEngine::ERROR; }));
}

TEST_F(AudioPlayback, LongSoundsStreamFromTheirFirstBuffer) {
    // 8 s of stereo: more than is decoded whole on play.
    writeToneWav(file("song.wav"), Tone{8.0, 44100, 2});
    OutputRecorder recorder;
    const int id = AudioEngine::play2d(file("song.wav"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(AudioCache::find(file("song.wav")), nullptr);  // streamed, not decoded whole
    EXPECT_NEAR(AudioEngine::getDuration(id), 8.0, 0.01);
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 6.0f));
    const auto seeked = std::chrono::steady_clock::now();
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 6.0, 0.03);  // a block or two may mix in between
    waitFor(0.5);  // through more buffers than the queue holds
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - seeked).count();
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 6.0 + played, 0.05);
    EXPECT_NEAR(crossingsPerSecond(recorder.left(), AudioDevice::kLoopbackRate), 880.0, 45.0);
    AudioEngine::pause(id);
    const float held = AudioEngine::getCurrentTime(id);
    waitFor(0.1);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), held);
    // A looping stream starts over at its end.
    AudioEngine::setLoop(id, true);
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 7.8f));
    AudioEngine::resume(id);
    frameUntil(0.5, [] { return false; });
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::PLAYING);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 1.0f);
}

TEST_F(AudioPlayback, PreloadCachesAndUncacheStopsTheFilesSounds) {
    bool heard = false, loaded = false;
    AudioEngine::preload(file("tone.wav"), [&](bool ok) {
        heard = true;
        loaded = ok;
    });
    EXPECT_TRUE(heard && loaded);
    const int a = AudioEngine::play2d(file("tone.wav"));
    ASSERT_GE(a, 0);
    AudioEngine::uncache(file("tone.wav"));
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::ERROR);
    AudioEngine::preload(file("none.wav"), [&](bool ok) { loaded = ok; });
    EXPECT_FALSE(loaded);
    // Beyond the cache's bound a sound is not decoded whole: it streams.
    std::string error;
    bool tooLong = false;
    EXPECT_EQ(AudioCache::load(file("tone.wav"), 1000, &error, &tooLong), nullptr);
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(AudioCache::find(file("tone.wav")), nullptr);
    EXPECT_GE(AudioEngine::play2d(file("tone.wav")), 0);
}

TEST_F(AudioPlayback, TheSimpleEngineSharesTheDevice) {
    writeToneWav(file("song.wav"), Tone{2.0, 44100, 2});
    SimpleAudioEngine* simple = SimpleAudioEngine::getInstance();
    simple->playBackgroundMusic(file("song.wav").c_str(), true);
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_GE(AudioEngine::play2d(file("tone.wav")), 0);
    simple->pauseBackgroundMusic();
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
    simple->resumeBackgroundMusic();
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    simple->rewindBackgroundMusic();
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());

    const unsigned int first = simple->playEffect(file("tone.wav").c_str(), false, 1.5f, -1.0f, 0.5f);
    const unsigned int second = simple->playEffect(file("tone.wav").c_str());
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    simple->setEffectsVolume(7.0f);
    EXPECT_FLOAT_EQ(simple->getEffectsVolume(), 1.0f);
    simple->setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(simple->getBackgroundMusicVolume(), 0.0f);
    simple->stopBackgroundMusic();
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());

    SimpleAudioEngine::end();
    EXPECT_TRUE(AudioDevice::isOpen());  // the audio engine still plays
    AudioEngine::end();
    EXPECT_FALSE(AudioDevice::isOpen());
}

TEST_F(AudioPlayback, MusicPlaysUntilItEnds) {
    writeToneWav(file("short.wav"), Tone{0.1});
    SimpleAudioEngine* simple = SimpleAudioEngine::getInstance();
    simple->playBackgroundMusic(file("short.wav").c_str());
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    EXPECT_FALSE(simple->willPlayBackgroundMusic());
    waitFor(0.3);
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
