#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "bindings/ModuleRegistrars.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SoundFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using DurozDenshion::SimpleAudioEngine;
using experimental::AudioEngine;

// Both audio modules opened as at launch, with "tone.wav" (0.25 s) in the
// only search path, on the loopback output.
class AudioBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        AudioDevice::setSkipDefaultDevice(true);
        writeToneWav((scratch.path() / "tone.wav").string(), Tone{});
        lua_duroz2dx_durozdenshion_openModule(L);
        lua_duroz2dx_audioengine_openModule(L);
        ASSERT_EQ(run("A = ccexp.AudioEngine; S = cc.SimpleAudioEngine"), "");
    }

    void TearDown() override {
        AudioEngine::end();
        SimpleAudioEngine::end();
        AudioDevice::setSkipDefaultDevice(false);
        CcBindingsFixture::TearDown();
    }

    // Frames of the scheduler for `seconds` of real time.
    void playFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            Director::getInstance()->getScheduler()->update(1.0f / 120);
        }
    }

    int storedHandlers() {
        run("local n = 0; for _ in pairs(debug.getregistry().toluafix_refid_function_mapping or {}) do n = n + 1 end;"
            " handlers = n");
        return std::stoi(eval("handlers"));
    }

    ScratchDirectory scratch;
};

TEST_F(AudioBindings, SimpleEngineMessagesNameTheMembers) {
    ASSERT_EQ(run("s = S:getInstance()"), "");
    expectRaised({
        {"s:stopMusic(1)", "invalid arguments in function 'lua_duroz2dx_durozdenshion_SimpleAudioEngine_stopBackgroundMusic'"},
        {"s:playEffect()", "cc.SimpleAudioEngine:playEffect has wrong number of arguments: 0, was expecting 1 \n"},
        {"s:playEffect('tone.wav', false, 1, 0, 1, 6)",
         "cc.SimpleAudioEngine:playEffect has wrong number of arguments: 6, was expecting 1 \n"},
        {"s:playMusic('tone.wav', 'loud')",
         "invalid arguments in function 'lua_duroz2dx_durozdenshion_SimpleAudioEngine_playBackgroundMusic'"},
        {"s:getMusicVolume(1)",
         "cc.SimpleAudioEngine:getBackgroundMusicVolume has wrong number of arguments: 1, was expecting 0 \n"},
        {"S:destroyInstance(1)", "cc.SimpleAudioEngine:end has wrong number of arguments: 1, was expecting 0\n "},
    });
    expectValues({
        {"s:stopMusic() == s and s:stopMusic(true) == s and s:stopMusic(nil) == s", "true"},
        {"s:playEffect('tone.wav')", "1"},
        {"s:playEffect('tone.wav', true, 2)", "2"},
        {"s:playEffect('missing.wav')", "0"},
        {"s:pauseEffect(-1) == s", "true"},
        {"S.new", "nil"},
        {"s:setEffectsVolume(4):getEffectsVolume()", "1"},
        {"tolua.type(s)", "cc.SimpleAudioEngine"},
    });
    ASSERT_EQ(run("s:playMusic('tone.wav', true)"), "");
    EXPECT_EQ(eval("s:isMusicPlaying()"), "true");
    EXPECT_EQ(eval("s:pauseMusic():isMusicPlaying()"), "false");
}

TEST_F(AudioBindings, AProxyKeptAcrossDestroyInstanceReadsAsNull) {
    ASSERT_EQ(run("old = S:getInstance()"), "");
    EXPECT_EQ(eval("S:destroyInstance() == S"), "true");
    EXPECT_EQ(raised("old:getMusicVolume()"),
              "invalid 'cobj' in function 'lua_duroz2dx_durozdenshion_SimpleAudioEngine_getBackgroundMusicVolume'");
    EXPECT_EQ(eval("tolua.isnull(old)"), "true");
    EXPECT_EQ(eval("S:getInstance():getMusicVolume()"), "1");
}

TEST_F(AudioBindings, ProfileVariablesReadBackAsStored) {
    ASSERT_EQ(run("p = ccexp.AudioProfile:new()"), "");
    expectValues({
        {"p.name .. '|' .. p.maxInstances .. '|' .. p.minDelay", "|0|0"},
        {"(function() p.name = 'menu' return p.name end)()", "menu"},
        {"(function() p.name = 12 return type(p.name) .. p.name end)()", "string12"},
        {"(function() p.name = nil return '[' .. p.name .. ']' end)()", "[]"},
        {"(function() p.maxInstances = 3.9 return p.maxInstances end)()", "3"},
        {"(function() p.maxInstances = -1 return p.maxInstances end)()", "4294967295"},
        {"(function() p.minDelay = 0.25 return p.minDelay end)()", "0.25"},
    });
    EXPECT_EQ(raised("p.minDelay = 'soon'").rfind("error in function 'lua_set_AudioProfile_minDelay'.", 0), 0u)
        << raised("p.minDelay = 'soon'");
    EXPECT_EQ(raised("p.maxInstances = {}").rfind("error in function 'lua_set_AudioProfile_maxInstances'.", 0), 0u);
    EXPECT_EQ(raised("ccexp.AudioProfile:new(1)"),
              "ccexp.AudioProfile:AudioProfile has wrong number of arguments: 1, was expecting 0 \n");
    // The accessors called as functions: a self that is no profile.
    EXPECT_EQ(raised("local mt = getmetatable(p); mt['.get'].name(5)").rfind(
                  "error in function 'lua_get_AudioProfile_name'.", 0),
              0u);
    EXPECT_EQ(raised("local mt = getmetatable(p); mt['.set'].minDelay(p, 1, 2); assert(p.minDelay == 0.25)"),
              "(nothing raised)");
}

TEST_F(AudioBindings, PlayReadsItsArgumentsAndCopiesTheProfile) {
    expectRaised({
        {"A:play2d('tone.wav', 1)", "invalid arguments in function 'lua_duroz2dx_audioengine_AudioEngine_play2d'"},
        {"A:play2d('tone.wav', false, 1, nil, 5)",
         "ccexp.AudioEngine:play2d has wrong number of arguments: 5, was expecting 1\n "},
        {"A:play2d()", "ccexp.AudioEngine:play2d has wrong number of arguments: 0, was expecting 1\n "},
        {"A.play2d('tone.wav')", "error in function 'lua_duroz2dx_audioengine_AudioEngine_play2d'.\n"
                                 "     argument #1 is 'string'; 'ccexp.AudioEngine' expected.\n"},
    });
    EXPECT_EQ(eval("A:play2d('tone.wav')"), "0");
    EXPECT_EQ(eval("A:getState(0) .. ' ' .. A:getVolume(0) .. ' ' .. tostring(A:isLoop(0))"), "1 1 false");
    logs.clear();
    EXPECT_EQ(eval("A:play2d('tone.wav', true, 0.5, nil)"), "1");
    EXPECT_TRUE(logs.contains("Warning: ccexp.AudioEngine:play2d argument 5 is invalid native object(nullptr)"));
    ASSERT_EQ(run("local p = ccexp.AudioProfile:new(); p.name = 5; p.maxInstances = 1;"
                  " first = A:play2d('tone.wav', false, 1, p); second = A:play2d('tone.wav', false, 1, p)"),
              "");
    run("collectgarbage(); collectgarbage()");  // the Lua profile is gone; the engine's copy stays
    expectValues({
        {"first .. ' ' .. second", "2 -1"},
        {"A:getProfile(5).name .. ' ' .. A:getProfile('5').maxInstances", "5 1"},
        {"A:getProfile(6)", "nil"},
        {"tolua.type(A:getDefaultProfile())", "ccexp.AudioProfile"},
        {"A:getDuration(0) .. ' ' .. A:getDuration(77)", "0.25 -1"},
        {"A:setCurrentTime(0, 0.1) and not A:setCurrentTime(77, 0.1)", "true"},
        {"A:stop(1) == A and A:getState(1)", "-1"},
        {"A:setMaxAudioInstance(0)", "false"},
        {"A:getMaxAudioInstance()", "32"},
        {"A['end']", "nil"},
    });
    EXPECT_EQ(raised("A:getProfile()"), "ccexp.AudioEngine:getProfile has wrong number of arguments: 0, was expecting 1");
    EXPECT_EQ(raised("A:getProfile({})"),
              "ccexp.AudioEngine:getProfile has wrong number of arguments: 1, was expecting 1");
}

TEST_F(AudioBindings, PreloadNeverKeepsWhatStandsForTheCallback) {
    const int before = storedHandlers();
    logs.clear();
    ASSERT_EQ(run("called = false; assert(A:preload('tone.wav', function() called = true end) == A)"), "");
    EXPECT_TRUE(logs.contains("ccexp.AudioEngine:preload: argument 3: a Lua function cannot be passed here"));
    EXPECT_EQ(run("assert(A:preload('tone.wav', 5) == A and A:preload('tone.wav') == A)"), "");
    EXPECT_EQ(raised("A:preload()"), "ccexp.AudioEngine:preload has wrong number of arguments: 0, was expecting 1");
    playFor(0.05);
    EXPECT_EQ(eval("called"), "false");
    EXPECT_EQ(storedHandlers(), before);
    logs.clear();
    run("A:preload('missing.wav')");
    EXPECT_EQ(logs.count("missing.wav"), 1u);
}

TEST_F(AudioBindings, TheFinishCallbackRunsOnceAndIsReleased) {
    const int before = storedHandlers();
    ASSERT_EQ(run("heard = {}; id = A:play2d('tone.wav');"
                  " results = select('#', A:setFinishCallback(id, function(i, path) heard[#heard + 1] = i .. ' ' .. path end))"),
              "");
    EXPECT_EQ(eval("results"), "0");
    EXPECT_EQ(storedHandlers(), before + 1);
    EXPECT_EQ(eval("#heard"), "0");
    playFor(0.45);
    EXPECT_EQ(eval("#heard"), "1");
    EXPECT_EQ(eval("heard[1]"), "0 " + (scratch.path() / "tone.wav").string());
    EXPECT_EQ(storedHandlers(), before);
    expectRaised({
        {"A:setFinishCallback(0, 'f')",
         "error in function 'lua_duroz2dx_audioengine_AudioEngine_setFinishCallback'.\n"
         "     argument #3 is 'string'; '[not function]' expected.\n"},
        {"A:setFinishCallback({}, function() end)",
         "invalid arguments in function 'lua_duroz2dx_audioengine_AudioEngine_setFinishCallback'"},
        {"A:setFinishCallback(0)",
         "ccexp.AudioEngine:setFinishCallback has wrong number of arguments: 1, was expecting 2\n "},
    });
    EXPECT_EQ(storedHandlers(), before);
}

TEST_F(AudioBindings, EndingTheEngineNullsItsProfiles) {
    ASSERT_EQ(run("d = A:getDefaultProfile(); p = ccexp.AudioProfile:new(); p.name = 'fx'; A:play2d('tone.wav', false, 1, p);"
                  " kept = A:getProfile('fx')"),
              "");
    EXPECT_EQ(eval("A:endToLua() == A"), "true");
    EXPECT_EQ(raised("return d.name"), "invalid 'self' in function 'lua_get_AudioProfile_name'\n");
    EXPECT_EQ(raised("return kept.maxInstances"), "invalid 'self' in function 'lua_get_AudioProfile_maxInstances'\n");
    EXPECT_EQ(eval("p.name"), "fx");  // Lua's own profile lives on
    EXPECT_EQ(eval("A:getState(0)"), "-1");
    EXPECT_EQ(eval("A:play2d('tone.wav')"), "0");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
