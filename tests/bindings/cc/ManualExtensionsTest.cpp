#include <gtest/gtest.h>

#include <lua.hpp>

#include "bindings/ModuleRegistrars.h"
#include "bindings/cc/LuaEventListeners.h"
#include "bindings/cc/GeneratedBindings.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Director.h"
#include "engine/base/EventAcceleration.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/base/Console.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;
using ManualExtensions = CcBindingsFixture;

int handlerOf(Ref* object, HandlerType type) { return ScriptHandlerMgr::getInstance()->findHandler(object, type); }

// How many Lua functions the state keeps by handler id.
int storedFunctions(lua_State* L) {
    lua_pushstring(L, TOLUA_REFID_FUNCTION_MAPPING);
    lua_rawget(L, LUA_REGISTRYINDEX);
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        ++count;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return count;
}

TEST(ManualRegistrars, ANullStateRegistersNothing) { EXPECT_EQ(registerManualExtensions(nullptr), 0); }

TEST(ManualRegistrars, AClassNotRegisteredLeavesStateAsItWas) {
    lua_State* L = luaL_newstate();
    lua_pushinteger(L, 5);
    lua_duroz2dx_Node_registerManual(L);
    lua_duroz2dx_EventListenerMouse_registerManual(L);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pushstring(L, "cc.Node");
    lua_rawget(L, LUA_REGISTRYINDEX);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_close(L);
}

TEST_F(ManualExtensions, ClassTablesHoldTheHandWrittenFunctions) {
    expectValues({
        {"type(cc.Node.registerScriptHandler)", "function"},
        {"type(cc.Menu.create)", "function"},
        {"type(cc.Scene:create().registerScriptHandler)", "function"},
        {"type(cc.EventListenerMouse.clone) == 'function' and cc.EventListenerMouse.clone ~= cc.EventListener.clone",
         "true"},
    });
}

TEST_F(ManualExtensions, StringsOrEmpty) {
    lua_settop(L, 0);
    lua_pushnil(L);
    lua_pushnumber(L, 12);
    EXPECT_STREQ(toStringOrEmpty(L, 1, nullptr), "");
    EXPECT_STREQ(toStringOrEmpty(L, 2, nullptr), "12");
    EXPECT_STREQ(toStringOrEmpty(L, 3, nullptr), "");
    lua_settop(L, 0);
}

// Scripts match these texts to the byte: each form keeps its own ending.
TEST(ManualWrongCount, EachFormEndsItsTextAsScriptsKnowIt) {
    struct Case {
        WrongCount form;
        const char* text;
    };
    const Case cases[] = {
        {WrongCount::Method, "cc.X:f has wrong number of arguments: 3, was expecting 1 \n"},
        {WrongCount::Static, "cc.X:f has wrong number of arguments: 3, was expecting 1\n "},
        {WrongCount::Overloads, "cc.X:f has wrong number of arguments: 3, was expecting 1"},
        {WrongCount::Line, "cc.X:f has wrong number of arguments: 3, was expecting 1\n"},
        {WrongCount::WithoutHas, "cc.X:f wrong number of arguments: 3, was expecting 1\n"},
    };
    lua_State* L = luaL_newstate();
    for (const Case& c : cases) {
        lua_pushlightuserdata(L, const_cast<Case*>(&c));
        lua_pushcclosure(
            L,
            [](lua_State* S) {
                const auto* c = static_cast<const Case*>(lua_touserdata(S, lua_upvalueindex(1)));
                return raiseWrongCount(S, c->form, "cc.X:f", 3, 1);
            },
            1);
        ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
        EXPECT_STREQ(lua_tostring(L, -1), c.text);
        lua_pop(L, 1);
    }
    lua_close(L);
}

TEST_F(ManualExtensions, ANodesHandlerGoesWithTheNode) {
    auto* node = Node::create();
    node->retain();
    setGlobal("node", node, "cc.Node");
    ASSERT_EQ(run("node:registerScriptHandler(function() end)"), "");
    const int functions = storedFunctions(L);
    EXPECT_NE(handlerOf(node, HandlerType::NODE_LIFECYCLE), 0);
    node->release();
    endFrame();
    EXPECT_EQ(storedFunctions(L), functions - 1);
}

TEST_F(ManualExtensions, AScheduledFunctionGoesWithItsEntry) {
    const int functions = storedFunctions(L);
    ASSERT_EQ(run("entry = cc.Director:getInstance():getScheduler():scheduleScriptFunc(function() end, 0, false)"), "");
    EXPECT_EQ(storedFunctions(L), functions + 1);
    ASSERT_EQ(run("cc.Director:getInstance():getScheduler():unscheduleScriptEntry(entry)"), "");
    endFrame();
    EXPECT_EQ(storedFunctions(L), functions);
}

TEST_F(ManualExtensions, ACloneOfACallFuncKeepsItsOwnHandler) {
    ASSERT_EQ(run("calls = 0; original = cc.CallFunc:create(function() calls = calls + 1 end)"), "");
    auto* original = global<LuaCallFunc>("original");
    LuaCallFunc* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    copy->retain();
    endFrame();  // the original goes
    copy->execute();
    EXPECT_EQ(eval("calls"), "1");
    copy->release();
}

TEST_F(ManualExtensions, AnAccelerationListenerHearsTheReading) {
    ASSERT_EQ(run("got = nil; l = cc.EventListenerAcceleration:create(function(e, x, y, z, t) "
                  "got = table.concat({tolua.type(e), x, y, z, t}, ' ') end)"),
              "");
    auto* listener = global<EventListenerAcceleration>("l");
    Acceleration reading;
    reading.x = 0.25;
    reading.y = -1;
    reading.z = 2;
    reading.timestamp = 3.5;
    EventAcceleration event(reading);
    listener->onEvent(&event);
    EXPECT_EQ(eval("got"), "cc.EventAcceleration 0.25 -1 2 3.5");
}

TEST_F(ManualExtensions, AMouseCloneFilesItsHandlersInItsOwnOrder) {
    ASSERT_EQ(run("m = cc.EventListenerMouse:create()"), "");
    ASSERT_EQ(run("for t = 48, 51 do m:registerScriptHandler(function() end, t) end; c = m:clone()"), "");
    auto* source = global<EventListenerMouse>("m");
    auto* copy = global<EventListenerMouse>("c");
    const int press = handlerOf(copy, HandlerType::EVENT_MOUSE_PRESS);
    const int motion = handlerOf(copy, HandlerType::EVENT_MOUSE_MOTION);
    const int wheel = handlerOf(copy, HandlerType::EVENT_MOUSE_WHEEL);
    const int release = handlerOf(copy, HandlerType::EVENT_MOUSE_RELEASE);
    EXPECT_GT(press, handlerOf(source, HandlerType::EVENT_MOUSE_WHEEL));
    EXPECT_LT(press, motion);
    EXPECT_LT(motion, wheel);
    EXPECT_LT(wheel, release);
}

TEST_F(ManualExtensions, AHandlerOfAnotherKindIsNotKept) {
    ASSERT_EQ(run("t = cc.EventListenerTouchOneByOne:create()"), "");
    const int functions = storedFunctions(L);
    ASSERT_EQ(run("t:registerScriptHandler(function() end, 44)"), "");
    EXPECT_EQ(storedFunctions(L), functions);
    auto* listener = global<EventListenerTouchOneByOne>("t");
    EXPECT_EQ(handlerOf(listener, HandlerType::EVENT_TOUCHES_BEGIN), 0);
    EXPECT_FALSE(listener->onTouchBegan);
}

TEST_F(ManualExtensions, ReplacingAHandlerReleasesTheFirst) {
    ASSERT_EQ(run("t = cc.EventListenerTouchOneByOne:create(); t:registerScriptHandler(function() end, 40)"), "");
    const int functions = storedFunctions(L);
    ASSERT_EQ(run("t:registerScriptHandler(function() end, 40)"), "");
    EXPECT_EQ(storedFunctions(L), functions);
}

TEST_F(ManualExtensions, AToggleSelectsItsFirstItem) {
    ASSERT_EQ(run("a = cc.MenuItemFont:create('a'); t = cc.MenuItemToggle:create(a, cc.MenuItemFont:create('b'))"), "");
    auto* toggle = global<MenuItemToggle>("t");
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), global<MenuItem>("a"));
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

TEST_F(ManualExtensions, MenuItemImagesKeepTheirNames) {
    ASSERT_EQ(run("i = cc.MenuItemImage:create('n.png', 5)"), "");
    auto* item = global<MenuItemImage>("i");
    EXPECT_EQ(item->getNormalImageName(), "n.png");
    EXPECT_EQ(item->getSelectedImageName(), "5");
}

TEST_F(ManualExtensions, AMultiplexerTakesOnlyLayers) {
    ASSERT_EQ(run("l1, l2 = cc.Menu:create(), cc.Menu:create(); "
                  "x = cc.LayerMultiplex:create(l1, cc.Node:create(), 'x', l2)"),
              "");
    auto* multiplex = global<LayerMultiplex>("x");
    ASSERT_EQ(multiplex->getLayers().size(), 2);
    EXPECT_EQ(multiplex->getLayers().at(0), global<Layer>("l1"));
    EXPECT_EQ(multiplex->getLayers().at(1), global<Layer>("l2"));
    EXPECT_EQ(raised("cc.LayerMultiplex:create(l1, cc.MenuItemFont)"), "(nothing raised)");
    EXPECT_EQ(raised("cc.LayerMultiplex:create(l1, ScriptHandlerMgr:getInstance())"),
              "error in tolua_duroz2dx_LayerMultiplex_create \n");
}

TEST_F(ManualExtensions, AlignedItemsStandInRowsAboutTheMenusCentre) {
    ASSERT_EQ(run("items = {}; for k = 1, 3 do items[k] = cc.MenuItemLabel:create(cc.Scene:createWithSize({width = "
                  "10, height = 10})) end; "
                  "m = cc.Menu:create(items[1], items[2], items[3]); m:alignItemsInColumns(2, 1)"),
              "");
    expectValues({
        {"items[1]:getPositionY()", "7.5"},
        {"items[3]:getPositionY()", "-7.5"},
        {"items[1]:getPositionX() < items[2]:getPositionX()", "true"},
    });
}

// The replacements run after the generated registrars: each class's
// setBlendFunc takes two numbers, and a table still goes to the generated form.
TEST_F(ManualExtensions, ReplacementsTakeTheirGeneratedNamesPlace) {
    ASSERT_EQ(run("objects = {cc.Sprite:create(), cc.SpriteBatchNode:create('none.png') or cc.SpriteBatchNode:new(), "
                  "cc.LayerColor:create(), cc.DrawNode:create()}"),
              "");
    expectValues({
        {"(function() local out = {} for _, o in ipairs(objects) do o:setBlendFunc(0, 1) "
         "out[#out + 1] = tolua.type(o) .. '=' .. o:getBlendFunc().src .. o:getBlendFunc().dst end "
         "return table.concat(out, ' ') end)()",
         "cc.Sprite=01 cc.SpriteBatchNode=01 cc.LayerColor=01 cc.DrawNode=01"},
        {"objects[1]:setBlendFunc({src = 1, dst = 0}) == objects[1]", "true"},
        {"type(cc.FileUtils.getStringFromFile) == 'function' and type(cc.GLProgram.create)", "function"},
        {"type(cc.utils.findChildren) .. type(mat4_multiply) .. type(vec3_cross)", "functionfunctionfunction"},
    });
}

// One-shot functions are released after their one call.
TEST_F(ManualExtensions, AScreenshotsFunctionIsReleasedAfterItsCall) {
    const int functions = storedFunctions(L);
    ASSERT_EQ(run("calls = 0; cc.utils:captureScreen(function() calls = calls + 1 end, 'shot.png')"), "");
    EXPECT_EQ(storedFunctions(L), functions + 1);
    Director::getInstance()->drawScene();
    Director::getInstance()->drawScene();
    EXPECT_EQ(eval("calls"), "1");
    EXPECT_EQ(storedFunctions(L), functions);
}

// Sequenced handler types run out at 1,001 per console: a further command
// is refused with a line, and nothing is filed or added.
TEST_F(ManualExtensions, AConsoleTakesAtMostItsSequencedHandlers) {
    auto* console = new Console();
    setGlobal("console", console, "cc.Console");
    ASSERT_EQ(run("for i = 1, 1001 do console:addCommand({name = 'c' .. i}, function() end) end"), "");
    EXPECT_EQ(ScriptHandlerMgr::getInstance()->handlersOf(console).size(), 1001u);
    const int functions = storedFunctions(L);
    EXPECT_EQ(eval("console:addCommand({name = 'late'}, function() end) == console"), "true");
    EXPECT_EQ(storedFunctions(L), functions);
    EXPECT_EQ(ScriptHandlerMgr::getInstance()->handlersOf(console).size(), 1001u);
    EXPECT_EQ(console->getCommand("late"), nullptr);
    EXPECT_NE(console->getCommand("c1001"), nullptr);
    console->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
