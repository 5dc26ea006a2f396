// A C++ exception that leaves a bound function, through the stack's
// protected calls: it becomes a Lua error with its text and the place of
// the Lua code that called the function, and every call that it ends is
// reported.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "script/LuaFunctionGuard.h"
#include "tests/script/ScriptTestSupport.h"

namespace duroz2d {
namespace test {
namespace {

constexpr const char* kWhat = "cannot hold 9223372036854775807 frames";
constexpr const char* kMessage = "game.lua:3: std::length_error: cannot hold 9223372036854775807 frames";

int throwLengthError(lua_State*) { throw std::length_error(kWhat); }

int raiseLuaError(lua_State* L) { return luaL_error(L, "a plain Lua error"); }

// The runner's and a game's kind of message handler: it logs the error
// with its traceback and hands it back.
int logWithTraceback(lua_State* L) {
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    log("[LUA ERROR] %s", lua_tostring(L, -1));
    return 1;
}

class LuaFunctionGuardTest : public LuaStackTest {
protected:
    void SetUp() override {
        LuaStackTest::SetUp();
        lua_register(L, "thrower", guardedFunction<throwLengthError>);
        lua_register(L, "unguardedThrower", throwLengthError);
        lua_register(L, "raiser", guardedFunction<raiseLuaError>);
    }

    // Runs `body` as the chunk "game.lua" through the stack, its call on
    // line 3; the line after it sets `after`.
    void runGame(const std::string& body) {
        const std::string code = "local n = 1\nn = n + 1\n" + body + "\nafter = true";
        ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=game.lua"), 0);
        stack->callFunction(0);
        ASSERT_EQ(lua_gettop(L), 0);
    }
};

TEST_F(LuaFunctionGuardTest, AnExceptionEndsTheScriptWithAnErrorThatIsLogged) {
    struct Case {
        const char* name;
        bool handler;
    };
    for (const Case& c : {Case{"no message handler", false}, Case{"the scripts' handler", true}}) {
        log.clear();
        ASSERT_EQ(run("after = nil"), "");
        if (c.handler) {
            lua_register(L, "__G__TRACKBACK__", logWithTraceback);
        }
        runGame("thrower()");
        EXPECT_EQ(log.count("[LUA ERROR]"), 1u) << c.name;
        EXPECT_TRUE(log.contains(std::string("[LUA ERROR] ") + kMessage)) << c.name << ": " << log.lines().size();
        EXPECT_EQ(log.contains("stack traceback"), c.handler) << c.name;
        EXPECT_EQ(eval("after"), "nil") << c.name;
    }
}

TEST_F(LuaFunctionGuardTest, UnderPcallTheScriptGetsTheMessageAndGoesOn) {
    lua_register(L, "__G__TRACKBACK__", logWithTraceback);
    runGame("ok, message = pcall(function() thrower() end)");
    EXPECT_EQ(eval("ok"), "false");
    EXPECT_EQ(eval("message"), kMessage);
    EXPECT_EQ(eval("after"), "true");
    EXPECT_FALSE(log.contains("[LUA ERROR]"));  // caught by the script, as a Lua error would be
    // And inside a coroutine, whose resume catches it.
    ASSERT_EQ(run("ok, message = coroutine.resume(coroutine.create(function() thrower() end))"), "");
    EXPECT_EQ(eval("ok"), "false");
    EXPECT_NE(eval("message").find("std::length_error: cannot hold"), std::string::npos);
}

TEST_F(LuaFunctionGuardTest, LuaErrorsPassTheGuardUnchanged) {
    lua_register(L, "__G__TRACKBACK__", logWithTraceback);
    runGame("raiser()");
    EXPECT_EQ(log.count("[LUA ERROR]"), 1u);
    EXPECT_TRUE(log.contains("[LUA ERROR] game.lua:3: a plain Lua error"));
    ASSERT_EQ(run("ok, message = pcall(raiser)"), "");
    EXPECT_EQ(eval("message"), "a plain Lua error");
}

// A function registered without the guard: the call still ends, and what
// the message handler never saw is reported by the stack.
TEST_F(LuaFunctionGuardTest, AnUnguardedExceptionIsStillReported) {
    for (bool handler : {false, true}) {
        log.clear();
        if (handler) {
            lua_register(L, "__G__TRACKBACK__", logWithTraceback);
        }
        runGame("unguardedThrower()");
        EXPECT_EQ(log.count("[LUA ERROR] a C++ exception ended the call"), 1u) << handler;
        EXPECT_EQ(log.count("[LUA ERROR]"), 1u) << handler;
    }
}

// The handler runs only for a runtime error: a failing handler is reported
// by the stack.
TEST_F(LuaFunctionGuardTest, AnErrorInTheHandlerIsReported) {
    ASSERT_EQ(run("function __G__TRACKBACK__(m) error('again') end"), "");
    runGame("error('first')");
    EXPECT_EQ(log.count("[LUA ERROR] error in error handling"), 1u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
