#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/script/ScriptTestSupport.h"

namespace duroz2d {
namespace test {
namespace {

TEST_F(LuaStackTest, SetUpLeavesTheGlobalTableAndInstallsPrintAndLoader) {
    LuaStack* fresh = LuaStack::createStack();
    fresh->retain();
    lua_State* S = fresh->luaState();
    ASSERT_EQ(lua_gettop(S), 1);
    EXPECT_TRUE(lua_rawequal(S, 1, LUA_GLOBALSINDEX));
    lua_getglobal(S, "print");
    EXPECT_EQ(lua_tocfunction(S, -1), &luaPrintFunction);
    lua_getglobal(S, "release_print");
    EXPECT_EQ(lua_tocfunction(S, -1), &luaReleasePrintFunction);
    lua_getglobal(S, "package");
    lua_getfield(S, -1, "loaders");
    EXPECT_EQ(lua_objlen(S, -1), 5u);
    lua_rawgeti(S, -1, 2);
    EXPECT_EQ(lua_tocfunction(S, -1), &scriptLoader);
    fresh->release();
}

TEST_F(LuaStackTest, SetUpRegistersTheModuleTables) {
    for (const char* expression : {"cc", "cc.utils", "cc.DrawPrimitives", "gl", "ccexp"}) {
        EXPECT_EQ(eval("type(" + std::string(expression) + ")"), "table") << expression;
    }
}

struct ResultCase {
    const char* body;
    int expected;
};

TEST_F(LuaStackTest, CallFunctionConvertsTheFirstResult) {
    const ResultCase cases[] = {
        {"", 0},
        {"return nil", 0},
        {"return {}", 0},
        {"return 7.9", 7},
        {"return -7.9", -7},
        {"return '12'", 12},
        {"return 'twelve'", 0},
        {"return true", 1},
        {"return false", 0},
        {"return 3, 4", 3},
        {"return 1e20", std::numeric_limits<int32_t>::max()},
        {"return -1e20", std::numeric_limits<int32_t>::min()},
        {"return 0/0", 0},
    };
    for (const ResultCase& c : cases) {
        lua_pushinteger(L, 99);  // a value below the call must survive it
        ASSERT_EQ(luaL_loadstring(L, c.body), 0);
        EXPECT_EQ(stack->callFunction(0), c.expected) << c.body;
        ASSERT_EQ(lua_gettop(L), 1) << c.body;
        EXPECT_EQ(lua_tointeger(L, 1), 99);
        lua_settop(L, 0);
    }
}

TEST_F(LuaStackTest, CallFunctionPassesArguments) {
    ASSERT_EQ(luaL_loadstring(L, "local a, b = ... return a * b"), 0);
    stack->pushIntValue(6);
    stack->pushFloatValue(7.0f);
    EXPECT_EQ(stack->callFunction(2), 42);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, CallOfANonFunctionIsLoggedAndPopped) {
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    lua_pushinteger(L, 3);
    lua_pushinteger(L, 4);
    EXPECT_EQ(stack->callFunction(2), 0);
    EXPECT_TRUE(log.contains("value at stack [-3] is not function"));
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(LuaStackTest, CallWithTooFewValuesDoesNotReadBelowTheStack) {
    EXPECT_EQ(stack->callFunction(3), 0);
    EXPECT_TRUE(log.contains("value at stack [-4] is not function"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, ErrorWithoutMessageHandlerIsLogged) {
    ASSERT_EQ(luaL_loadstring(L, "error('boom', 0)"), 0);
    EXPECT_EQ(stack->callFunction(0), 0);
    EXPECT_TRUE(log.contains("[LUA ERROR] boom"));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(stack->callDepth(), 0);
}

TEST_F(LuaStackTest, ErrorWithMessageHandlerGoesToTheScriptsHandler) {
    ASSERT_EQ(run("function __G__TRACKBACK__(m) seen = m return m end"), "");
    ASSERT_EQ(luaL_loadstring(L, "error('boom', 0)"), 0);
    EXPECT_EQ(stack->callFunction(0), 0);
    EXPECT_EQ(eval("seen"), "boom");
    EXPECT_FALSE(log.contains("[LUA ERROR]"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, MessageHandlerIsReadAtEachCall) {
    ASSERT_EQ(run("function __G__TRACKBACK__(m) seen = 'first' return m end"), "");
    ASSERT_EQ(luaL_loadstring(L, "__G__TRACKBACK__ = function(m) seen = 'second' return m end error('x')"), 0);
    stack->callFunction(0);
    EXPECT_EQ(eval("seen"), "first");
    ASSERT_EQ(luaL_loadstring(L, "error('x')"), 0);
    stack->callFunction(0);
    EXPECT_EQ(eval("seen"), "second");
}

TEST_F(LuaStackTest, CallHandlerCallsTheStoredFunction) {
    ASSERT_EQ(run("function add(a, b) got = a + b return got end"), "");
    int id = refGlobal("add");
    ASSERT_GT(id, 0);
    stack->pushIntValue(2);
    stack->pushIntValue(3);
    EXPECT_EQ(stack->callHandler(id, 2), 5);
    EXPECT_EQ(eval("got"), "5");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, CallHandlerWithoutFunctionConsumesOnlyItsArguments) {
    lua_pushstring(L, "caller's own value");
    stack->pushIntValue(1);
    stack->pushIntValue(2);
    EXPECT_EQ(stack->callHandler(123456, 2), 0);
    EXPECT_TRUE(log.contains("[LUA ERROR] function refid '123456' does not reference a Lua function"));
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "caller's own value");
}

// A bound function that lets a native event reach a Lua handler in the
// middle of its work, the way engine callbacks do.
LuaStack* g_stack = nullptr;
int g_handler = 0;
int boundFunctionThatFiresAnEvent(lua_State* L) {
    g_stack->pushCString("event");
    g_stack->callHandler(g_handler, 1);
    // Its own arguments must still be where Lua put them.
    lua_pushboolean(L, lua_gettop(L) == 2 && lua_tointeger(L, 1) == 10 && lua_tointeger(L, 2) == 20);
    return 1;
}

TEST_F(LuaStackTest, HandlerRunInsideABoundFunctionKeepsItsArguments) {
    g_stack = stack;
    ASSERT_EQ(run("function onEvent(name) heard = name end"), "");
    g_handler = refGlobal("onEvent");
    lua_register(L, "fire", boundFunctionThatFiresAnEvent);
    ASSERT_EQ(run("intact = fire(10, 20)"), "");
    EXPECT_EQ(eval("heard"), "event");
    EXPECT_EQ(eval("intact"), "true");
    g_handler = -1;  // a handler id without a function takes the other road
    ASSERT_EQ(run("intact = fire(10, 20)"), "");
    EXPECT_EQ(eval("intact"), "true");
}

TEST_F(LuaStackTest, CallFunctionWithResultsHandsResultsToTheCallback) {
    ASSERT_EQ(run("function three(x) return x, x + 1, x + 2 end"), "");
    int id = refGlobal("three");
    lua_pushstring(L, "below");
    stack->pushIntValue(10);
    std::vector<lua_Integer> seen;
    EXPECT_EQ(stack->callFunctionWithResults(id, 1, 3,
                                             [&seen](lua_State* S, int count) {
                                                 for (int i = -count; i < 0; ++i) {
                                                     seen.push_back(lua_tointeger(S, i));
                                                 }
                                                 lua_pop(S, count);
                                             }),
              1);
    EXPECT_EQ(seen, (std::vector<lua_Integer>{10, 11, 12}));
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
}

TEST_F(LuaStackTest, CallFunctionWithResultsWithoutCallbackLeavesNoResults) {
    ASSERT_EQ(run("function __G__TRACKBACK__(m) return m end function two() return 1, 2 end"), "");
    lua_pushstring(L, "below");
    EXPECT_EQ(stack->callFunctionWithResults(refGlobal("two"), 0, 2, nullptr), 1);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
}

TEST_F(LuaStackTest, CallFunctionWithResultsReportsMissingFunctionAndErrors) {
    stack->pushIntValue(1);
    EXPECT_EQ(stack->callFunctionWithResults(999999, 1, 1, nullptr), 1);
    EXPECT_EQ(lua_gettop(L), 1);  // the arguments stay
    lua_settop(L, 0);
    ASSERT_EQ(run("function fails() error('inside') end"), "");
    EXPECT_EQ(stack->callFunctionWithResults(refGlobal("fails"), 0, 1, nullptr), 0);
    EXPECT_TRUE(log.contains("inside"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, CopyHandlerStoresTheSameFunctionUnderANewId) {
    ASSERT_EQ(run("function seven() return 7 end"), "");
    int id = refGlobal("seven");
    int copy = stack->copyHandler(id);
    EXPECT_GT(copy, id);
    lua_settop(L, 0);
    stack->releaseHandler(id);
    EXPECT_EQ(stack->callHandler(copy, 0), 7);
    EXPECT_EQ(stack->copyHandler(id), -1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, RunStringAndRunGlobalFunction) {
    EXPECT_EQ(stack->runString("return 5"), 5);
    EXPECT_EQ(stack->runString("this is not lua"), 0);
    EXPECT_TRUE(log.contains("value at stack [-1] is not function"));
    ASSERT_EQ(run("function answer() return 42 end notAFunction = 1"), "");
    EXPECT_EQ(stack->runGlobalFunction("answer"), 42);
    EXPECT_EQ(stack->runGlobalFunction("notAFunction"), 0);
    EXPECT_TRUE(log.contains("[LUA ERROR] name 'notAFunction' does not represent a Lua function"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, ReloadModuleRequiresTheModuleAgain) {
    log.clear();
    EXPECT_EQ(stack->reloadModule(""), 1);
    EXPECT_EQ(stack->reloadModule(nullptr), 1);
    EXPECT_EQ(log.count("moudulFileName is null"), 2u);
    ASSERT_EQ(run("loads = 0 package.preload.counted = function() loads = loads + 1 return loads end"), "");
    stack->reloadModule("counted");  // never loaded before: simply required
    EXPECT_EQ(eval("loads"), "1");
    stack->reloadModule("counted");
    EXPECT_EQ(eval("loads"), "2");
    EXPECT_EQ(eval("package.loaded.counted"), "2");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, PackagePathAndLoaders) {
    ASSERT_EQ(run("package.path = 'P'"), "");
    stack->appendPackagePath("res");
    EXPECT_EQ(eval("package.path"), "P;res/?.lua");

    lua_State* S = luaL_newstate();
    luaL_openlibs(S);
    LuaStack* bare = LuaStack::attachToState(S);
    bare->retain();
    lua_getglobal(S, "package");
    lua_getfield(S, -1, "loaders");
    std::vector<const void*> before;
    for (int i = 1; i <= 4; ++i) {
        lua_rawgeti(S, -1, i);
        before.push_back(lua_topointer(S, -1));
        lua_pop(S, 1);
    }
    lua_settop(S, 0);
    bare->insertPackageLoader(scriptLoader);
    bare->insertPackageLoader(nullptr);
    EXPECT_EQ(lua_gettop(S), 0);
    lua_getglobal(S, "package");
    lua_getfield(S, -1, "loaders");
    ASSERT_EQ(lua_objlen(S, -1), 5u);
    std::vector<const void*> after;
    for (int i = 1; i <= 5; ++i) {
        lua_rawgeti(S, -1, i);
        after.push_back(lua_topointer(S, -1));
        if (i == 2) {
            EXPECT_EQ(lua_tocfunction(S, -1), &scriptLoader);
        }
        lua_pop(S, 1);
    }
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(std::vector<const void*>(after.begin() + 2, after.end()),
              std::vector<const void*>(before.begin() + 1, before.end()));
    bare->release();  // closes S
}

struct PrintCase {
    const char* call;
    const char* line;
};

TEST_F(LuaStackTest, PrintJoinsThroughTostring) {
    const PrintCase cases[] = {
        {"print()", "[LUA-print] "},
        {"print(1, nil, true)", "[LUA-print] 1\tnil\ttrue"},
        {"release_print('a', 2.5)", "[LUA-print] a\t2.5"},
        {"print(setmetatable({}, {__tostring = function() return 'custom' end}))", "[LUA-print] custom"},
    };
    for (const PrintCase& c : cases) {
        log.clear();
        EXPECT_EQ(run(c.call), "") << c.call;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.call;
    }
    std::string error = run("tostring = function() return {} end print(1)");
    EXPECT_NE(error.find("'tostring' must return a string to 'print'"), std::string::npos) << error;
}

int raisesAssertFromNative(lua_State* L) {
    g_stack->raiseAssert(lua_tostring(L, 1));
    lua_pushstring(L, "not reached");
    return 1;
}

TEST_F(LuaStackTest, RaiseAssertOnlyWhileLuaRuns) {
    lua_pushinteger(L, 1);
    EXPECT_FALSE(stack->raiseAssert("outside"));
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);

    g_stack = stack;
    lua_register(L, "nativeAssert", raisesAssertFromNative);
    EXPECT_EQ(stack->runString("result = nativeAssert('bad thing')"), 0);
    EXPECT_TRUE(log.contains("[LUA ERROR] ASSERT FAILED ON LUA EXECUTE: bad thing"));
    EXPECT_EQ(eval("result"), "nil");
    EXPECT_EQ(stack->runString("nativeAssert(nil)"), 0);
    EXPECT_TRUE(log.contains("ASSERT FAILED ON LUA EXECUTE: unknown"));
    EXPECT_EQ(stack->callDepth(), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackTest, PushersOfPlainValues) {
    const char bytes[] = {'a', '\0', 'b'};
    stack->pushStringBytes(bytes, 3);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    EXPECT_EQ(std::string(text, length), std::string(bytes, 3));
    stack->pushCString(bytes);
    EXPECT_STREQ(lua_tostring(L, -1), "a");
    stack->pushLongValue(-5);
    EXPECT_EQ(lua_tonumber(L, -1), -5);
    stack->pushBoolValue(true);
    EXPECT_TRUE(lua_isboolean(L, -1));
    stack->pushNilValue();
    EXPECT_TRUE(lua_isnil(L, -1));
    stack->pushRef(nullptr, "cc.Node");
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_EQ(lua_gettop(L), 6);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
