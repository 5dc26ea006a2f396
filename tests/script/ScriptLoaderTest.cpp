#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/script/ScriptTestSupport.h"

namespace duroz2d {
namespace test {
namespace {

const std::string kKey = "q7Wmen";
const std::string kSign = "XXTEA";
const std::string kBom = "\xEF\xBB\xBF";

class LoadChunk : public LuaStackTest {
protected:
    void setCipher() {
        stack->setScriptCipher(reinterpret_cast<const unsigned char*>(kKey.data()), 6,
                               reinterpret_cast<const unsigned char*>(kSign.data()), 5);
    }
    // Loads and, when it loaded, runs the chunk; the load status.
    int loadAndRun(const std::string& bytes, const char* name = "chunk") {
        int status = stack->loadChunk(L, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name);
        if (status == 0) {
            stack->callFunction(0);
        } else {
            lua_pop(L, 1);
        }
        EXPECT_EQ(lua_gettop(L), 0);
        return status;
    }
    std::string enciphered(const std::string& plain) {
        std::string in = dir.write("plain.lua", plain);
        std::string out = dir.path() + "enciphered.lua";
        EXPECT_TRUE(runEncipherTool(kKey, kSign, in, out));
        return readWholeFile(out);
    }
    TempDir dir;
};

TEST_F(LoadChunk, PlainChunksLoadWithOrWithoutAByteOrderMark) {
    EXPECT_EQ(loadAndRun("ran = 'plain'"), 0);
    EXPECT_EQ(eval("ran"), "plain");
    EXPECT_EQ(loadAndRun(kBom + "ran = 'bom'"), 0);
    EXPECT_EQ(eval("ran"), "bom");
    EXPECT_EQ(loadAndRun(""), 0);
}

// The fixed line says that the chunk did not compile; the next one says
// where and why.
TEST_F(LoadChunk, ASyntaxErrorLogsLuasReasonOnTheLineAfterTheFixedOne) {
    EXPECT_EQ(loadAndRun("local ok = 1\nlocal = 2\n", "src/broken.lua"), LUA_ERRSYNTAX);
    const std::vector<std::string> lines = log.lines();
    const std::string fixed = "[LUA ERROR] load \"src/broken.lua\", error: syntax error during pre-compilation.";
    const auto at = std::find(lines.begin(), lines.end(), fixed);
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    EXPECT_NE(at[1].find("src/broken.lua\"]:2:"), std::string::npos) << at[1];
    EXPECT_NE(at[1].find("near '='"), std::string::npos) << at[1];
}

TEST_F(LoadChunk, EncipheredChunksNeedTheCipher) {
    std::string script = enciphered("ran = 'deciphered'");
    ASSERT_EQ(script.compare(0, 5, kSign), 0);
    // Without the cipher the sign is just text, and not Lua.
    EXPECT_EQ(loadAndRun(script, "main.lua"), LUA_ERRSYNTAX);
    EXPECT_TRUE(log.contains("[LUA ERROR] load \"main.lua\", error: syntax error during pre-compilation."));
    setCipher();
    EXPECT_EQ(loadAndRun(script), 0);
    EXPECT_EQ(eval("ran"), "deciphered");
    stack->clearScriptCipher();
    EXPECT_EQ(loadAndRun(script), LUA_ERRSYNTAX);
}

TEST_F(LoadChunk, ByteOrderMarkInsideTheCipherIsSkipped) {
    setCipher();
    EXPECT_EQ(loadAndRun(enciphered(kBom + "ran = 'bom inside'")), 0);
    EXPECT_EQ(eval("ran"), "bom inside");
}

TEST_F(LoadChunk, ChunksWithoutTheSignLoadAsTheyAre) {
    setCipher();
    EXPECT_EQ(loadAndRun("ran = 'plain with cipher on'"), 0);
    EXPECT_EQ(eval("ran"), "plain with cipher on");
    EXPECT_EQ(loadAndRun("XXT"), LUA_ERRSYNTAX);  // shorter than the sign
}

TEST_F(LoadChunk, PayloadsThatDoNotDecipherAreReportedAndNotRun) {
    std::string script = enciphered("ran = 'should not run'");
    setCipher();
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"sign only", kSign},
        {"four-byte payload", kSign + "abcd"},
        {"truncated", script.substr(0, script.size() - 5)},
        {"truncated inside a word", script.substr(0, script.size() - 2)},
    };
    for (const Case& c : cases) {
        log.clear();
        int status = stack->loadChunk(L, reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                      "broken.lua");
        EXPECT_NE(status, 0) << c.what;
        EXPECT_TRUE(lua_isstring(L, -1)) << c.what;
        EXPECT_TRUE(log.contains("[LUA ERROR] load \"broken.lua\"")) << c.what;
        lua_settop(L, 0);
    }
    stack->setScriptCipher(reinterpret_cast<const unsigned char*>("wrong!"), 6,
                           reinterpret_cast<const unsigned char*>(kSign.data()), 5);
    EXPECT_NE(loadAndRun(script), 0);
    EXPECT_EQ(eval("ran"), "nil");
}

TEST_F(LoadChunk, CipherSettingsNeedKeyAndSign) {
    std::string script = enciphered("ran = 'x'");
    const unsigned char* key = reinterpret_cast<const unsigned char*>(kKey.data());
    const unsigned char* sign = reinterpret_cast<const unsigned char*>(kSign.data());
    stack->setScriptCipher(key, 6, nullptr, 5);
    EXPECT_EQ(loadAndRun(script), LUA_ERRSYNTAX);
    stack->setScriptCipher(key, 0, sign, 5);
    EXPECT_EQ(loadAndRun(script), LUA_ERRSYNTAX);
    stack->setScriptCipher(key, 6, sign, 5);
    EXPECT_EQ(loadAndRun(script), 0);
}

TEST(SkipUtf8Bom, OnlyACompleteMarkIsSkipped) {
    struct Case {
        std::string bytes;
        size_t skipped;
    };
    const Case cases[] = {{"\xEF\xBB\xBFx", 3}, {"\xEF\xBB\xBF", 3}, {"\xEF\xBB", 0}, {"\xEF\xBBx", 0}, {"", 0}};
    for (const Case& c : cases) {
        const unsigned char* cursor = reinterpret_cast<const unsigned char*>(c.bytes.data());
        size_t count = c.bytes.size();
        skipUtf8Bom(&cursor, &count);
        EXPECT_EQ(count, c.bytes.size() - c.skipped);
        EXPECT_EQ(cursor, reinterpret_cast<const unsigned char*>(c.bytes.data()) + c.skipped);
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
