// cc.GLNode on the headless renderer: its Lua draw handler runs inside
// each frame the node is drawn, in the renderer's order.
#include <gtest/gtest.h>

#include "bindings/gl/GLNode.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "bindings/ModuleRegistrars.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {
namespace {

class GLNodeTest : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        director->drawScene();
        setGlobal("scene", scene, "cc.Scene");
        // calls: one "name" entry per handler call, in call order.
        ASSERT_EQ(run("calls = {}\n"
                      "function drawn(name, node, handler)\n"
                      "  local n = cc.GLNode:create()\n"
                      "  n:registerScriptDrawHandler(function(matrix, flags)\n"
                      "    calls[#calls + 1] = name\n"
                      "    if handler then handler(matrix, flags) end\n"
                      "  end)\n"
                      "  return n\n"
                      "end"),
                  "");
    }

    void TearDown() override {
        CcBindingsFixture::TearDown();
        director->end();
        director->mainLoop();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director->drawScene();
            endFrame();
        }
    }

    std::string calls() { return eval("table.concat(calls, ' ')"); }

    Director* director = Director::getInstance();
};

TEST_F(GLNodeTest, TheHandlerGetsTheTransformAndFlagsEveryFrame) {
    ASSERT_EQ(run("seen = {}\n"
                  "local node = drawn('a', nil, function(m, flags)\n"
                  "  seen[#seen + 1] = {m = m, n = #m, flags = flags}\n"
                  "end)\n"
                  "node:setPosition(10, 20)\n"
                  "scene:addChild(node)"),
              "");
    frames(3);
    EXPECT_EQ(calls(), "a a a");
    expectValues({
        {"seen[1].n .. ' ' .. seen[3].n", "16 16"},
        // Storage order: the translation is elements 12 and 13, entries 13 and 14.
        {"seen[1].m[1] .. ' ' .. seen[1].m[13] .. ' ' .. seen[1].m[14] .. ' ' .. seen[1].m[16]", "1 10 20 1"},
        {"type(seen[2].flags)", "number"},
        {"seen[1].m ~= seen[2].m", "true"},  // a fresh table each call
    });
}

TEST_F(GLNodeTest, GlobalZOrderThenTreeOrderDecideWhenHandlersRun) {
    ASSERT_EQ(run("local front = drawn('front')\n"
                  "front:setGlobalZOrder(1)\n"
                  "scene:addChild(front)\n"
                  "local back = drawn('back')\n"
                  "back:setGlobalZOrder(-1)\n"
                  "scene:addChild(back)\n"
                  "local first = drawn('first')\n"
                  "scene:addChild(first)\n"
                  "first:addChild(drawn('child'))\n"
                  "scene:addChild(drawn('second'))\n"
                  "scene:addChild(cc.GLNode:create())"),  // no handler: its command does nothing
              "");
    frames(1);
    EXPECT_EQ(calls(), "back first child second front");
}

TEST_F(GLNodeTest, UnregisteringStopsTheCallsFromTheNextCommandOn) {
    ASSERT_EQ(run("node = drawn('a', nil, function() end)\n"
                  "scene:addChild(node)\n"
                  "scene:addChild(drawn('b', nil, function() if #calls == 2 then node:unregisterScriptDrawHandler() end end))"),
              "");
    frames(1);
    EXPECT_EQ(calls(), "a b");
    frames(2);
    EXPECT_EQ(calls(), "a b b b");
    // Registering again replaces nothing left over.
    ASSERT_EQ(run("node:registerScriptDrawHandler(function() calls[#calls + 1] = 'again' end)"), "");
    frames(1);
    EXPECT_EQ(calls(), "a b b b again b");
}

TEST_F(GLNodeTest, ANodeRemovedByAHandlerStaysUntilItsCommandHasRun) {
    // The first node takes the second and then itself out of the scene;
    // the scene held them alone. Both commands are queued already.
    ASSERT_EQ(run("second = drawn('second')\n"
                  "first = drawn('first', nil, function()\n"
                  "  second:removeFromParent()\n"
                  "  first:removeFromParent()\n"
                  "end)\n"
                  "scene:addChild(first)\n"
                  "scene:addChild(second)"),
              "");
    endFrame();  // the autorelease pool lets go: the scene alone holds them
    frames(1);
    EXPECT_EQ(calls(), "first second");
    frames(2);
    EXPECT_EQ(calls(), "first second");
    expectValues({{"tolua.isnull(first)", "true"}, {"tolua.isnull(second)", "true"}});
}

TEST_F(GLNodeTest, ARaisingHandlerIsReportedAndTheFrameGoesOn) {
    ASSERT_EQ(run("scene:addChild(drawn('raises', nil, function() error('drawn on purpose') end))\n"
                  "scene:addChild(drawn('next'))"),
              "");
    frames(2);
    EXPECT_EQ(calls(), "raises next raises next");
    EXPECT_TRUE(logs.contains("drawn on purpose"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(GLNodeTest, SetShaderProgramGivesTheNodeItsProgram) {
    ASSERT_EQ(run("node = cc.GLNode:create()"), "");
    GLNode* node = global<GLNode>("node");
    ASSERT_NE(node, nullptr);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    setGlobal("program", program, "cc.GLProgram");
    ASSERT_EQ(run("node:setShaderProgram(program)"), "");
    EXPECT_EQ(node->getGLProgram(), program);
    ASSERT_EQ(run("node:setShaderProgram(nil)"), "");
    EXPECT_EQ(node->getGLProgram(), nullptr);
}

TEST(GLNodeRegistrar, TheDrawHandlerFunctionsNeedTheClass) {
    lua_State* L = luaL_newstate();
    EXPECT_EQ(lua_duroz2dx_gl_GLNode_registerManual(L), 1);
    lua_pushstring(L, "cc.GLNode");
    lua_rawget(L, LUA_REGISTRYINDEX);
    EXPECT_TRUE(lua_isnil(L, -1));  // nothing made
    lua_pop(L, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_duroz2dx_gl_registerModule(L), 1);
    EXPECT_EQ(lua_duroz2dx_gl_GLNode_registerManual(L), 1);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pushstring(L, "cc.GLNode");
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_getfield(L, -1, "registerScriptDrawHandler");
    EXPECT_TRUE(lua_iscfunction(L, -1));
    lua_close(L);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
