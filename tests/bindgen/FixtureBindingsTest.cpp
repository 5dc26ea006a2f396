#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <typeinfo>

#include <tolua++.h>

#include "bindings/fixture/GeneratedBindings.h"
#include "engine/base/AutoreleasePool.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaTypeNames.h"
#include "script/ToluaFix.h"
#include "tests/bindgen/FixtureClasses.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {
namespace {

using bindtest::Tally;
using bindtest::Widget;

// Lua puts the position of the calling line before every raised message.
const std::string kAt = "test:1: ";

// A chunk or expression and what it raises or gives.
struct Case {
    const char* code;
    std::string expected;
};

// The fixture module registered in a fresh state, the way a module opener
// does it: the receiving table (the globals) on top of the stack.
class FixtureBindings : public LuaStateFixture {
protected:
    void SetUp() override {
        LuaStateFixture::SetUp();
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_bindfix_registerModule(L);
        lua_bindfix_registerMarker(L);
        lua_pop(L, 1);
        EXPECT_EQ(lua_gettop(L), 0);
    }

    void TearDown() override {
        LuaStateFixture::TearDown();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // The value of a Lua expression: its text, or the tolua++ type name
    // for anything that is not a string, number, boolean or nil.
    std::string eval(const std::string& expression) {
        std::string code = "return " + expression;
        if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_settop(L, 0);
            return "error: " + error;
        }
        std::string text;
        switch (lua_type(L, -1)) {
        case LUA_TNIL: text = "nil"; break;
        case LUA_TBOOLEAN: text = lua_toboolean(L, -1) ? "true" : "false"; break;
        case LUA_TNUMBER:
        case LUA_TSTRING: text = lua_tostring(L, -1); break;
        default: text = tolua_typename(L, -1); break;
        }
        lua_settop(L, 0);
        return text;
    }

    void expectErrors(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(run(c.code), kAt + c.expected) << c.code;
        }
    }

    void expectValues(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(eval(c.code), c.expected) << c.code;
        }
    }

    template <class T>
    T* native(const std::string& global) {
        lua_getglobal(L, global.c_str());
        auto* object = static_cast<T*>(tolua_tousertype(L, -1, nullptr));
        lua_pop(L, 1);
        return object;
    }
};

std::string argumentError(const std::string& wrapper, const std::string& given, const std::string& expected) {
    return "error in function '" + wrapper + "'.\n     argument #1 is '" + given + "'; '" + expected +
           "' expected.\n";
}

TEST_F(FixtureBindings, FirstArgumentChecksNameTheWrapper) {
    ASSERT_EQ(run("g = fx.Gauge:new(); w = fx.Widget:new()"), "");
    expectErrors({
        {"fx.Gauge.getTag()", argumentError("lua_bindfix_Gauge_getTag", "[no object]", "fx.Gauge")},
        {"fx.Gauge.setTag(5)", argumentError("lua_bindfix_Gauge_setTag", "number", "fx.Gauge")},
        {"fx.Widget.describe(g, 1)", argumentError("lua_bindfix_Widget_describe", "fx.Gauge", "fx.Widget")},
        {"fx.Tally.getValue(w)", argumentError("lua_bindfix_Tally_getValue", "fx.Widget", "fx.Tally")},
        {"fx.Gauge.getTag(nil)", "invalid 'cobj' in function 'lua_bindfix_Gauge_getTag'"},
        {"fx.Widget.setLabel(nil, 'x')", "invalid 'cobj' in function 'lua_bindfix_Widget_setLabel'"},
        {"fx.Widget.create('a')", argumentError("lua_bindfix_Widget_create", "string", "fx.Widget")},
        {"w:create('a')", argumentError("lua_bindfix_Widget_create", "fx.Widget", "fx.Widget")},
        {"fx.Widget.scale()", argumentError("lua_bindfix_Widget_scale", "[no object]", "fx.Widget")},
    });
}

TEST_F(FixtureBindings, WrongCountNamesDebugNameCountAndExpectedCount) {
    ASSERT_EQ(run("g = fx.Gauge:new(); w = fx.Widget:new()"), "");
    expectErrors({
        {"g:getTag(1)", "fx.Gauge:getTag has wrong number of arguments: 1, was expecting 0 \n"},
        {"g:setTag()", "fx.Gauge:setTag has wrong number of arguments: 0, was expecting 1 \n"},
        // defaults: the least count of the one overload
        {"w:describe()", "fx.Widget:describe has wrong number of arguments: 0, was expecting 1 \n"},
        {"w:describe(1, true, 'x', 4)", "fx.Widget:describe has wrong number of arguments: 4, was expecting 1 \n"},
        // several overloads: the least count of the last one, also where a
        // form of the same count gave up on a value
        {"w:pick(g, 'x')", "fx.Widget:pick has wrong number of arguments: 2, was expecting 1 \n"},
        {"w:combine('a', 'b')", "fx.Widget:combine has wrong number of arguments: 2, was expecting 2 \n"},
        {"w:schedule(function() end, 1)", "fx.Widget:schedule has wrong number of arguments: 2, was expecting 1 \n"},
        // the debug name keeps the engine method where the Lua name differs
        {"w:getId(1)", "fx.Widget:getID has wrong number of arguments: 1, was expecting 0 \n"},
        // forms that call different engine methods: the last form's method
        {"w:clear(1)", "fx.Widget:clear has wrong number of arguments: 1, was expecting 0 \n"},
        {"w:doubledTag()", "fx.Widget:doubledTag has wrong number of arguments: 0, was expecting 1 \n"},
        {"fx.Widget:create()", "fx.Widget:create has wrong number of arguments: 0, was expecting 1\n "},
        {"fx.Widget:resetCounters(1)", "fx.Widget:resetCounters has wrong number of arguments: 1, was expecting 0\n "},
        {"fx.Widget:scale()", "fx.Widget:scale has wrong number of arguments: 0, was expecting 1"},
        {"fx.Widget:scale({})", "fx.Widget:scale has wrong number of arguments: 1, was expecting 1"},
        {"fx.Widget:new('a', 1, 2)", "fx.Widget:Widget has wrong number of arguments: 3, was expecting 0 \n"},
        {"fx.Widget.new()", "fx.Widget:Widget has wrong number of arguments: -1, was expecting 0 \n"},
        {"fx.Gauge:new(1)", "fx.Gauge:Gauge has wrong number of arguments: 1, was expecting 0 \n"},
        {"fx.Tally:new(1, 2)", "fx.Tally:Tally has wrong number of arguments: 2, was expecting 1 \n"},
    });
}

TEST_F(FixtureBindings, RejectedValuesOfOneOverloadRaiseInvalidArguments) {
    ASSERT_EQ(run("w = fx.Widget:new('w', 3)"), "");
    expectErrors({
        {"w:setLabel({})", "invalid arguments in function 'lua_bindfix_Widget_setLabel'"},
        {"w:describe(1, 5)", "invalid arguments in function 'lua_bindfix_Widget_describe'"},
        {"w:setPeer(5)", "invalid arguments in function 'lua_bindfix_Widget_setPeer'"},
        // an object the engine dereferences: nil is an invalid value there
        {"w:follow(nil)", "invalid arguments in function 'lua_bindfix_Widget_follow'"},
        // parameters without a Lua form reject whatever they are given
        {"w:run(nil, 1)", "invalid arguments in function 'lua_bindfix_Widget_run'"},
        {"w:setCallback(function() end)", "invalid arguments in function 'lua_bindfix_Widget_setCallback'"},
        {"fx.Widget:create({})", "invalid arguments in function 'lua_bindfix_Widget_create'"},
        {"fx.Widget:new({})", "invalid arguments in function 'lua_bindfix_Widget_constructor'"},
    });
    Widget* widget = native<Widget>("w");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->label, "w");
    EXPECT_EQ(widget->callbacksTaken, 0);
}

TEST_F(FixtureBindings, EveryValueOfOneOverloadIsReadBeforeTheError) {
    ASSERT_EQ(run("w = fx.Widget:new('w', 3)"), "");
    LogCapture log;
    EXPECT_EQ(run("w:resize('a', {})"), kAt + "invalid arguments in function 'lua_bindfix_Widget_resize'");
    EXPECT_EQ(log.count("fx.Widget:resize argument #"), 2u);
    EXPECT_EQ(native<Widget>("w")->size, 3);
}

TEST_F(FixtureBindings, OverloadsAreTriedInTableOrder) {
    ASSERT_EQ(run("g = fx.Gauge:new():setTag(9); w = fx.Widget:new()"), "");
    expectValues({
        {"w:pick(g, 3)", "gauge 9 3"},
        {"w:pick(4)", "number 4"},
        {"w:combine(true, nil)", "flag on null"},
        {"w:combine(1, 2)", "sum 33"},
        {"w:combine(1, 2, 3)", "sum 6"},
        {"fx.Widget:scale(2)", "int 2"},
        {"fx.Widget:scale('2')", "int 2"},
        {"fx.Widget:scale('x')", "text x"},
        // the form that holds a callable is skipped
        {"w:schedule(0.5):getTag()", "0"},
    });
    EXPECT_EQ(native<Widget>("w")->scheduledDelay, 0.5f);
}

TEST_F(FixtureBindings, MissingTrailingArgumentsTakeTheDeclaredDefaults) {
    ASSERT_EQ(run("w = fx.Widget:new()"), "");
    expectValues({
        {"w:describe(2)", "widget x2!"},
        {"w:describe(2, true)", "WIDGET X2!"},
        {"w:describe(2, nil, '?')", "widget x2?"},
        {"fx.Widget:new('solo'):describe(1)", "solo x1!"},
    });
    ASSERT_EQ(run("sized = fx.Widget:new('s', 8)"), "");
    EXPECT_EQ(native<Widget>("sized")->size, 8);
    EXPECT_EQ(native<Widget>("w")->size, 1);
}

TEST_F(FixtureBindings, ResultsArePushedByTheirType) {
    ASSERT_EQ(run("w = fx.Widget:new(); w:setTag(5)"), "");
    expectValues({
        // no result: argument 1 comes back, so setters chain
        {"w:setLabel('a'):setTag(6) == w", "true"},
        {"fx.Widget:resetCounters() == fx.Widget", "true"},
        {"w:setOpacity(300):getOpacity()", "44"},
        {"w:setShift(65537):getShift()", "1"},
        {"w:setMode(7):getMode()", "7"},
        {"w:getRatio()", "0.25"},
        {"w:getNote()", "nil"},
        {"w:getId()", "42"},
        {"w:clear(true):getCleared()", "2"},
        {"w:clear(nil):getCleared()", "1"},
        {"w:clear():getCleared()", "3"},
        {"w:doubledTag(1)", "13"},
        // a result without a Lua form is nil, exactly one value
        {"w:getCommand('kept')", "nil"},
        {"select('#', w:getCommand('kept'))", "1"},
        {"w:getPeer()", "nil"},
        {"fx.Widget:create('made')", "fx.Widget"},
        {"fx.Widget:create('made'):describe(1)", "made x1!"},
    });
    EXPECT_EQ(native<Widget>("w")->label, "a");
    EXPECT_EQ(Widget::resets, 1);
}

TEST_F(FixtureBindings, ObjectsCrossByTheirRunTimeClass) {
    ASSERT_EQ(run("w = fx.Widget:new(); other = fx.Widget:new(); g = fx.Gauge:new()"), "");
    // getPeer is declared to return a Gauge
    EXPECT_EQ(eval("w:setPeer(g):getPeer()"), "fx.Gauge");
    EXPECT_EQ(eval("w:setPeer(other):getPeer() == other"), "true");
    EXPECT_EQ(eval("fx.Gauge.setTag(other, 4):getTag()"), "4");
    EXPECT_EQ(eval("#w:setGauges({g, 5, other}):getGauges()"), "2");
    EXPECT_EQ(eval("w:getGauges()[2] == other"), "true");
    // a table that carries a proxy stands for it as argument 1
    EXPECT_EQ(eval("fx.Gauge.getTag({['.c_instance'] = other})"), "4");
    // A Marker has no function of its own: it answers those of its bases.
    auto* marker = new bindtest::Marker();
    marker->autorelease();
    nativeObjectToLua<Widget>(L, "fx.Widget", marker);
    lua_setglobal(L, "m");
    EXPECT_EQ(eval("m"), "fx.Marker");
    EXPECT_EQ(eval("m:setLabel('mark'):setTag(2):describe(1)"), "mark x1!");
    LogCapture log;
    EXPECT_EQ(eval("w:setPeer(nil):getPeer()"), "nil");
    EXPECT_TRUE(log.contains("Warning: fx.Widget:setPeer argument 2 is invalid native object(nullptr)"));
}

TEST_F(FixtureBindings, DeclaredClassExistsForTheHierarchyAndTheChecks) {
    auto* marker = new bindtest::Marker();
    marker->autorelease();
    nativeObjectToLua<Widget>(L, "fx.Widget", marker);
    lua_setglobal(L, "m");
    expectValues({{"type(fx.Sprocket)", "table"},
                  {"tolua.iskindof(m, 'fx.Sprocket')", "false"},
                  {"next(fx.Sprocket.backup or {})", "nil"}});
    // An object pushed under the declared type passes the checks of its bases.
    auto* sprocket = new Widget("cog");
    sprocket->autorelease();
    pushPinnedUsertype(L, sprocket, "fx.Sprocket");
    lua_setglobal(L, "s");
    expectValues({{"tolua.type(s)", "fx.Sprocket"},
                  {"tolua.iskindof(s, 'fx.Gauge')", "true"},
                  {"s:setTag(3):describe(2)", "cog x2!"}});
    EXPECT_EQ(luaTypeByClassName["Sprocket"], "fx.Sprocket");
}

TEST_F(FixtureBindings, AMethodViaASecondBaseRunsTheOverrideOnThatBase) {
    expectValues({{"fx.Dial:new():ease(3)", "dial 3"},
                  {"fx.FineDial:new():ease(4)", "fine dial 40"},
                  {"fx.FineDial:new():setTag(2):getTag()", "2"}});
}

TEST_F(FixtureBindings, ClassRegistrarsFillBothTypeMaps) {
    EXPECT_EQ(luaTypeByRttiName[typeid(Widget).name()], "fx.Widget");
    EXPECT_EQ(luaTypeByRttiName[typeid(bindtest::Marker).name()], "fx.Marker");
    EXPECT_EQ(luaTypeByRttiName[typeid(Tally).name()], "fx.Tally");
    EXPECT_EQ(luaTypeByClassName["Gauge"], "fx.Gauge");
    EXPECT_EQ(luaTypeByClassName["Marker"], "fx.Marker");
}

TEST_F(FixtureBindings, NativeMethodStaysReachableAfterAScriptReplacesIt) {
    ASSERT_EQ(run("native = fx.Gauge.getTag\n"
                  "fx.Gauge.getTag = function(self) return -1 end\n"
                  "w = fx.Widget:new(); w:setTag(7)"),
              "");
    // Looked up from a subclass and from a proxy, as scripts that wrap a
    // native method and call the original do.
    expectValues({{"w:getTag()", "-1"},
                  {"tolua.getcfunction(fx.Widget, 'getTag') == native", "true"},
                  {"tolua.getcfunction(w, 'getTag')(w)", "7"}});
}

TEST_F(FixtureBindings, NewOfReferenceCountedClassHandsTheObjectToThePool) {
    ASSERT_EQ(run("w = fx.Widget:new('pooled')"), "");
    Widget* widget = native<Widget>("w");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getReferenceCount(), 1u);
    EXPECT_TRUE(PoolManager::getInstance()->getCurrentPool()->contains(widget));
    // What the engine does when the object goes: the proxy reads as null.
    ASSERT_EQ(removeRefObject(L, widget->_ID), 0);
    EXPECT_EQ(run("w:getTag()"), kAt + "invalid 'cobj' in function 'lua_bindfix_Gauge_getTag'");
}

TEST_F(FixtureBindings, NewOfPlainClassIsOwnedAndDeletedByItsProxy) {
    Tally::alive = 0;
    EXPECT_EQ(eval("fx.Tally:new(5):add(2):getValue()"), "7");
    EXPECT_EQ(eval("fx.Tally:new():getValue()"), "0");
    EXPECT_EQ(Tally::alive, 2);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Tally::alive, 0);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
