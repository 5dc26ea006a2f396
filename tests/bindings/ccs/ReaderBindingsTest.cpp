#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/2d/Director.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "tests/bindings/ccs/StudioBindingsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {
namespace {

class ReaderBindings : public StudioBindingsFixture {
protected:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(scratch.path() / name, std::ios::binary) << text;
    }

    ScratchDirectory scratch;
};

TEST_F(ReaderBindings, ACustomReaderMakesItsWidgetsAndReceivesTheirOptions) {
    write("ui.json", R"({"widget": {"class": "Widget", "name": "panel", "children": [
        {"class": "Badge", "name": "b1", "options": {"text": "hi", "n": [1, 2]}},
        {"class": "Badge", "name": "b2"},
        {"class": "Bogus", "name": "gone", "children": [{"class": "Widget", "name": "under"}]}]}})");
    ASSERT_EQ(run("made, props = 0, {}\n"
                  "reader = ccs.CustomGUIReader:create('Badge', function() made = made + 1 return ccui.Widget:create() end,\n"
                  "  function(cls, widget, json) props[#props + 1] = cls .. ' ' .. tolua.type(widget) .. ' ' .. json end)\n"
                  "bogus = ccs.CustomGUIReader:create('Bogus', function() return 5 end, function() end)\n"
                  "panel = ccs.GUIReader:getInstance():widgetFromJsonFile('ui.json')"),
              "");
    expectValues({
        {"tolua.type(reader)", "ccs.CustomGUIReader"},
        {"made", "2"},
        {"props[1]", "Badge ccui.Widget {\"text\":\"hi\",\"n\":[1,2]}"},
        {"props[2]", "Badge ccui.Widget {}"},
        {"#props", "2"},
        {"tolua.type(panel)", "ccui.Widget"},
        {"panel:getChildrenCount()", "2"},
        {"panel:getChildByName('b1'):getName()", "b1"},
        {"panel:getChildByName('gone')", "nil"},
    });
    EXPECT_TRUE(logs.contains("class \"Bogus\" made no widget"));
    expectRaised({
        {"ccs.CustomGUIReader:create('X', print)", "ccs.CustomGUIReader:create has wrong number of arguments: 2, was expecting 3"},
        {"ccs.CustomGUIReader:create('X', print, 1)", "error in function 'lua_duroz2dx_CustomGUIReader_create'.\n"
                                                      "     argument #4 is 'number'; '[not function]' expected.\n"},
        {"ccs.CustomGUIReader:create({}, print, print)",
         "ccs.CustomGUIReader:create has wrong number of arguments: 3, was expecting 3"},
    });
}

TEST_F(ReaderBindings, TheGUIReadersFunctions) {
    write("bad.json", R"({"widget": {"class": "Widget", "options": 3}})");
    expectValues({
        {"rawequal(ccs.GUIReader:getInstance(), ccs.GUIReader:getInstance())", "true"},
        {"ccs.GUIReader:getInstance():setFilePath('x/'):getFilePath()", "x/"},
        {"ccs.GUIReader:getInstance():getVersionInteger('1.2.3.4')", "1234"},
        {"ccs.GUIReader:getInstance():widgetFromBinaryFile('a.csb')", "nil"},
        {"ccs.GUIReader:getInstance():widgetFromJsonFile('missing.json')", "nil"},
        {"rawequal(ccs.GUIReader:destroyInstance(), ccs.GUIReader)", "true"},
    });
    // "options" of a class without a parse callback are not read.
    expectValues({{"tolua.type(ccs.GUIReader:getInstance():widgetFromJsonFile('bad.json'))", "ccui.Widget"}});
}

TEST_F(ReaderBindings, TheSceneReaderKeepsItsLastTree) {
    write("scene.json", R"({"node": {"tag": 1, "children": [{"tag": 7, "name": "seven"}]}})");
    ASSERT_EQ(run("reader = ccs.SceneReader:getInstance() called = false\n"
                  "root = reader:createNodeWithSceneFile('scene.json')"),
              "");
    expectValues({
        {"rawequal(reader, ccs.SceneReader:getInstance())", "true"},
        {"reader.retain", "nil"},
        {"reader:getNodeByTag(7):getName()", "seven"},
        {"reader:getNodeByTag(9)", "nil"},
        {"reader:getAttachComponentType()", "0"},
        {"tolua.type(reader:createNodeWithSceneFile('scene.json', 1))", "cc.Node"},
        {"reader:getAttachComponentType()", "1"},
        {"ccs.SceneReader:sceneReaderVersion()", "1.0.0.0"},
        {"rawequal(reader:setTarget(function() called = true end), reader)", "true"},
        {"called", "false"},
    });
    expectRaised({{"reader:setTarget()", "ccs.SceneReader:setTarget has wrong number of arguments: 0, was expecting 1 \n"}});
    ASSERT_EQ(run("ccs.SceneReader:destroyInstance()"), "");
    expectRaised({{"reader:getNodeByTag(7)", "invalid 'cobj' in function 'lua_duroz2dx_studio_SceneReader_getNodeByTag'"}});
}

// A scene's nodes carry the components their descriptions list, found by
// name from Lua; with the render-node attach type they go to the node that
// the node's render component carries.
TEST_F(ReaderBindings, TheSceneReaderAttachesTheComponentsItsNodesList) {
    write("hero.json", R"({"node": {"name": "hero", "components": [
        {"class": "ccs.ComAttribute", "name": "stats", "int": {"hp": 5}, "float": {"speed": 1.5},
         "bool": {"boss": true}, "string": {"title": "king"}},
        {"class": "ccs.ComExtensionData", "name": "extra", "customProperty": "p=1", "actionTag": 9},
        {"class": "ccs.ComRender", "name": "look", "node": {"name": "body", "tag": 3}},
        {"class": "ccs.ComController", "name": "brain"}]}})");
    ASSERT_EQ(run("reader = ccs.SceneReader:getInstance()\n"
                  "hero = reader:createNodeWithSceneFile('hero.json')"),
              "");
    expectValues({
        {"hero:getComponent('stats'):getInt('hp')", "5"},
        {"hero:getComponent('stats'):getFloat('speed')", "1.5"},
        {"tostring(hero:getComponent('stats'):getBool('boss'))", "true"},
        {"hero:getComponent('stats'):getString('title')", "king"},
        {"hero:getComponent('extra'):getCustomProperty() .. hero:getComponent('extra'):getActionTag()", "p=19"},
        {"tolua.type(hero:getComponent('brain'))", "ccs.ComController"},
        {"hero:getChildByName('body'):getTag()", "3"},  // the render component draws its node as a child
    });
    ASSERT_EQ(run("hero = reader:createNodeWithSceneFile('hero.json', 1)\nbody = hero:getChildByName('body')"), "");
    expectValues({
        {"tolua.type(hero:getComponent('look'))", "ccs.ComRender"},
        {"hero:getComponent('stats')", "nil"},
        {"body:getComponent('stats'):getInt('hp')", "5"},
    });
}

TEST_F(ReaderBindings, AComponentThatDoesNotReadGivesNoScene) {
    const struct {
        const char* components;
        const char* line;
    } cases[] = {
        {R"([{"class": "ccs.ComNothing"}])", "names no component class"},
        {R"([{"class": "ccs.ComAttribute", "int": {"hp": "many"}}])", "int.hp"},
        {R"([7])", "is no component object"},
        {R"({"class": "ccs.ComAttribute"})", "components"},
    };
    for (const auto& c : cases) {
        write("bad.json", std::string(R"({"node": {"children": [{"components": )") + c.components + "}]}}");
        LogCapture log;
        EXPECT_EQ(eval("tostring(ccs.SceneReader:getInstance():createNodeWithSceneFile('bad.json'))"), "nil")
            << c.components;
        EXPECT_TRUE(log.contains(c.line)) << c.components;
    }
}

TEST_F(ReaderBindings, ComponentsKeepWhatTheyAreGiven) {
    write("attr.json", R"({"hp": 5, "speed": 1.5, "name": "hero", "boss": true})");
    write("bad.json", R"({"hp": 5, "list": [1]})");
    ASSERT_EQ(run("attr = ccs.ComAttribute:create()"), "");
    expectValues({
        {"attr:getInt('hp')", "0"},
        {"attr:getInt('hp', 5)", "5"},
        {"attr:parse('attr.json')", "true"},
        {"attr:getInt('hp') .. attr:getFloat('speed') .. attr:getString('name') .. tostring(attr:getBool('boss'))",
         "51.5herotrue"},
        {"attr:parse('bad.json')", "false"},
        {"attr:setString('k', 'v'):getString('k')", "v"},
        {"attr:setBool('b', true):getBool('b')", "true"},
        {"tolua.type(ccs.ComAttribute:createInstance())", "ccs.ComAttribute"},
        {"tolua.type(ccs.ComAudio:createInstance())", "ccs.ComAudio"},
        {"tolua.type(ccs.ComController:new())", "ccs.ComController"},
        {"tolua.type(ccs.ComRender:create(nil, 'name'))", "ccs.ComRender"},
        {"ccs.ComExtensionData:create():setActionTag(4):getActionTag()", "4"},
        {"ccs.ComExtensionData:create():setCustomProperty('p'):getCustomProperty()", "p"},
        {"ccs.ComAudio:create():setFile('a.wav'):getFile()", "a.wav"},
        {"ccs.ComAudio:create()['end']", "nil"},
    });
    EXPECT_TRUE(logs.contains("bad.json: key \"list\" is not a number, a string or a boolean"));
    expectValues({{"attr:getInt('hp')", "5"}});
    expectRaised({
        {"attr:getFloat('speed', 'fast')", "invalid arguments in function 'lua_duroz2dx_studio_ComAttribute_getFloat'"},
        {"attr:getFloat()", "ccs.ComAttribute:getFloat has wrong number of arguments: 0, was expecting 1 \n"},
        {"ccs.ComAudio:create():playEffect('a.wav', 'yes')",
         "ccs.ComAudio:playEffect has wrong number of arguments: 2, was expecting 0 \n"},
        {"ccs.ComAudio:create():stopBackgroundMusic('x')",
         "ccs.ComAudio:stopBackgroundMusic has wrong number of arguments: 1, was expecting 1 \n"},
        {"ccs.ComRender:create(1)", "ccs.ComRender:create has wrong number of arguments: 1, was expecting 0"},
    });
    // A component added to a node comes back as its own class.
    ASSERT_EQ(run("node = cc.Node:create() node:addComponent(ccs.ComExtensionData:create())"), "");
    expectValues({{"tolua.type(node:getComponent('ComExtensionData'))", "ccs.ComExtensionData"}});
}

TEST_F(ReaderBindings, ComAudioPlaysThroughTheAudioEngine) {
    DurozDenshion::SimpleAudioEngine::clearRecordedCalls();
    ASSERT_EQ(run("audio = ccs.ComAudio:create():setFile('missing.wav'):setLoop(true)\n"
                  "audio:playBackgroundMusic() audio:pauseBackgroundMusic() audio:playEffect('missing.wav')\n"
                  "audio:endToLua()"),
              "");
    const auto& calls = DurozDenshion::SimpleAudioEngine::recordedCalls();
    auto has = [&calls](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("playBackgroundMusic"));
    EXPECT_TRUE(has("pauseBackgroundMusic"));
    EXPECT_TRUE(has("playEffect missing.wav"));
    EXPECT_TRUE(has("end"));
    expectValues({{"audio:isLoop()", "true"}});
}

TEST_F(ReaderBindings, ActionFramesGiveTheirActions) {
    ASSERT_EQ(run("move = ccs.ActionMoveFrame:new()\n"
                  "move:setPosition({x = 10, y = 20})\n"
                  "node = cc.Node:create()\n"
                  "action = move:getAction(1)\n"
                  "action:startWithTarget(node) action:update(1)"),
              "");
    expectValues({
        {"tolua.type(action)", "cc.MoveTo"},
        {"node:getPositionX() .. ',' .. node:getPositionY()", "10,20"},
        {"tolua.type(ccs.ActionScaleFrame:new():getAction(1))", "cc.ScaleTo"},
        {"tolua.type(ccs.ActionRotationFrame:new():getAction(1))", "cc.RotateTo"},
        {"tolua.type(ccs.ActionRotationFrame:new():getAction(1, ccs.ActionFrame:new()))", "cc.RotateTo"},
        {"tolua.type(ccs.ActionFadeFrame:new():getAction(1))", "cc.FadeTo"},
        {"tolua.type(ccs.ActionTintFrame:new():getAction(1))", "cc.TintTo"},
        {"ccs.ActionFrame:new():getAction(0.5)", "nil"},
        {"ccs.ActionFrame:new():getAction(0.5, ccs.ActionFrame:new())", "nil"},
        {"move:getFrameType() .. ',' .. move:setEasingType(2):getEasingType()", "0,2"},
        {"ccs.ActionFadeFrame:new():getFrameIndex()", "0"},
        // Easing types name the tween curves: each gives its ease around the action.
        {"tolua.type(ccs.ActionFadeFrame:new():setEasingType(1):getAction(1))", "cc.EaseSineIn"},
        {"tolua.type(ccs.ActionFadeFrame:new():setEasingType(24):getAction(1))", "cc.EaseElasticInOut"},
        {"tolua.type(ccs.ActionFadeFrame:new():setEasingType(-1):getAction(1))", "cc.EaseBezierAction"},
        {"tolua.type(ccs.ActionFadeFrame:new():setEasingType(99):getAction(1))", "cc.FadeTo"},
    });
    expectRaised({
        {"ccs.ActionFrame:new():getFrameType(1)", "ccs.ActionFrame:getFrameType has wrong number of arguments: 1, was expecting 0 \n"},
        {"ccs.ActionFrame:new():getAction(0.5, 's')",
         "ccs.ActionFrame:getAction has wrong number of arguments: 2, was expecting 1 \n"},
        {"ccs.ActionFrame:new():getAction(0.5, 1, 2)",
         "ccs.ActionFrame:getAction has wrong number of arguments: 3, was expecting 1 \n"},
        {"move:getAction(0.5, ccs.ActionFrame:new())",
         "ccs.ActionMoveFrame:getAction has wrong number of arguments: 2, was expecting 1 \n"},
        {"ccs.ActionFrame:new(1)", "ccs.ActionFrame:ActionFrame has wrong number of arguments: 1, was expecting 0 \n"},
        {"ccs.ActionManagerEx.getInstance()", "error in function 'lua_duroz2dx_studio_ActionManagerEx_getInstance'.\n"
                                              "     argument #1 is '[no object]'; 'ccs.ActionManagerEx' expected.\n"},
    });
}

// A GUI file's action list fills the manager: played by name, an action
// moves, turns, scales, fades and tints the widgets whose action tags its
// nodes name, over its frames (unit time 0.1 s: frame 10 is at 1 s).
const char* const kActedGUI = R"({"widget": {"class": "Widget", "children": [
    {"class": "Widget", "name": "hero", "actionTag": 7, "position": {"x": 0, "y": 0}},
    {"class": "Widget", "name": "flag", "actionTag": 8}]},
  "actions": [{"name": "walk", "unitTime": 0.1, "nodes": [
    {"actionTag": 7, "frames": [
      {"kind": "ActionMoveFrame", "frameIndex": 0, "position": {"x": 0, "y": 0}},
      {"kind": "ActionMoveFrame", "frameIndex": 10, "position": {"x": 100, "y": 50}},
      {"kind": "ActionRotationFrame", "frameIndex": 10, "rotation": 90},
      {"kind": "ActionScaleFrame", "frameIndex": 10, "scaleX": 2, "scaleY": 3}]},
    {"actionTag": 8, "frames": [
      {"kind": "ActionFadeFrame", "frameIndex": 0, "opacity": 255},
      {"kind": "ActionFadeFrame", "frameIndex": 10, "opacity": 55},
      {"kind": "ActionTintFrame", "frameIndex": 10, "color": {"r": 255, "g": 0, "b": 0}}]}]},
    {"name": "jump", "loop": true, "nodes": [{"actionTag": 7, "frames": [
      {"kind": "ActionMoveFrame", "frameIndex": 5, "position": {"x": 0, "y": 40}}]}]}]})";

TEST_F(ReaderBindings, AGUIFilesActionsPlayOnItsWidgetsByName) {
    write("ui.json", kActedGUI);
    ASSERT_EQ(run("root = ccs.GUIReader:getInstance():widgetFromJsonFile('ui.json')\n"
                  "hero = root:getChildByName('hero') flag = root:getChildByName('flag')\n"
                  "local scene = cc.Scene:create() scene:addChild(root)\n"
                  "cc.Director:getInstance():runWithScene(scene)\n"
                  "manager = ccs.ActionManagerEx:getInstance()\n"
                  "done = 0\n"
                  "walk = manager:playActionByName('ui.json', 'walk', cc.CallFunc:create(function() done = done + 1 end))"),
              "");
    ASSERT_EQ(eval("tolua.type(walk) .. ' ' .. walk:getName() .. ' ' .. walk:getTotalTime()"), "ccs.ActionObject walk 1");
    ASSERT_EQ(eval("rawequal(manager:getActionByName('ui.json', 'walk'), walk)"), "true");
    Director* director = Director::getInstance();
    director->stepFrame(0.0f);  // the scene enters
    for (int i = 0; i < 5; ++i) {
        director->stepFrame(0.1f);
    }
    expectValues({
        {"math.floor(hero:getPositionX() + 0.5) .. ',' .. math.floor(hero:getPositionY() + 0.5)", "50,25"},
        {"hero:getRotation()", "0"},  // a kind's first frame comes at its index
        {"hero:getScaleX() .. ',' .. hero:getScaleY()", "1,1"},
        {"math.abs(flag:getOpacity() - 155) <= 1", "true"},
        {"done", "0"},
    });
    for (int i = 0; i < 6; ++i) {
        director->stepFrame(0.1f);
    }
    expectValues({
        {"hero:getPositionX() .. ',' .. hero:getPositionY()", "100,50"},
        {"hero:getRotation() .. ' ' .. hero:getScaleX() .. ',' .. hero:getScaleY()", "90 2,3"},
        {"flag:getOpacity() .. ' ' .. flag:getColor().g", "55 0"},
        {"done .. ' ' .. tostring(walk:isPlaying())", "1 false"},
    });
    // Going to a time puts the widgets where the frames have them then;
    // stopping by name leaves them there.
    ASSERT_EQ(run("walk:updateToFrameByTime(0.2)"), "");
    expectValues({
        {"math.floor(hero:getPositionX() + 0.5)", "20"},
        {"rawequal(manager:stopActionByName('ui.json', 'walk'), walk)", "true"},
        {"manager:getActionByName('ui.json', 'run')", "nil"},
        {"manager:getActionByName('ui.json', 'jump'):getLoop()", "true"},
    });
    ASSERT_EQ(run("ccs.ActionManagerEx:destroyInstance()"), "");
}

TEST_F(ReaderBindings, ABadActionListGivesNoWidget) {
    const struct {
        const char* actions;
        const char* line;
    } cases[] = {
        {R"([{"name": "a", "nodes": [{"actionTag": 1, "frames": [{"kind": "ActionJumpFrame"}]}]}])",
         "names no action frame class"},
        {R"([{"name": "a", "unitTime": 0}])", "unitTime"},
        {R"([{"name": "a", "nodes": [{"actionTag": 1, "frames": [{"kind": "ActionFadeFrame", "opacity": "x"}]}]}])",
         "opacity"},
        {R"({"name": "a"})", "actions"},
    };
    for (const auto& c : cases) {
        write("bad.json", std::string(R"({"widget": {"class": "Widget"}, "actions": )") + c.actions + "}");
        LogCapture log;
        EXPECT_EQ(eval("tostring(ccs.GUIReader:getInstance():widgetFromJsonFile('bad.json'))"), "nil") << c.actions;
        EXPECT_TRUE(log.contains(c.line)) << c.actions;
        EXPECT_EQ(eval("tostring(ccs.ActionManagerEx:getInstance():getActionByName('bad.json', 'a'))"), "nil");
    }
}

TEST_F(ReaderBindings, ActionObjectsAndTheirManager) {
    ASSERT_EQ(run("object = ccs.ActionObject:new() manager = ccs.ActionManagerEx:getInstance()"), "");
    expectValues({
        {"rawequal(object:play(), object)", "true"},
        {"object:isPlaying()", "true"},
        {"rawequal(object:play(cc.CallFunc:new()), object)", "true"},
        {"object:setName('walk'):getName()", "walk"},
        {"object:setLoop(true):getLoop()", "true"},
        {"object:setUnitTime(0.5):getUnitTime()", "0.5"},
        {"rawequal(object:addActionNode(nil), object)", "true"},
        {"manager:playActionByName('ui.json', 'walk')", "nil"},
        {"rawequal(manager:releaseActions(), manager)", "true"},
        {"manager:getStudioVersionNumber()", "0"},
    });
    expectRaised({
        {"object:play(1, 2)", "ccs.ActionObject:play has wrong number of arguments: 2, was expecting 0 \n"},
        {"object:addActionNode(cc.Node:create())",
         "invalid arguments in function 'lua_duroz2dx_studio_ActionObject_addActionNode'"},
        {"manager:playActionByName('ui.json', 'walk', 3)",
         "ccs.ActionManagerEx:playActionByName has wrong number of arguments: 3, was expecting 2 \n"},
        {"ccs.ActionManagerEx:getInstance(1)",
         "ccs.ActionManagerEx:getInstance has wrong number of arguments: 1, was expecting 0\n "},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
