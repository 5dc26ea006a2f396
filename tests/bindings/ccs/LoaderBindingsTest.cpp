#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/host/GLViewImpl.h"
#include "script/ScriptHandlerMgr.h"
#include "tests/bindings/ccs/StudioBindingsFixture.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {
namespace {

// A scratch folder of scene files the tests write.
class LoaderBindings : public StudioBindingsFixture {
protected:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(scratch.path() / name, std::ios::binary) << text;
    }
    std::string file(const std::string& name) { return (scratch.path() / name).string(); }

    ScratchDirectory scratch;
};

const char* kScene = R"({"node": {"name": "root", "tag": 1, "children": [
    {"class": "cc.Sprite", "name": "a", "tag": 2, "position": {"x": 3, "y": 4}, "opacity": 128,
     "children": [{"class": "cc.Layer", "name": "b", "tag": 3, "visible": false}]},
    {"class": "ccui.Widget", "name": "c", "color": {"r": 9, "g": 8, "b": 7}, "localZOrder": -2,
     "anchorPoint": {"x": 0, "y": 1}, "contentSize": {"width": 5, "height": 6}, "rotation": 45}]},
  "action": {"duration": 12, "timeSpeed": 0.5}})";

TEST_F(LoaderBindings, CreateNodeHandsEachNodeToTheFunctionAsItIsMade) {
    write("scene.json", kScene);
    ASSERT_EQ(run("seen = {} root = cc.CSLoader:createNode('scene.json', function(node)\n"
                  "  seen[#seen + 1] = tolua.type(node) .. ':' .. node:getName()\n"
                  "  assert(node:getParent() == nil or node:getParent():getName() ~= '')\n"
                  "end)"),
              "");
    expectValues({
        {"table.concat(seen, ' ')", "cc.Node:root cc.Sprite:a cc.Layer:b ccui.Widget:c"},
        {"tolua.type(root)", "cc.Node"},
        {"root:getChildByTag(2):getPositionX() .. ',' .. root:getChildByTag(2):getOpacity()", "3,128"},
        {"root:getChildByTag(2):getChildByTag(3):isVisible()", "false"},
        {"root:getChildByName('c'):getColor().g", "8"},
        {"root:getChildByName('c'):getLocalZOrder()", "-2"},
        {"root:getChildByName('c'):getContentSize().height", "6"},
        {"root:getChildByName('c'):getRotation()", "45"},
        {"tolua.type(cc.CSLoader:createNode('scene.json'))", "cc.Node"},
    });
    // The function is tied to the root and goes with it.
    auto* root = global<Node>("root");
    int handler = ScriptHandlerMgr::getInstance()->findHandler(root, static_cast<ScriptHandlerMgr::HandlerType>(10000));
    ASSERT_NE(handler, 0);
    ASSERT_EQ(run("root = nil"), "");
    endFrame();
    lua_getfield(L, LUA_REGISTRYINDEX, "toluafix_refid_function_mapping");
    lua_rawgeti(L, -1, handler);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 2);
}

TEST_F(LoaderBindings, EveryRootGetsItsOwnFirstSequencedHandler) {
    write("one.json", R"({"node": {}})");
    write("two.json", R"({"node": {"class": "cc.Layer"}})");
    ASSERT_EQ(run("one = cc.CSLoader:createNode('one.json', print) two = cc.CSLoader:createNode('two.json', print)"), "");
    auto type = static_cast<ScriptHandlerMgr::HandlerType>(10000);
    EXPECT_NE(ScriptHandlerMgr::getInstance()->findHandler(global<Node>("one"), type), 0);
    EXPECT_NE(ScriptHandlerMgr::getInstance()->findHandler(global<Node>("two"), type), 0);
}

TEST_F(LoaderBindings, FailuresGiveNilAndALineNamingTheFileAndKey) {
    std::string deep = R"({"node": )";
    for (int i = 0; i < 65; ++i) {
        deep += R"({"children": [)";
    }
    deep += "{}";
    for (int i = 0; i < 65; ++i) {
        deep += "]}";
    }
    deep += "}";
    write("deep.json", deep);
    write("kind.json", R"({"node": {"children": [{"name": "x"}, {"position": {"x": "far"}}]}})");
    write("frame.json", R"({"node": {}, "action": {"timelines": [{"frames": [{"kind": "Spin"}]}]}})");
    write("broken.json", R"({"node": )");
    write("nonode.json", R"({"action": {}})");
    write("unknown.json", R"({"node": {"class": "cc.Teapot", "name": "t"}})");
    write("scene.csb", "binary");
    const struct {
        const char* call;
        const char* line;
    } cases[] = {
        {"cc.CSLoader:createNode('deep.json')", "nests nodes deeper than 64"},
        {"cc.CSLoader:createNode('kind.json')", "kind.json: key \"node.children[1].position.x\" is not a number"},
        {"cc.CSLoader:createTimeline('frame.json')",
         "frame.json: key \"action.timelines[0].frames[0].kind\" names no frame kind"},
        {"cc.CSLoader:createNode('broken.json')", "broken.json: not JSON"},
        {"cc.CSLoader:createNode('nonode.json')", "nonode.json: key \"node\" is missing"},
        {"cc.CSLoader:createNode('missing.json')", "missing.json: no such file"},
        {"cc.CSLoader:createNode('scene.csb')", "scene.csb: the editor's binary export is not read"},
        {"cc.CSLoader:createTimeline('scene.csb')", "scene.csb: the editor's binary export is not read"},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(eval(c.call), "nil") << c.call;
        EXPECT_TRUE(logs.contains(c.line)) << c.call;
    }
    // A function given with a file that loads nothing is released at once.
    ASSERT_EQ(run("called = false r = cc.CSLoader:createNode('missing.json', function() called = true end)"), "");
    expectValues({{"r", "nil"}, {"called", "false"}});
    // A class the loader does not make: a line and a cc.Node.
    logs.clear();
    expectValues({{"cc.CSLoader:createNode('unknown.json'):getName()", "t"}});
    EXPECT_TRUE(logs.contains("class \"cc.Teapot\""));
}

TEST_F(LoaderBindings, MoreThanAMillionNodesGiveNil) {
    std::string many = R"({"node": {"children": [{})";
    for (int i = 0; i < (1 << 20); ++i) {
        many += ",{}";
    }
    many += "]}}";
    write("many.json", many);
    EXPECT_EQ(eval("cc.CSLoader:createNode('many.json')"), "nil");
    EXPECT_TRUE(logs.contains("makes more than 1048576 nodes and frames"));
}

TEST_F(LoaderBindings, TheLoadersEdgeCases) {
    write("scene.json", kScene);
    expectValues({
        {"select('#', cc.CSLoader:createTimeline({}))", "0"},
        {"cc.CSLoader:createTimeline('scene.json'):getDuration()", "12"},
        {"cc.CSLoader:createTimeline('scene.json'):getTimeSpeed()", "0.5"},
        {"rawequal(cc.CSLoader:getInstance(), cc.CSLoader:getInstance())", "true"},
        {"rawequal(cc.CSLoader:new(), cc.CSLoader:getInstance())", "false"},
        {"tolua.type(cc.CSLoader:new():createNodeFromJson('scene.json'))", "cc.Node"},
        {"cc.CSLoader:getInstance():loadNodeWithContent('{\"node\": {\"name\": \"n\"}}'):getName()", "n"},
        {"cc.CSLoader:getInstance():bindCallback('a', 'b', nil, nil)", "false"},
        {"cc.CSLoader:getInstance():setJsonPath('p/'):getJsonPath()", "p/"},
        {"cc.CSLoader:getInstance():setRecordJsonPath(false):isRecordJsonPath()", "false"},
    });
    ASSERT_EQ(run("called = false n = cc.CSLoader:createNodeWithVisibleSize('scene.json', function() called = true end)"),
              "");
    expectValues({{"tolua.type(n)", "cc.Node"}, {"called", "false"}});
    expectRaised({
        {"cc.CSLoader:createTimeline()", "cc.CSLoader:createTimeline has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.CSLoader:createNode('scene.json', 5)", "error in function 'lua_duroz2dx_csloader_CSLoader_createNode'.\n"
                                                    "     argument #3 is 'number'; '[not function]' expected.\n"},
        {"cc.CSLoader:createNode({}, print)", "cc.CSLoader:createNode has wrong number of arguments: 2, was expecting 1"},
        {"cc.CSLoader:createNode({})", "cc.CSLoader:createNode has wrong number of arguments: 1, was expecting 1"},
        {"cc.CSLoader:createNode()", "cc.CSLoader:createNode has wrong number of arguments: 0, was expecting 1"},
        {"cc.CSLoader:new(1)", "cc.CSLoader:CSLoader has wrong number of arguments: 1, was expecting 0 \n"},
    });
    // The singleton's end leaves its proxies pointing at nothing.
    ASSERT_EQ(run("old = cc.CSLoader:getInstance() cc.CSLoader:destroyInstance()"), "");
    expectRaised({{"old:getJsonPath()", "invalid 'cobj' in function 'lua_duroz2dx_csloader_CSLoader_getJsonPath'"}});
    expectValues({{"cc.CSLoader:getInstance():getJsonPath()", ""}});
}

// A widget's callback binds by name to a function its holder keeps (a
// field set from Lua), as a touch, click or event listener; a touch on the
// widget then calls it.
class WidgetCallbacks : public LoaderBindings {
protected:
    void SetUp() override {
        LoaderBindings::SetUp();
        view = GLViewImpl::createHeadless("test", Size(960, 640));
        Director::getInstance()->setOpenGLView(view);
    }
    void TearDown() override {
        LoaderBindings::TearDown();
        Director::destroyInstance();
    }
    // A tap at GL point (x, y): began and ended there.
    void tap(float x, float y) {
        intptr_t ids[] = {0};
        float xs[] = {x};
        float ys[] = {640 - y};
        view->handleTouchesBegin(1, ids, xs, ys);
        view->handleTouchesEnd(1, ids, xs, ys);
    }
    void enter(const std::string& setup) {
        ASSERT_EQ(run("scene = cc.Scene:create()\n" + setup +
                      "\ncc.Director:getInstance():runWithScene(scene)"),
                  "");
        Director::getInstance()->stepFrame(0.0f);
    }
    GLViewImpl* view = nullptr;
};

TEST_F(WidgetCallbacks, BindCallbackBindsAFunctionTheHolderKeeps) {
    enter("holder = cc.Node:create() scene:addChild(holder)\n"
          "calls = {}\n"
          "holder.onTap = function(sender, ...) calls[#calls + 1] = 'tap ' .. sender:getName() .. select('#', ...) end\n"
          "holder.onTouch = function(sender, kind) calls[#calls + 1] = 'touch ' .. kind end\n"
          "w = ccui.Widget:create() w:setName('w') w:setContentSize({width = 20, height = 20})\n"
          "w:setPosition(100, 100) holder:addChild(w)\n"
          "loader = cc.CSLoader:getInstance()");
    expectValues({
        {"loader:bindCallback('onTap', 'Click', w, holder)", "true"},
        {"loader:bindCallback('onTouch', 'Touch', w, holder)", "true"},
        {"loader:bindCallback('onEvent', 'Event', w, holder)", "false"},  // the holder keeps none
        {"loader:bindCallback('onTap', 'Hover', w, holder)", "false"},
        {"loader:bindCallback('onTap', 'Click', w, cc.Node:create())", "false"},
    });
    tap(110, 110);
    tap(300, 300);  // outside the widget
    EXPECT_EQ(eval("table.concat(calls, ',')"), "touch 0,touch 2,tap w0");
}

// The scene form names a widget's callback; the loader binds it to the
// nearest node above that keeps one of the name: here the node a custom
// reader made, whose script gave it the function.
TEST_F(WidgetCallbacks, TheLoaderBindsTheCallbacksAWidgetsFileNames) {
    write("ui.json", R"({"widget": {"class": "Holder", "children": [
        {"class": "Widget", "name": "ok", "callbackName": "onOk", "callbackType": "Click",
         "contentSize": {"width": 50, "height": 50}},
        {"class": "Widget", "name": "lost", "callbackName": "onNothing", "callbackType": "Click"}]}})");
    enter("clicks = 0\n"
          "ccs.CustomGUIReader:create('Holder', function()\n"
          "  local h = ccui.Widget:create() h.onOk = function() clicks = clicks + 1 end return h end,\n"
          "  function() end)\n"
          "root = ccs.GUIReader:getInstance():widgetFromJsonFile('" + file("ui.json") + "')\n"
          "scene:addChild(root)");
    ASSERT_EQ(eval("tolua.type(root)"), "ccui.Widget");
    tap(10, 10);
    EXPECT_EQ(eval("clicks"), "1");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
