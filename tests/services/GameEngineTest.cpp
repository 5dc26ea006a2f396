#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "services/GameEngine.h"
#include "tests/services/LaunchFixture.h"

namespace duroz2d {
namespace test {
namespace {

using brinmar::GameEngine;
using DurozDenshion::SimpleAudioEngine;

// A launched project whose entry script records every game engine event.
class GameEngineTest : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        write("src/engine.lua",
              "events = {}\n"
              "ScriptCallback:registerScriptFunc(9101, function(id, type, value, text)\n"
              "    events[#events + 1] = string.format('%d:%d:%s', type, value, text)\n"
              "    return true\n"
              "end)\n"
              "ScriptCallback:registerScriptFunc(9102, function(id) events[#events + 1] = 'released ' .. id end)\n"
              "callback = ScriptCallback:create(9101, 9102, 3)\n"
              "GameEngine:getInstance():registerLuaEventHandler(callback)\n");
        ASSERT_TRUE(launch());
        // The end of the first frame: the callback is the game engine's alone.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    std::string events() { return eval("table.concat(events, ' ')"); }
    GameEngine* game() { return GameEngine::getInstance(); }
};

TEST_F(GameEngineTest, TheCallbackHearsEveryTypeAndOnlyZeroToSevenAreAccepted) {
    for (int type : {5, 6, 7}) {
        EXPECT_TRUE(game()->sendEvent(type, type * 10, "x"));
    }
    EXPECT_FALSE(game()->sendEvent(8, 0, "y"));
    EXPECT_FALSE(game()->sendEvent(-1, 0, nullptr));
    EXPECT_EQ(events(), "5:50:x 6:60:x 7:70:x 8:0:y -1:0:");
}

TEST_F(GameEngineTest, AKeyEventCarriesItsCodeAndANullTextArrivesEmpty) {
    EXPECT_TRUE(game()->sendEvent(GameEngine::kEventKeyReleased, 65, nullptr));
    EXPECT_EQ(events(), "4:65:");
}

TEST_F(GameEngineTest, BackgroundPausesAndForegroundResumesTheSound) {
    game()->sendEvent(GameEngine::kEventBackground, 0, nullptr);
    game()->sendEvent(GameEngine::kEventForeground, 0, nullptr);
    EXPECT_EQ(SimpleAudioEngine::recordedCalls(),
              (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic",
                                        "resumeAllEffects"}));
}

TEST_F(GameEngineTest, NilFromTheScriptClearsTheCallbackAndReleasesIt) {
    EXPECT_EQ(run("callback = nil; GameEngine:getInstance():registerLuaEventHandler(nil)"), "");
    EXPECT_EQ(events(), "released 3");
    game()->sendEvent(6, 0, nullptr);
    EXPECT_EQ(events(), "released 3");
}

TEST_F(GameEngineTest, RegisteringTheHeldCallbackAgainKeepsIt) {
    EXPECT_EQ(run("GameEngine:getInstance():registerLuaEventHandler(callback)"), "");
    game()->sendEvent(5, 1, "again");
    EXPECT_EQ(events(), "5:1:again");
}

TEST_F(GameEngineTest, ACallbackThatClearsItselfWhileHearingAnEventIsNotCutShort) {
    EXPECT_EQ(run("ScriptCallback:registerScriptFunc(9103, function(id, type)\n"
                  "    GameEngine:getInstance():registerLuaEventHandler(nil)\n"
                  "    events[#events + 1] = 'heard ' .. type\n"
                  "end)\n"
                  "GameEngine:getInstance():registerLuaEventHandler(ScriptCallback:create(9103, 9102, 4))"),
              "");
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(game()->sendEvent(6, 0, nullptr));
    EXPECT_EQ(events(), "released 3 heard 6 released 4");
}

TEST_F(GameEngineTest, DestroyingEndsTheSoundThePackagesTheSlotAndTheDirectorAndReleasesTheCallbackLast) {
    EXPECT_NE(FileUtils::getInstance()->getNormalPackager(), nullptr);
    GameEngine::destroyInstance();
    EXPECT_EQ(events(), "1:0: released 3");
    EXPECT_EQ(SimpleAudioEngine::recordedCalls(), std::vector<std::string>{"end"});
    EXPECT_EQ(FileUtils::getInstance()->getNormalPackager(), nullptr);
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
    // Ending again, with no game engine left, does nothing.
    GameEngine::destroyInstance();
    EXPECT_EQ(events(), "1:0: released 3");
}

// Both engines end, so the output closes: no sound or mixer thread is left.
TEST_F(GameEngineTest, DestroyingEndsBothAudioEnginesAndClosesTheOutput) {
    AudioDevice::setSkipDefaultDevice(true);
    ASSERT_TRUE(experimental::AudioEngine::lazyInit());
    ASSERT_EQ(run("cc.SimpleAudioEngine:getInstance():preloadEffect('none.wav')"), "");
    EXPECT_TRUE(AudioDevice::isOpen());
    GameEngine::destroyInstance();
    EXPECT_FALSE(AudioDevice::isOpen());
    AudioDevice::setSkipDefaultDevice(false);
}

TEST_F(GameEngineTest, AScriptEndingTheGameEngineWhileHearingItsEndEndsItOnce) {
    EXPECT_EQ(run("ScriptCallback:registerScriptFunc(9104, function(id, type)\n"
                  "    events[#events + 1] = 'ending ' .. type\n"
                  "    GameEngine:destroyInstance()\n"
                  "end)\n"
                  "GameEngine:getInstance():registerLuaEventHandler(ScriptCallback:create(9104, 9102, 8))"),
              "");
    PoolManager::getInstance()->getCurrentPool()->clear();
    GameEngine::destroyInstance();
    EXPECT_EQ(events(), "released 3 ending 1 released 8");
    EXPECT_EQ(SimpleAudioEngine::recordedCalls(), std::vector<std::string>{"end"});
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
