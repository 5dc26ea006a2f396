#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include <tolua++.h>

#include "bindings/fixture_globals/GeneratedBindings.h"
#include "engine/base/AutoreleasePool.h"
#include "script/LuaTypeNames.h"
#include "tests/bindgen/FixtureClasses.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {
namespace {

using bindtest::Widget;

// The fixture tables bound with the settings of a module whose classes are
// Lua globals and whose callable parameters are passed on empty.
class GlobalsBindings : public LuaStateFixture {
protected:
    void SetUp() override {
        LuaStateFixture::SetUp();
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_bindfixg_registerModule(L);
        lua_bindfixg_registerMarker(L);
        lua_pop(L, 1);
    }

    void TearDown() override {
        LuaStateFixture::TearDown();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    std::string typeOf(const std::string& expression) {
        std::string code = "return " + expression;
        EXPECT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=test"), 0);
        EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
        std::string name = tolua_typename(L, -1);
        lua_settop(L, 0);
        return name;
    }
};

TEST_F(GlobalsBindings, ClassesAreGlobalsNamedWithoutModule) {
    EXPECT_EQ(typeOf("Widget:new()"), "Widget");
    EXPECT_EQ(typeOf("Marker"), "class Marker");
    EXPECT_EQ(typeOf("fx"), "nil");
    EXPECT_EQ(luaTypeByRttiName[typeid(Widget).name()], "Widget");
    EXPECT_EQ(luaTypeByClassName["Tally"], "Tally");
    EXPECT_EQ(run("Widget.new()"), "test:1: Widget:Widget has wrong number of arguments: -1, was expecting 0 \n");
    EXPECT_EQ(run("Widget:new():describe({})"), "test:1: invalid arguments in function 'lua_bindfixg_Widget_describe'");
    EXPECT_EQ(run("Widget.create('a')"),
              "test:1: error in function 'lua_bindfixg_Widget_create'.\n"
              "     argument #1 is 'string'; 'Widget' expected.\n");
}

TEST_F(GlobalsBindings, CallablesReachTheEngineEmpty) {
    LogCapture logs;
    ASSERT_EQ(run("w = Widget:new(); assert(w:setCallback(function() end) == w)"), "");
    // The script hears that its function went nowhere; other values pass quietly.
    EXPECT_EQ(logs.count("Widget:setCallback: argument 2: a Lua function cannot be passed here"), 1u);
    ASSERT_EQ(run("w:setCallback(5)"), "");
    EXPECT_EQ(logs.lines().size(), 1u);
    ASSERT_EQ(run("w:schedule(function() end, 2)"), "");
    lua_getglobal(L, "w");
    auto* widget = static_cast<Widget*>(tolua_tousertype(L, -1, nullptr));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->callbacksTaken, 3);
    EXPECT_EQ(widget->scheduledDelay, -1.0f);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
