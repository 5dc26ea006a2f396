#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "tests/services/LaunchFixture.h"

namespace duroz2d {
namespace test {
namespace {

// An entry script that requires a chain of modules, one of them from "res/".
const char* const kRequireChain =
    "local first = require('game.first')\n"
    "launched = first.name .. '+' .. require('shared').name\n";

class AppDelegateTest : public LaunchFixture {};

TEST_F(AppDelegateTest, APlainEntryScriptRunsWithItsRequireChain) {
    write("src/engine.lua", kRequireChain);
    write("src/game/first.lua", "return {name = 'first ' .. require('game.second')}");
    write("src/game/second.lua", "return 'second'");
    write("res/shared.lua", "return {name = 'shared'}");
    EXPECT_TRUE(launch());
    EXPECT_EQ(eval("launched"), "first second+shared");
}

TEST_F(AppDelegateTest, AnEncipheredEntryScriptAndModulesAreDecipheredWithTheDefaultKey) {
    writeEnciphered("src/engine.lua", "launched = require('secret') .. ' and plain ' .. require('open')");
    writeEnciphered("src/secret.lua", "return 'enciphered'");
    write("src/open.lua", "return 'open'");
    EXPECT_TRUE(launch());
    EXPECT_EQ(eval("launched"), "enciphered and plain open");
}

TEST_F(AppDelegateTest, AProjectsOwnKeyAndSignComeFromItsSettings) {
    writeEnciphered("src/engine.lua", "launched = 'with the project key'", "k3yOfMine", "SIGN7");
    app.setScriptCipherSettings({"k3yOfMine", "SIGN7"});
    EXPECT_TRUE(launch());
    EXPECT_EQ(eval("launched"), "with the project key");
}

TEST_F(AppDelegateTest, AScriptEncipheredWithAnotherKeyFailsToLoadAndTheLaunchGoesOn) {
    writeEnciphered("src/engine.lua", "launched = true", "otherKey", "XXTEA");
    EXPECT_TRUE(launch());
    EXPECT_EQ(eval("launched"), "nil");
    EXPECT_FALSE(logged("otherKey"));
    EXPECT_FALSE(logged("q7Wmen"));
}

TEST_F(AppDelegateTest, WithoutAnEntryScriptTheLaunchStillSucceeds) {
    EXPECT_TRUE(launch());
    EXPECT_TRUE(logged("No file found at engine"));
}

TEST_F(AppDelegateTest, AFailingEntryScriptIsReportedAndTheLaunchSucceeds) {
    write("src/engine.lua", "error('raised on purpose')");
    EXPECT_TRUE(launch());
    EXPECT_TRUE(logged("raised on purpose"));
}

TEST_F(AppDelegateTest, SourceAndResourceFoldersAreTheLastSearchPathsInThatOrder) {
    FileUtils::getInstance()->addSearchPath(project.path() + "host/");
    EXPECT_TRUE(launch());
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths[paths.size() - 3], project.path() + "host/");
    EXPECT_EQ(paths[paths.size() - 2], project.path() + "src/");
    EXPECT_EQ(paths[paths.size() - 1], project.path() + "res/");
}

TEST_F(AppDelegateTest, TheLaunchSetsTheFrameIntervalAndTheScriptEngine) {
    Director::getInstance()->setAnimationInterval(1.0);
    EXPECT_TRUE(launch());
    EXPECT_FLOAT_EQ(static_cast<float>(Director::getInstance()->getAnimationInterval()), 1.0f / 60);
    EXPECT_NE(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
}

TEST_F(AppDelegateTest, TheGLContextAskedForHasEightBitColoursDepth24AndStencil8) {
    GLContextAttrs zero{0, 0, 0, 0, 0, 0, 0};
    GLView::setGLContextAttrs(zero);
    app.prepareGLContextAttrs();
    GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

// The script's event callback, as a game registers it.
const char* const kEventRecorder =
    "events = {}\n"
    "ScriptCallback:registerScriptFunc(9001, function(id, type, value, text)\n"
    "    events[#events + 1] = string.format('%d:%d:%d:%s:%s', id, type, value, text,\n"
    "                                        tostring(cc.Director:getInstance():isValid()))\n"
    "end)\n"
    "ScriptCallback:registerScriptFunc(9002, function(id) events[#events + 1] = 'released ' .. id end)\n"
    "GameEngine:getInstance():registerLuaEventHandler(ScriptCallback:create(9001, 9002, 5))\n";

TEST_F(AppDelegateTest, BackgroundAndForegroundReachTheEventCallbackBeforeTheirActions) {
    write("src/engine.lua", kEventRecorder);
    ASSERT_TRUE(launch());
    Director::getInstance()->startAnimation();
    app.onBackground();
    EXPECT_FALSE(Director::getInstance()->isValid());
    app.onForeground();
    EXPECT_TRUE(Director::getInstance()->isValid());
    // Each callback ran while the animation was still as the event found it.
    EXPECT_EQ(eval("table.concat(events, ' ')"), "5:2:0::true 5:3:0::false");
}

TEST_F(AppDelegateTest, AReleasedKeyReachesTheEventCallbackWithItsCode) {
    write("src/engine.lua", kEventRecorder);
    ASSERT_TRUE(launch());
    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_ESCAPE, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&pressed);
    EXPECT_EQ(eval("#events"), "0");
    EventKeyboard released(EventKeyboard::KeyCode::KEY_ESCAPE, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    EXPECT_EQ(eval("events[1]"), "5:4:6::true");
    EXPECT_EQ(eval("#events"), "1");
}

TEST_F(AppDelegateTest, DestroyingTheGameEngineFromTheScriptSendsEventOneAndEndsTheDirector) {
    write("src/engine.lua", kEventRecorder);
    ASSERT_TRUE(launch());
    // The end of the first frame: the callback is the game engine's alone.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(run("GameEngine:destroyInstance()"), "");
    // The callback hears event 1 first and is released last.
    EXPECT_EQ(eval("table.concat(events, ' ')"), "5:1:0::true released 5");
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
    // No key release reaches the game engine once it is gone.
    EventKeyboard released(EventKeyboard::KeyCode::KEY_ESCAPE, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    EXPECT_EQ(eval("#events"), "2");
}

TEST_F(AppDelegateTest, TheGameServicesAreGlobalsWithTheirFunctionsAndMessages) {
    copyFromTests("game_services.lua", "src/engine.lua");
    copyFromTests("../script_runs/expect.lua", "src/expect.lua");
    EXPECT_TRUE(launch());
    EXPECT_TRUE(logged("[LUA-print] game services: ok"));
    EXPECT_FALSE(logged("[LUA ERROR]"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
