#include "services/ScriptCallback.h"

#include <gtest/gtest.h>

#include <string>

#include "script/ToluaFix.h"
#include "tests/services/ServiceScriptFixture.h"
#include "tests/support/Counted.h"

namespace duroz2d {
namespace brinmar {
namespace {

const char* kMissing = "does not reference a Lua function";

// The real script engine, plus `registerScriptFunc(key, f)` and
// `invokeAndEcho(callKey, releaseKey, id, ...)` as Lua globals: the way the
// scripts will reach the callbacks, written out here by hand.
class ScriptCallbackTest : public test::ServiceScriptFixture {
protected:
    void SetUp() override {
        test::ServiceScriptFixture::SetUp();
        lua_register(L, "registerScriptFunc", &registerFromLua);
        lua_register(L, "invokeAndEcho", &invokeAndEcho);
    }

    // A key under which `expression` (a Lua function) is registered.
    int keyFor(const std::string& expression) {
        int key = freshKey();
        ScriptCallback::registerScriptFunc(key, handlerOf(expression));
        return key;
    }

    int recordingKey(const std::string& result = "nil") {
        int key = freshKey();
        ScriptCallback::registerScriptFunc(key, recordingHandler(result));
        return key;
    }

    static int registerFromLua(lua_State* S) {
        int key = static_cast<int>(lua_tointeger(S, 1));
        ScriptCallback::registerScriptFunc(key, refLuaFunction(S, 2));
        return 0;
    }

    // A bound function that invokes a callback in the middle of its own
    // frame and then answers with its first argument.
    static int invokeAndEcho(lua_State* S) {
        ScriptCallback* callback = ScriptCallback::create(static_cast<int>(lua_tointeger(S, 1)),
                                                          static_cast<int>(lua_tointeger(S, 2)),
                                                          static_cast<int>(lua_tointeger(S, 3)));
        callback->invoke({LuaValue::fromString("inside")});
        lua_pushvalue(S, 1);
        return 1;
    }
};

TEST_F(ScriptCallbackTest, InvokePassesTheIdThenEveryValueInOrder) {
    int deaths = 0;
    auto* object = new test::Counted(&deaths);
    ScriptCallback* callback = ScriptCallback::create(recordingKey(), freshKey(), 42);
    LuaValueList list{LuaValue::fromInt(3), LuaValue::fromInt(-7)};
    LuaValueMap map{{"k", LuaValue::fromString("v")}};
    callback->invoke({LuaValue::fromInt(5), LuaValue::fromFloat(2.5f), LuaValue::fromBool(true),
                      LuaValue::fromString("text"), LuaValue::fromArray(list), LuaValue::fromDictionary(map),
                      LuaValue::fromObject(object, "cc.Ref")});
    ASSERT_EQ(callCount(), 1);
    EXPECT_EQ(eval("calls[1].n"), "8");
    EXPECT_EQ(eval("calls[1][1]"), "42");
    EXPECT_EQ(eval("calls[1][2]"), "5");
    EXPECT_EQ(eval("calls[1][3]"), "2.5");
    EXPECT_EQ(eval("calls[1][4]"), "true");
    EXPECT_EQ(eval("calls[1][5]"), "text");
    EXPECT_EQ(eval("calls[1][6][1] .. ',' .. calls[1][6][2]"), "3,-7");
    EXPECT_EQ(eval("calls[1][7].k"), "v");
    EXPECT_EQ(eval("tolua.type(calls[1][8])"), "cc.Ref");
    object->release();
}

TEST_F(ScriptCallbackTest, AnEmptyListCallsWithTheIdAlone) {
    ScriptCallback::create(recordingKey(), freshKey(), 9)->invoke({});
    ASSERT_EQ(callCount(), 1);
    EXPECT_EQ(eval("calls[1].n"), "1");
    EXPECT_EQ(eval("calls[1][1]"), "9");
}

struct ResultCase {
    const char* body;
    int expected;
};

TEST_F(ScriptCallbackTest, InvokeGivesTheFirstResultAsAnInt) {
    const ResultCase cases[] = {
        {"return true", 1}, {"return false", 0}, {"", 0},        {"return {}", 0},
        {"return 3.0", 3},  {"return 3.9, 1", 3}, {"return '4'", 4}, {"return nil, 5", 0},
    };
    for (const ResultCase& c : cases) {
        int key = keyFor(std::string("function() ") + c.body + " end");
        EXPECT_EQ(ScriptCallback::create(key, freshKey(), 1)->invoke({}), c.expected) << c.body;
        EXPECT_EQ(lua_gettop(L), 0) << c.body;
    }
}

TEST_F(ScriptCallbackTest, KeysResolveOnceAtCreation) {
    int key = freshKey();
    ScriptCallback* early = ScriptCallback::create(key, freshKey(), 1);
    EXPECT_EQ(early->getCallHandler(), 0);

    ScriptCallback::registerScriptFunc(key, recordingHandler("1"));
    logs.clear();
    EXPECT_EQ(early->invoke({}), 0);
    EXPECT_TRUE(logs.contains("[LUA ERROR] function refid '0' does not reference a Lua function"));
    EXPECT_EQ(callCount(), 0);

    ScriptCallback* late = ScriptCallback::create(key, freshKey(), 2);
    EXPECT_EQ(late->invoke({}), 1);
    EXPECT_EQ(callCount(), 1);
}

TEST_F(ScriptCallbackTest, ReregisteringAKeyReachesOnlyLaterCallbacks) {
    int key = keyFor("function(id) record('first', id) end");
    ScriptCallback* older = ScriptCallback::create(key, freshKey(), 1);
    ScriptCallback::registerScriptFunc(key, handlerOf("function(id) record('second', id) end"));
    ScriptCallback* newer = ScriptCallback::create(key, freshKey(), 2);
    older->invoke({});
    newer->invoke({});
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2] .. calls[2][1] .. calls[2][2]"), "first1second2");
    // The replaced function stays stored for the older callback.
    EXPECT_TRUE(hasFunction(older->getCallHandler()));
}

TEST_F(ScriptCallbackTest, AKeyNeverRegisteredReadsAsZero) {
    int key = freshKey();
    EXPECT_EQ(ScriptCallback::handlerForKey(key), 0);
    ScriptCallback::registerScriptFunc(key, 17);
    EXPECT_EQ(ScriptCallback::handlerForKey(key), 17);
}

TEST_F(ScriptCallbackTest, TheReleaseFunctionRunsOnceWithTheIdWhenTheLastReferenceGoes) {
    int releaseKey = recordingKey();
    ScriptCallback* callback = ScriptCallback::create(freshKey(), releaseKey, 31);
    callback->retain();
    drain();
    EXPECT_EQ(callCount(), 0);
    callback->release();
    ASSERT_EQ(callCount(), 1);
    EXPECT_EQ(eval("calls[1].n"), "1");
    EXPECT_EQ(eval("calls[1][1]"), "31");
    drain();
    EXPECT_EQ(callCount(), 1);
}

TEST_F(ScriptCallbackTest, AMissingReleaseFunctionIsReportedWhenTheCallbackDies) {
    ScriptCallback::create(freshKey(), freshKey(), 1);
    logs.clear();
    drain();
    EXPECT_EQ(logs.count(kMissing), 1u);
}

TEST_F(ScriptCallbackTest, AnErrorInTheFunctionStaysInLua) {
    int key = keyFor("function() error('raised in the handler') end");
    EXPECT_EQ(ScriptCallback::create(key, freshKey(), 1)->invoke({LuaValue::fromInt(1)}), 0);
    EXPECT_TRUE(logs.contains("raised in the handler"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptCallbackTest, ACallbackInsideABoundFunctionLeavesThatFunctionsFrame) {
    int callKey = recordingKey();
    int releaseKey = recordingKey();
    ASSERT_EQ(run("echoed = invokeAndEcho(" + std::to_string(callKey) + ", " + std::to_string(releaseKey) +
                  ", 5, 'extra')"),
              "");
    EXPECT_EQ(eval("echoed"), std::to_string(callKey));
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2]"), "5inside");
    // The callback was autoreleased inside the bound function; its release
    // also runs in whatever frame drains the pool.
    drain();
    EXPECT_EQ(callCount(), 2);
    EXPECT_EQ(eval("calls[2][1]"), "5");
}

TEST_F(ScriptCallbackTest, ScriptsRegisterTheirFunctionsUnderKeys) {
    int key = freshKey();
    ASSERT_EQ(run("registerScriptFunc(" + std::to_string(key) + ", function(id, v) record(id, v) return v * 2 end)"),
              "");
    EXPECT_EQ(ScriptCallback::create(key, freshKey(), 8)->invoke({LuaValue::fromInt(21)}), 42);
    EXPECT_EQ(eval("calls[1][1] .. ':' .. calls[1][2]"), "8:21");
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
