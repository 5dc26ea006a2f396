#include <gtest/gtest.h>

#include <string>

#include "bindings/cc/ComponentLua.h"
#include "engine/2d/Node.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

// Scripts of every kind, found through the scratch folder as search path.
class ComponentLuaBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("mover.lua",
                  "local t = {kind = 'source', frames = 0, log = ''}\n"
                  "function t.update(self, dt) t.frames = t.frames + 1 t.dt = dt end\n"
                  "function t.onEnter(self) t.log = t.log .. 'enter;' end\n"
                  "function t.onExit(self) t.log = t.log .. 'exit;' end\n"
                  "function t.hit(self) return 'mover' end\n"
                  "return t\n");
        dir.write("guard.lua",
                  "local t = {kind = 'guard'}\n"
                  "function t.update(self, dt) t.ran = true end\n"
                  "function t.hit(self) return 'guard' end\n"
                  "return t\n");
        dir.write("still.lua", "return {kind = 'still'}\n");
        dir.write("number.lua", "return 42\n");
        dir.write("raises.lua", "error('broken on purpose')\n");
        dir.write("syntax.lua", "return {\n");
        dir.write("comp.lua", "return {kind = 'short name'}\n");
        // Only the compiled twin of "twin.lua" exists.
        lua_pushstring(L, dir.path().c_str());
        lua_setglobal(L, "dir");
        ASSERT_EQ(run("local f = io.open(dir .. 'twin.luac', 'wb') "
                      "f:write(string.dump(loadstring(\"return {kind = 'compiled'}\"))) f:close()"),
                  "");
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        CcBindingsFixture::TearDown();
    }

    TempDir dir;
};

TEST_F(ComponentLuaBindings, CreateRunsTheScriptAndKeepsItsTable) {
    ASSERT_EQ(run("c = cc.ComponentLua:create('mover.lua')"), "");
    expectValues({
        {"tolua.type(c)", "cc.ComponentLua"},
        {"c:getScriptObject().kind", "source"},
        {"c:getScriptObject() == c:getScriptObject()", "true"},
        {"select('#', c:getScriptObject())", "1"},
        {"c:hit()", "mover"},
        // The script's "update" took the bound function's place in the shared metatable.
        {"select('#', c:update(0.5))", "0"},
        {"c:getScriptObject().frames", "1"},
        {"c:getScriptObject().dt", "0.5"},
    });
    ASSERT_EQ(run("s = cc.ComponentLua:create('still.lua')"), "");
    EXPECT_EQ(eval("s.update == c.update"), "true") << "for every proxy of the class";
}

// create swaps a missing ".lua" for ".luac" and the other way round, and
// gives any other missing name a ".lua" in place of its last five
// characters; new takes the name as given.
TEST_F(ComponentLuaBindings, CreateAdjustsMissingNamesAndNewDoesNot) {
    dir.write("plain.lua", "return {kind = 'plain'}\n");
    logs.clear();
    expectValues({
        {"cc.ComponentLua:create('twin.lua'):getScriptObject().kind", "compiled"},
        {"cc.ComponentLua:create('plain.luac'):getScriptObject().kind", "plain"},
        {"cc.ComponentLua:create('comp1.txt'):getScriptObject().kind", "short name"},
        {"cc.ComponentLua:new('twin.lua'):getScriptObject()", "nil"},
    });
    EXPECT_TRUE(logs.contains("ComponentLua::loadAndExecuteScript: no script to run in 'twin.lua'"));
}

TEST_F(ComponentLuaBindings, ScriptsThatGiveNoTableLeaveTheComponentWithout) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"number.lua", "number.lua should return a table, or the script component can not work currectly"},
        {"raises.lua", "ComponentLua::loadAndExecuteScript: " },
        {"syntax.lua", "ComponentLua::loadAndExecuteScript: "},
        {"absent.lua", "ComponentLua::loadAndExecuteScript: no script to run in 'absent.luac'"},
    };
    for (const Case& c : cases) {
        logs.clear();
        const int top = lua_gettop(L);
        EXPECT_EQ(eval("cc.ComponentLua:create('" + std::string(c.script) + "'):getScriptObject()"), "nil");
        EXPECT_TRUE(logs.contains(c.line)) << c.script;
        EXPECT_EQ(lua_gettop(L), top);
    }
    logs.clear();
    run("cc.ComponentLua:create('raises.lua')");
    EXPECT_TRUE(logs.contains("broken on purpose"));
    logs.clear();
    run("cc.ComponentLua:create('syntax.lua')");
    EXPECT_TRUE(logs.contains("syntax.lua"));
}

// Indexes count up and are never reused; a component's entry goes with it.
TEST_F(ComponentLuaBindings, EveryStoredTableTakesTheNextIndex) {
    auto* first = ComponentLua::create("still.lua");
    auto* second = ComponentLua::create("still.lua");
    ASSERT_TRUE(first && second && first->isLoaded());
    const int base = std::stoi(first->getTableIndex());
    EXPECT_EQ(second->getTableIndex(), std::to_string(base + 1));
    EXPECT_EQ(eval("debug.getregistry().component['" + std::to_string(base + 1) + "'].kind"), "still");
    endFrame();
    EXPECT_EQ(eval("next(debug.getregistry().component)"), "nil") << "both entries went with their components";
    auto* third = ComponentLua::create("still.lua");
    EXPECT_EQ(third->getTableIndex(), std::to_string(base + 2));
}

// The fields are copied into the metatable every proxy shares: the later
// script's "hit" answers for both, while each update runs its own table's.
TEST_F(ComponentLuaBindings, TwoScriptsShareTheClassMetatable) {
    ASSERT_EQ(run("a = cc.ComponentLua:create('mover.lua'); b = cc.ComponentLua:create('guard.lua')"), "");
    global<ComponentLua>("a")->update(0.1f);
    global<ComponentLua>("b")->update(0.1f);
    expectValues({
        {"a:hit()", "guard"},
        {"b:hit()", "guard"},
        {"a:getScriptObject().frames", "1"},
        {"a:getScriptObject().ran", "nil"},
        {"b:getScriptObject().ran", "true"},
    });
}

TEST_F(ComponentLuaBindings, NewBeforeAnyCreateFindsTheRegistryTable) {
    EXPECT_EQ(eval("debug.getregistry().component"), "nil") << "a fresh state";
    expectValues({
        {"cc.ComponentLua:new('still.lua'):getScriptObject().kind", "still"},
        {"type(debug.getregistry().component)", "table"},
    });
}

// The owner node calls its component's script on enter, every frame and on exit.
TEST_F(ComponentLuaBindings, TheOwnerNodeDrivesTheScript) {
    Node* node = Node::create();
    setGlobal("node", node, "cc.Node");
    ASSERT_EQ(run("c = cc.ComponentLua:create('mover.lua'); assert(node:addComponent(c))"), "");
    node->onEnter();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const int top = lua_gettop(L);
    for (int frame = 0; frame < 300; ++frame) {
        scheduler->update(1.0f / 60);
    }
    EXPECT_EQ(lua_gettop(L), top) << "a steady Lua stack";
    node->onExit();
    expectValues({
        {"c:getScriptObject().frames", "300"},
        {"c:getScriptObject().log", "enter;exit;"},
    });
    scheduler->update(1.0f / 60);
    EXPECT_EQ(eval("c:getScriptObject().frames"), "300") << "a node that left the scene stops";
    ASSERT_EQ(run("node:removeAllComponents()"), "");
}

TEST_F(ComponentLuaBindings, ATableWithoutUpdateLeavesTheStackAsItWas) {
    auto* still = ComponentLua::create("still.lua");
    const int top = lua_gettop(L);
    for (int frame = 0; frame < 1000; ++frame) {
        still->update(1.0f / 60);
        still->onEnter();
        still->onExit();
    }
    EXPECT_EQ(lua_gettop(L), top);
}

// A component that outlives the script engine (the engine's end, a
// restart) neither calls into nor makes another Lua state.
TEST_F(ComponentLuaBindings, AComponentOutlivingItsStateLeavesLuaAlone) {
    auto* mover = ComponentLua::create("mover.lua");
    ASSERT_TRUE(mover && mover->isLoaded());
    mover->retain();
    ScriptEngineManager::getInstance()->removeScriptEngine();
    mover->update(0.1f);
    mover->onEnter();
    mover->release();
    endFrame();
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
}

TEST_F(ComponentLuaBindings, MisuseEndsInTheStandardMessages) {
    ASSERT_EQ(run("c = cc.ComponentLua:create('still.lua')"), "");
    expectRaised({
        {"c:getScriptObject(1)", "cc.ComponentLua:getScriptObject has wrong number of arguments: 1, was expecting 0 \n"},
        {"c:update({})", "invalid arguments in function 'lua_duroz2dx_ComponentLua_update'"},
        {"c:update()", "cc.ComponentLua:update has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.ComponentLua:new()", "cc.ComponentLua:ComponentLua has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.ComponentLua:new('abcd')", "invalid arguments in function 'lua_duroz2dx_ComponentLua_constructor'"},
        {"cc.ComponentLua:new({})", "invalid arguments in function 'lua_duroz2dx_ComponentLua_constructor'"},
        {"cc.ComponentLua:create()", "cc.ComponentLua:create has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.ComponentLua:create({})", "invalid arguments in function 'lua_duroz2dx_ComponentLua_create'"},
        {"cc.ComponentLua.update(1, 2)", "error in function 'lua_duroz2dx_ComponentLua_update'.\n     argument #1 is 'number'; 'cc.ComponentLua' expected.\n"},
        {"cc.ComponentLua.create(1, 'still.lua')", "error in function 'lua_duroz2dx_ComponentLua_create'.\n     argument #1 is 'number'; 'cc.ComponentLua' expected.\n"},
    });
    logs.clear();
    EXPECT_EQ(eval("cc.ComponentLua:create('a.lu')"), "nil");
    EXPECT_TRUE(logs.contains("ComponentLua::create: the script file name 'a.lu' needs more than four characters"));
    EXPECT_EQ(eval("cc.ComponentLua:create('')"), "nil");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
