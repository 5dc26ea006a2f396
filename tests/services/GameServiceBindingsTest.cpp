#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"
#include "services/ScriptCallback.h"
#include "tests/services/LaunchFixture.h"

namespace duroz2d {
namespace test {
namespace {

using brinmar::ScriptCallback;

// The game-service bindings as a launched project's scripts reach them;
// what only the native side can see.
class GameServiceBindingsTest : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        ASSERT_TRUE(launch());
    }

    // The id the next stored Lua function gets.
    int nextHandlerId() {
        lua_State* L = LuaEngine::instance()->luaStack()->luaState();
        lua_pushcfunction(L, [](lua_State*) { return 0; });
        const int id = refLuaFunction(L, lua_gettop(L));
        lua_pop(L, 1);
        unrefLuaFunction(L, id);
        return id + 1;
    }
};

TEST_F(GameServiceBindingsTest, AKeyWithoutAFunctionMapsToNoHandler) {
    ScriptCallback::registerScriptFunc(7, 99);
    EXPECT_EQ(run("assert(ScriptCallback:registerScriptFunc(7, nil) == ScriptCallback)"), "");
    EXPECT_EQ(ScriptCallback::handlerForKey(7), 0);
}

TEST_F(GameServiceBindingsTest, ARefusedKeyStillStoresItsFunctionFirst) {
    const int expected = nextHandlerId();
    EXPECT_EQ(run("ScriptCallback:registerScriptFunc({}, function() end)"),
              "test:1: invalid arguments in function 'lua_brinmar_engine_ScriptCallback_registerScriptFunc'");
    EXPECT_EQ(nextHandlerId(), expected + 2);
}

TEST_F(GameServiceBindingsTest, ARefusedPackageNameIsLoggedByItsReaderFirst) {
    logs.clear();
    EXPECT_EQ(run("GameEngine:getInstance():getPackageManager():loadPackage(true)"),
              "test:1: invalid arguments in function 'lua_brinmar_engine_PackagerManager_loadPackage'");
    EXPECT_TRUE(logged("PackagerManager:loadPackage"));
}

TEST_F(GameServiceBindingsTest, AScriptCallbackMadeFromLuaCallsItsFunctionWithItsId) {
    EXPECT_EQ(run("heard = nil\n"
                  "ScriptCallback:registerScriptFunc(9201, function(id, a) heard = id .. ':' .. a end)\n"
                  "made = ScriptCallback:create(9201, 0, 12)"),
              "");
    lua_State* L = LuaEngine::instance()->luaStack()->luaState();
    lua_getglobal(L, "made");
    auto* callback = static_cast<ScriptCallback*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    ASSERT_NE(callback, nullptr);
    callback->invoke({LuaValue::fromString("hello")});
    EXPECT_EQ(eval("heard"), "12:hello");
    EXPECT_EQ(eval("tolua.type(made)"), "ScriptCallback");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
