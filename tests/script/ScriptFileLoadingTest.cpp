#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <zip.h>

#include "engine/platform/FileUtils.h"
#include "script/LuaStack.h"
#include "tests/script/LuaEngineFixture.h"
#include "tests/script/ScriptTestSupport.h"

namespace duroz2d {
namespace test {
namespace {

const std::string kKey = "q7Wmen";
const std::string kSign = "XXTEA";

// The installed script engine, with the project's files under a temporary
// directory that is the only search path.
class ScriptFileLoading : public LuaEngineFixture {
protected:
    void SetUp() override {
        LuaEngineFixture::SetUp();
        files = FileUtils::getInstance();
        savedPaths = files->getSearchPaths();
        files->setSearchPaths({dir.path()});
        files->purgeCachedEntries();
        stack = engine->luaStack();
        ASSERT_EQ(run("package.path = 'src/?.lua'"), "");
    }
    void TearDown() override {
        files->setSearchPaths(savedPaths);
        files->purgeCachedEntries();
        LuaEngineFixture::TearDown();
    }
    void setCipher(const std::string& key = kKey) {
        stack->setScriptCipher(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int32_t>(key.size()),
                               reinterpret_cast<const unsigned char*>(kSign.data()), 5);
    }
    void writeEnciphered(const std::string& relative, const std::string& plainBytes) {
        std::string plain = dir.write("plain/" + relative, plainBytes);
        std::string target = dir.write(relative, "");  // makes its folders
        ASSERT_TRUE(runEncipherTool(kKey, kSign, plain, target));
    }
    // The error text of require, or "" when it succeeded.
    std::string require(const std::string& module) { return run("require '" + module + "'"); }

    TempDir dir;
    FileUtils* files = nullptr;
    std::vector<std::string> savedPaths;
    LuaStack* stack = nullptr;
};

TEST_F(ScriptFileLoading, RunningPrefersSourceAndRequirePrefersChunks) {
    dir.write("main.lua", "ran = 'source' return 3");
    dir.write("main.luac", "ran = 'chunk' return 4");
    dir.write("src/main.lua", "return 'required source'");
    dir.write("src/main.luac", "return 'required chunk'");
    EXPECT_EQ(stack->executeScriptFile("main"), 3);
    EXPECT_EQ(eval("ran"), "source");
    EXPECT_EQ(stack->executeScriptFile("main.luac"), 3);  // the extension is cut before the search
    EXPECT_EQ(require("main"), "");
    EXPECT_EQ(eval("package.loaded.main"), "required chunk");
}

TEST_F(ScriptFileLoading, ExtensionCutOfScriptNames) {
    dir.write("x.lua", "ran = 'x' return 1");
    dir.write("y.lua.old", "ran = 'y.lua.old' return 2");
    dir.write("only.luac", "ran = 'only chunk' return 5");
    EXPECT_EQ(stack->executeScriptFile("x.luac.old"), 1);
    EXPECT_EQ(stack->executeScriptFile("y.lua.old"), 2);
    EXPECT_EQ(eval("ran"), "y.lua.old");
    EXPECT_EQ(stack->executeScriptFile("only.lua"), 5);
}

TEST_F(ScriptFileLoading, ScriptsThatDoNotRun) {
    logs.clear();
    EXPECT_EQ(stack->executeScriptFile("missing"), 0);
    EXPECT_FALSE(logs.contains("[LUA ERROR]"));
    // The line names the script and where it was sought.
    EXPECT_TRUE(logs.contains("can not read \"missing\": not found in the search paths \"" + dir.path() + "\""))
        << ::testing::PrintToString(logs.lines());
    EXPECT_FALSE(logs.contains("can not read \"\""));
    EXPECT_EQ(stack->executeScriptFile(nullptr), 0);
    EXPECT_TRUE(logs.contains("Assert failed: LuaStack::executeScriptFile() - invalid filename"));
    dir.write("broken.lua", "this is not lua");
    EXPECT_EQ(engine->runScriptFile("broken.lua"), 0);
    EXPECT_TRUE(logs.contains("[LUA ERROR] load \"" + dir.path() + "broken.lua\", error: syntax error"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptFileLoading, EncipheredScriptsAndModulesWithAByteOrderMark) {
    writeEnciphered("engine.lua", "\xEF\xBB\xBF" "ran = 'enciphered entry' return 6");
    writeEnciphered("src/game/rules.luac", "return 'enciphered module'");
    setCipher();
    EXPECT_EQ(engine->runScriptFile("engine.lua"), 6);
    EXPECT_EQ(eval("ran"), "enciphered entry");
    EXPECT_EQ(require("game.rules"), "");
    EXPECT_EQ(eval("package.loaded['game.rules']"), "enciphered module");

    setCipher("wrong!");
    logs.clear();
    EXPECT_EQ(engine->runScriptFile("engine.lua"), 0);
    EXPECT_TRUE(logs.contains("does not decipher"));
}

TEST_F(ScriptFileLoading, RequireWalksThePackagePath) {
    dir.write("src/a/b.lua", "return 'src a.b'");
    dir.write("lib/c.lua", "return 'lib c'");
    ASSERT_EQ(run("package.path = './src/?.lua;lib/?.lua'"), "");
    EXPECT_EQ(require("a.b"), "");
    EXPECT_EQ(eval("package.loaded['a.b']"), "src a.b");
    EXPECT_EQ(require("c"), "");
    EXPECT_EQ(eval("package.loaded.c"), "lib c");
}

TEST_F(ScriptFileLoading, CandidatesOfAFailedSearch) {
    struct Case {
        const char* path;
        const char* lastCandidate;
    };
    const Case cases[] = {
        {"nothing/?.lua", "nothing/zz.lua"},
        {"nothing/?.lua;", "nothing/zz.lua"},
        {"nothing/?.lua;;", "zz.lua"},
        {"", "zz.lua"},
        {"one/?.lua;two/?/init.lua", "two/?/init.luazz.lua"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("package.path = '") + c.path + "' package.cpath = ''"), "");
        logs.clear();
        std::string error = require("zz");
        EXPECT_NE(error.find("module 'zz' not found"), std::string::npos) << c.path;
        EXPECT_TRUE(logs.contains(std::string("can not get file data of ") + c.lastCandidate)) << c.path;
    }
}

TEST_F(ScriptFileLoading, ModuleThatDoesNotLoadGivesItsMessageToRequire) {
    dir.write("src/bad.lua", "return +");
    std::string error = require("bad");
    EXPECT_NE(error.find("src/bad.lua"), std::string::npos) << error;
    EXPECT_TRUE(logs.contains("[LUA ERROR] load \"src/bad.lua\""));
    EXPECT_NE(run("require(false)").find("bad argument #1"), std::string::npos);
}

class ZipChunks : public ScriptFileLoading {
protected:
    std::string scriptsZip() {
        std::string path = dir.path() + "scripts.zip";
        EXPECT_TRUE(writeZip(path, {{"game/", ""},
                                    {"game/scene/main.lua", "return 'main from zip'"},
                                    {"lib\\util.luac", "return 'util from zip'"},
                                    {"readme.txt", "just some words"},
                                    {"broken.lua", "return +"}}));
        return path;
    }
};

TEST_F(ZipChunks, ScriptsOfAnArchiveArePreloaded) {
    scriptsZip();
    EXPECT_TRUE(stack->loadZipChunks("scripts.zip"));
    EXPECT_EQ(eval("type(package.preload['game.scene.main'])"), "function");
    EXPECT_EQ(eval("require('lib.util')"), "util from zip");
    EXPECT_EQ(eval("package.preload['readme.txt']"), "nil");
    EXPECT_TRUE(logs.contains("[luaLoadChunksFromZIP] add readme.txt to preload"));
    EXPECT_TRUE(logs.contains("[luaLoadChunksFromZIP] add game.scene.main to preload"));
    EXPECT_TRUE(logs.contains("lua_loadChunksFromZIP() - loaded chunks count: 2"));
    EXPECT_TRUE(logs.contains("lua_loadChunksFromZIP() - load zip file: " + dir.path() + "scripts.zip"));
    EXPECT_FALSE(logs.contains("scripts.zip*"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ZipChunks, EncipheredArchives) {
    std::string zip = scriptsZip();
    ASSERT_TRUE(runEncipherTool(kKey, kSign, zip, dir.path() + "sealed.zip"));
    setCipher();
    EXPECT_TRUE(stack->loadZipChunks("sealed.zip"));
    EXPECT_TRUE(logs.contains("load zip file: " + dir.path() + "sealed.zip*"));
    EXPECT_EQ(eval("require('game.scene.main')"), "main from zip");

    setCipher("wrong!");
    EXPECT_FALSE(stack->loadZipChunks("sealed.zip"));
    EXPECT_TRUE(logs.contains("not found or invalid zip file: " + dir.path() + "sealed.zip"));
}

TEST_F(ZipChunks, WhatIsNoArchive) {
    dir.write("plain.txt", "not an archive");
    EXPECT_FALSE(stack->loadZipChunks("plain.txt"));
    EXPECT_FALSE(stack->loadZipChunks("absent.zip"));
    EXPECT_EQ(logs.count("lua_loadChunksFromZIP() - not found or invalid zip file: "), 2u);
    EXPECT_EQ(stack->luaLoadChunksFromZIP(L), 0);
    EXPECT_TRUE(logs.contains("luaLoadChunksFromZIP() - invalid arguments"));
}

TEST_F(ZipChunks, TheLoaderTakesOnlyItsNameFromTheStack) {
    scriptsZip();
    lua_pushstring(L, "a caller's value");
    lua_pushstring(L, "scripts.zip");
    EXPECT_EQ(stack->luaLoadChunksFromZIP(L), 1);
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_toboolean(L, 2));
    EXPECT_STREQ(lua_tostring(L, 1), "a caller's value");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
