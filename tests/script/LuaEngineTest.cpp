#include "engine/base/Event.h"
#include "script/LuaStack.h"
#include "tests/script/LuaEngineFixture.h"
#include "tests/script/ScriptTestSupport.h"

namespace duroz2d {
namespace test {
namespace {

using LuaEngineTest = LuaEngineFixture;

TEST_F(LuaEngineTest, IsTheOneLuaScriptEngine) {
    EXPECT_EQ(engine->scriptKind(), 1);
    EXPECT_EQ(LuaEngine::instance(), engine);
    EXPECT_EQ(LuaEngine::instance()->luaStack()->luaState(), L);
}

TEST_F(LuaEngineTest, RunningCodeLeavesTheLuaStackEmpty) {
    EXPECT_EQ(engine->runString("return 5"), 5);
    EXPECT_EQ(lua_gettop(L), 0);
    ASSERT_EQ(run("function answer() return 42 end"), "");
    EXPECT_EQ(engine->runGlobalFunction("answer"), 42);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, RunningAScriptFileGivesItsResultAndLeavesTheStackEmpty) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* source;
        int expected;
    };
    const Case cases[] = {
        {"returns.lua", "return 9, 'more'", 9},
        {"broken.lua", "return (", 0},
        {"raises.lua", "error('inside')", 0},
        {"missing.lua", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path() + "" + c.name;
        if (c.source) {
            path = dir.write(c.name, c.source);
        }
        EXPECT_EQ(engine->runScriptFile(path.c_str()), c.expected);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(LuaEngineTest, CopyingAnIdWithoutAFunctionGivesMinusOne) {
    int handler = recordingHandler();
    engine->releaseHandler(handler);
    EXPECT_EQ(engine->copyHandler(handler), -1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, CopyingAnIdStoresTheSameFunctionAgain) {
    int handler = handlerOf("record");
    int copy = engine->copyHandler(handler);
    EXPECT_GT(copy, handler);
    EXPECT_EQ(lua_gettop(L), 0);
    engine->releaseHandler(handler);
    EXPECT_TRUE(hasFunction(copy));
}

struct ConfigCase {
    const char* handlerResult;
    bool expected;
};

TEST_F(LuaEngineTest, ConfigurationGoesToTheScriptsParser) {
    const ConfigCase cases[] = {{"true", true}, {"1", true}, {"false", false}, {"nil", false}};
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.handlerResult);
        ASSERT_EQ(run(std::string("function __onParseConfig(...) record(...) return ") + c.handlerResult + " end"),
                  "");
        EXPECT_EQ(engine->passConfigToScript(3, "{\"a\":1}"), c.expected);
    }
    EXPECT_EQ(eval("calls[1][1]"), "3");
    EXPECT_EQ(eval("calls[1][2]"), "{\"a\":1}");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ConfigurationWithoutAParserIsRefused) {
    EXPECT_FALSE(engine->passConfigToScript(0, "x"));
    EXPECT_TRUE(logs.contains("[LUA ERROR] name '__onParseConfig' does not represent a Lua function"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ScheduleHandlerGetsTheElapsedTime) {
    EXPECT_EQ(engine->callScheduleHandler(0, 0.5f, nullptr), 0);
    EXPECT_EQ(callCount(), 0);

    int handler = recordingHandler("3");
    EXPECT_EQ(engine->callScheduleHandler(handler, 0.25f, nullptr), 3);
    EXPECT_EQ(eval("calls[1][1]"), "0.25");
    EXPECT_EQ(lua_gettop(L), 0);
}

// A source of no registered class, so its proxy takes the type it is pushed as.
class UnboundSource : public Ref {};

TEST_F(LuaEngineTest, EventHandlerGetsTheNameAndTheSource) {
    int handler = recordingHandler();
    UnboundSource source;

    engine->callEventHandler(handler, "open", nullptr, nullptr);
    engine->callEventHandler(handler, "message", &source, nullptr);
    EXPECT_EQ(eval("calls[1].n .. calls[1][1]"), "1open");
    EXPECT_EQ(eval("calls[2].n .. calls[2][1]"), "2message");
    EXPECT_EQ(eval("tolua.type(calls[2][2])"), "cc.Ref");

    engine->callEventHandler(handler, "close", &source, "cc.Event");
    EXPECT_EQ(eval("rawequal(calls[2][2], calls[3][2])"), "true");
    EXPECT_EQ(eval("tolua.type(calls[3][2])"), "cc.Event");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ForgettingAnObjectLuaNeverSawChangesNothing) {
    Event object(Event::Type::CUSTOM);
    int handler = recordingHandler();
    int other = 0;
    mgr()->setHandler(&other, handler, ScriptHandlerMgr::HandlerType::NODE_LIFECYCLE);

    engine->forgetObject(&object);

    EXPECT_EQ(mgr()->findHandler(&other, ScriptHandlerMgr::HandlerType::NODE_LIFECYCLE), handler);
    EXPECT_TRUE(hasFunction(handler));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaEngineTest, ForgettingAnObjectClearsItsProxyAndHandlers) {
    auto* object = new Event(Event::Type::CUSTOM);
    pushAs(object, "cc.Event");
    lua_setglobal(L, "object");
    int handler = recordingHandler();
    mgr()->setHandler(object, handler, ScriptHandlerMgr::HandlerType::EVENT_CUSTOM_LISTENER);

    object->release();

    EXPECT_EQ(eval("tolua.isnull(object)"), "true");
    EXPECT_FALSE(hasFunction(handler));
}

TEST_F(LuaEngineTest, AnAssertionBecomesALuaErrorOnlyWhileLuaRuns) {
    EXPECT_FALSE(engine->reportAssert("outside"));

    lua_pushcfunction(L, [](lua_State*) -> int {
        LuaEngine::instance()->reportAssert("boom");
        return 0;
    });
    lua_setglobal(L, "assertNow");
    EXPECT_EQ(engine->runString("assertNow() return 1"), 0);
    EXPECT_TRUE(logs.contains("ASSERT FAILED ON LUA EXECUTE: boom"));
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
