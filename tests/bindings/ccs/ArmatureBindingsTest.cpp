#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/base/AsyncTaskPool.h"
#include "engine/2d/Director.h"
#include "engine/studio/ArmatureDataManager.h"
#include "tests/bindings/ccs/StudioBindingsFixture.h"
#include "tests/support/ArmatureFixtures.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace test {
namespace {

// The hero armature of the fixture file, loaded from Lua as `hero`, its
// animation `anim`.
class ArmatureBindings : public StudioBindingsFixture {
protected:
    void SetUp() override {
        StudioBindingsFixture::SetUp();
        path = dir.write("hero.json", heroArmatureJson());
        ASSERT_EQ(run("manager = ccs.ArmatureDataManager:getInstance()\n"
                      "manager:addArmatureFileInfo('" + path + "')\n"
                      "hero = ccs.Armature:create('hero') anim = hero:getAnimation()"),
                  "");
    }
    void TearDown() override {
        run("hero = nil anim = nil manager = nil collectgarbage()");
        durozstudio::ArmatureDataManager::destroyInstance();
        AsyncTaskPool::destroyInstance();
        StudioBindingsFixture::TearDown();
    }
    // Frames of 1/60 s through the armature's own update.
    void frames(int count) {
        ASSERT_EQ(run("for i = 1, " + std::to_string(count) + " do hero:update(1 / 60) end"), "");
    }
    // Whether the function stored under the handler id is still there.
    std::string handlerKept(const std::string& idExpression) {
        return eval("debug.getregistry().toluafix_refid_function_mapping[" + idExpression + "] ~= nil");
    }

    TempDir dir;
    std::string path;
};

TEST_F(ArmatureBindings, TheDataClassesEdgeCases) {
    expectValues({
        {"ccs.BoneData:create():init()", "true"},
        {"tolua.type(ccs.BoneData:new())", "ccs.BoneData"},
        {"ccs.SpriteDisplayData:create().getColor", "nil"},
        {"ccs.FrameData:create():getColor().a", "255"},
        {"ccs.ArmatureData:create():getBoneData('nobody')", "nil"},
        {"ccs.BaseData:create():setColor({r = 10, g = 20, b = 30}):getColor().a", "255"},
        {"ccs.BaseData:create():setColor({r = 10, g = 20, b = 30}):getColor().g", "20"},
        {"(function() local f = ccs.FrameData:create() return f:copy(ccs.FrameData:create()) == f end)()", "true"},
        {"ccs.DisplayData:changeDisplayToTexture('arm.jpg')", "arm.png"},
        {"manager:getArmatureData('hero'):getBoneData('arm'):getDisplayData(0).getColor", "nil"},
        {"tolua.type(manager:getArmatureData('hero'):getBoneData('arm'):getDisplayData(0))",
         "ccs.SpriteDisplayData"},
        {"manager:getArmatureData('hero'):getBoneData('arm'):getDisplayData(5)", "nil"},
        {"manager:getAnimationData('hero'):getMovementCount()", "3"},
        {"manager:getTextureData('arm'):getContourData(0):init()", "true"},
        {"ccs.ContourData:create():addVertex({x = 1, y = 2}) ~= nil", "true"},
    });
    expectRaised({
        {"ccs.FrameData:create():copy(ccs.DisplayData:create())",
         "invalid arguments in function 'lua_duroz2dx_studio_FrameData_copy'"},
        {"ccs.BoneData:create(1)", "ccs.BoneData:create has wrong number of arguments: 1, was expecting 0\n "},
    });
}

TEST_F(ArmatureBindings, BonesFollowTheFramesSeenFromLua) {
    ASSERT_EQ(run("anim:play('walk') anim:gotoAndPause(5)\n"
                  "m = hero:getBone('arm'):getNodeToArmatureTransform()"),
              "");
    expectValues({
        {"#m", "16"},
        {"m[13] .. ',' .. m[14]", "120,50"},
        {"math.floor(m[2] * 1000 + 0.5) / 1000", "-1"},
        {"anim:getCurrentMovementID()", "walk"},
        {"anim:getMovementCount()", "3"},
        {"tolua.type(hero:getBone('arm'):getParentBone())", "ccs.Bone"},
        {"hero:getBone('body'):getParentBone()", "nil"},
        {"hero:getBone('nobody')", "nil"},
        {"hero:getParentBone()", "nil"},
        {"hero:getBone('arm'):getChildArmature()", "nil"},
        {"tolua.type(hero:getBone('arm'):getTween())", "ccs.Tween"},
        {"tolua.type(hero:getBone('arm'):getDisplayManager())", "ccs.DisplayManager"},
        {"hero:getBone('arm'):getTweenData():getColor().a", "255"},
        {"hero:getBone('hat'):getDisplayRenderNodeType()", "3"},
        {"hero:getBone('arm'):getColliderDetector()", "nil"},
    });
    ASSERT_EQ(run("keys = {} for k, v in pairs(hero:getBoneDic()) do keys[#keys + 1] = k .. '=' .. tolua.type(v) end "
                  "table.sort(keys)"),
              "");
    expectValues({
        {"table.concat(keys, ',')", "arm=ccs.Bone,body=ccs.Bone,hat=ccs.Bone"},
        {"next(ccs.Armature:create():getBoneDic())", "nil"},
    });
}

TEST_F(ArmatureBindings, MovementAndFrameEventsReachLuaWithTheirRecords) {
    ASSERT_EQ(run("events = {}\n"
                  "result = anim:setMovementEventCallFunc(function(armature, kind, id)\n"
                  "  events[#events + 1] = tolua.type(armature) .. ':' .. kind .. ':' .. id end)\n"
                  "anim:setFrameEventCallFunc(function(bone, name, origin, current)\n"
                  "  events[#events + 1] = tolua.type(bone) .. '.' .. bone:getName() .. ':' .. name .. ':' ..\n"
                  "    origin .. ':' .. current end)\n"
                  "anim:play('walk', -1, 0)"),
              "");
    EXPECT_EQ(eval("result"), "nil");
    frames(12);
    EXPECT_EQ(eval("table.concat(events, ' ')"),
              "ccs.Armature:0:walk ccs.Bone.arm:hit:5:5 ccs.Armature:1:walk");
    ASSERT_EQ(run("events = {} anim:play('jump', -1, 1)"), "");
    frames(9);
    EXPECT_EQ(eval("table.concat(events, ' ')"), "ccs.Armature:0:jump ccs.Armature:2:jump ccs.Armature:2:jump");
    // A Lua error in a handler is logged; the animation goes on.
    ASSERT_EQ(run("events = {} anim:setMovementEventCallFunc(function() error('boom') end) anim:play('jump')"), "");
    frames(6);
    EXPECT_TRUE(logs.contains("boom"));
    EXPECT_EQ(eval("anim:getCurrentMovementID()"), "jump");
}

TEST_F(ArmatureBindings, AReplacedCallbackOrAGoneArmatureReleasesItsFunction) {
    ASSERT_EQ(run("hero:retain() first = function() end\n"
                  "anim:setMovementEventCallFunc(first)\n"
                  "for id, f in pairs(debug.getregistry().toluafix_refid_function_mapping) do\n"
                  "  if f == first then firstId = id end end"),
              "");
    ASSERT_NE(eval("firstId"), "nil");
    EXPECT_EQ(handlerKept("firstId"), "true");
    ASSERT_EQ(run("anim:setMovementEventCallFunc(function() end)\n"
                  "second = function() end anim:setFrameEventCallFunc(second)\n"
                  "for id, f in pairs(debug.getregistry().toluafix_refid_function_mapping) do\n"
                  "  if f == second then secondId = id end end"),
              "");
    // The wrapper of the replaced callback goes with the frame's pool.
    endFrame();
    EXPECT_EQ(handlerKept("firstId"), "false");
    EXPECT_EQ(handlerKept("secondId"), "true");
    // The armature goes: its handlers with it.
    ASSERT_EQ(run("hero:release() hero = nil anim = nil"), "");
    EXPECT_EQ(handlerKept("secondId"), "false");
}

TEST_F(ArmatureBindings, TheCallbackFunctionsEdgeCases) {
    expectRaised({
        {"anim:setMovementEventCallFunc()",
         "'setMovementEventCallFunc' function of ArmatureAnimation has wrong number of arguments: 0, was expecting 1\n"},
        {"anim:setFrameEventCallFunc(1, 2)",
         "'setFrameEventCallFunc' function of ArmatureAnimation has wrong number of arguments: 2, was expecting 1\n"},
        {"anim:setMovementEventCallFunc(1)",
         "error in function 'setMovementEventCallFunc'.\n     argument #2 is 'number'; '[not function]' expected.\n"},
        {"anim.setMovementEventCallFunc(hero, print)",
         "error in function 'setMovementEventCallFunc'.\n     argument #1 is 'ccs.Armature'; "
         "'ccs.ArmatureAnimation' expected.\n"},
        {"hero:getBone('arm'):setIgnoreMovementBoneData()",
         "'setIgnoreMovementBoneData' function of Bone  has wrong number of arguments: 0, was expecting 1\n"},
        {"hero:getBone('arm'):getIgnoreMovementBoneData(1)",
         "'getIgnoreMovementBoneData' function of Bone  has wrong number of arguments: 1, was expecting 0\n"},
        {"hero:getBone('arm'):setIgnoreMovementBoneData('yes')",
         "error in function 'setIgnoreMovementBoneData'.\n     argument #2 is 'string'; 'boolean' expected.\n"},
        {"manager:addArmatureFileInfoAsync('a.json', 'b', print)",
         "'addArmatureFileInfoAsync' function of ArmatureDataManager has wrong number of arguments: 3, was "
         "expecting 2\n"},
        {"manager:addArmatureFileInfoAsync('a.json', 5)",
         "error in function 'addArmatureFileInfoAsync'.\n     argument #3 is 'number'; '[not function]' "
         "expected.\n"},
    });
    expectValues({
        {"select('#', hero:getBone('arm'):setIgnoreMovementBoneData(true))", "0"},
        {"hero:getBone('arm'):getIgnoreMovementBoneData()", "true"},
        {"hero:getBone('arm'):isIgnoreMovementBoneData()", "true"},
        {"(function() hero:getBone('arm'):setIgnoreMovementBoneData(nil) "
         "return hero:getBone('arm'):getIgnoreMovementBoneData() end)()",
         "false"},
    });
}

TEST_F(ArmatureBindings, TheAsyncLoadReportsItsPercentInALaterFrame) {
    const std::string two = dir.write("two.json", "{\"armatures\": [{\"name\": \"two\"}]}");
    ASSERT_EQ(run("percents = {}\n"
                  "manager:addArmatureFileInfoAsync('" + two + "', function(p) percents[#percents + 1] = p end)\n"
                  "manager:addArmatureFileInfoAsync(nil, function(p) percents[#percents + 1] = p end)"),
              "");
    EXPECT_EQ(eval("#percents"), "0");
    for (int i = 0; i < 200 && eval("#percents") != "2"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Director::getInstance()->stepFrame(0.0f);
    }
    EXPECT_EQ(eval("table.concat(percents, ',')"), "0.5,1");
    EXPECT_EQ(eval("tolua.type(manager:getArmatureData('two'))"), "ccs.ArmatureData");
    EXPECT_TRUE(logs.contains("only JSON armature files are read"));
}

TEST_F(ArmatureBindings, TheRuntimeClassesEdgeCases) {
    ASSERT_EQ(run("tween = hero:getBone('arm'):getTween() dm = hero:getBone('arm'):getDisplayManager()"), "");
    expectRaised({
        {"tween:retain()", "attempt to call method 'retain' (a nil value)"},
        {"anim:pause()", "attempt to call method 'pause' (a nil value)"},
        {"anim:retain()", "attempt to call method 'retain' (a nil value)"},
        {"ccs.ArmatureDataManager:new()", "attempt to call method 'new' (a nil value)"},
        {"hero:getBone('arm'):removeFromParent()",
         "ccs.Bone:removeFromParent has wrong number of arguments: 0, was expecting 1 \n"},
        {"ccs.Bone:create(1, 2)", "ccs.Bone:create has wrong number of arguments: 2, was expecting 0"},
        {"dm:addDisplay({}, 1)", "ccs.DisplayManager:addDisplay has wrong number of arguments: 2, was expecting 2 \n"},
        {"hero:getBone('arm'):addDisplay({}, 1)", "ccs.Bone:addDisplay has wrong number of arguments: 2, was expecting 2 \n"},
        {"dm:containPoint()", "ccs.DisplayManager:containPoint has wrong number of arguments: 0, was expecting 1 \n"},
        {"tween:play(nil, 1, 2, 3)", "ccs.Tween:play has wrong number of arguments: 4, was expecting 5 \n"},
        {"anim:play('walk', 1, 2, 3)", "ccs.ArmatureAnimation:play has wrong number of arguments: 4, was expecting 1 \n"},
        {"anim:play({})", "invalid arguments in function 'lua_duroz2dx_studio_ArmatureAnimation_play'"},
        {"manager:addArmatureFileInfo('a', 'b')",
         "ccs.ArmatureDataManager:addArmatureFileInfo has wrong number of arguments: 2, was expecting 1 \n"},
        {"hero:init('hero', 5)", "ccs.Armature:init has wrong number of arguments: 2, was expecting 1 \n"},
        {"ccs.Armature:create('a', nil, 3)", "ccs.Armature:create has wrong number of arguments: 3, was expecting 2"},
        {"ccs.Skin:create({})", "ccs.Skin:create has wrong number of arguments: 1, was expecting 0"},
        {"ccs.BatchNode:create(1)", "ccs.BatchNode:create has wrong number of arguments: 1, was expecting 0\n "},
    });
    expectValues({
        {"tolua.type(ccs.Bone:create())", "ccs.Bone"},
        {"ccs.Bone:create('x'):getName()", "x"},
        {"tolua.type(ccs.BatchNode:new())", "cc.Node"},
        {"tolua.type(ccs.BatchNode:create())", "ccs.BatchNode"},
        {"#dm:getDecorativeDisplayList()", "0"},
        {"dm:getCurrentDisplayIndex()", "0"},
        {"dm:containPoint(-5000, -5000)", "false"},
        {"dm:containPoint({x = -5000, y = -5000})", "false"},
        {"tolua.type(dm:addDisplay(ccs.Skin:create(), 1))", "ccs.DisplayManager"},
        {"tolua.type(dm:addDisplay(ccs.SpriteDisplayData:create(), 2))", "ccs.DisplayManager"},
        {"tolua.type(dm:addDisplay(ccs.Armature:create(), 3))", "ccs.DisplayManager"},
        {"ccs.ArmatureDataManager:getInstance() == manager", "true"},
        {"manager:isAutoLoadSpriteFile()", "true"},
        {"tolua.type(manager:addArmatureData('named', ccs.ArmatureData:create()):getArmatureData('named'))",
         "ccs.ArmatureData"},
        {"tolua.type(manager:getArmatureDatas().named)", "ccs.ArmatureData"},
        {"tolua.type(manager:getAnimationDatas().hero)", "ccs.AnimationData"},
        {"tolua.type(manager:getTextureDatas().arm)", "ccs.TextureData"},
        {"tolua.type(anim:playWithIndexes({0, 2}))", "ccs.ArmatureAnimation"},
        {"anim:getCurrentMovementID()", "walk"},
        {"(function() anim:playWithNames({'jump', 'wave'}) return anim:getCurrentMovementID() end)()", "jump"},
        {"(function() anim:playWithIndex(2) return anim:getCurrentMovementID() end)()", "wave"},
        {"(function() anim:play('walk', 10) return anim:getCurrentMovementID() end)()", "walk"},
        {"hero:init('hero', hero:getBone('arm'))", "true"},
        {"tolua.type(hero:getParentBone())", "ccs.Bone"},
        {"tolua.type(ccs.Armature:create('hero', nil))", "ccs.Armature"},
        {"ccs.Skin:create():getDisplayName()", ""},
        {"ccs.Skin:createWithSpriteFrameName('no such frame')", "nil"},
        {"tolua.type(ccs.Armature:create():getAnimation())", "ccs.ArmatureAnimation"},
        {"ccs.Armature:create():getBlendFunc().src", "1"},
        {"ccs.Armature:create():setBlendFunc({src = 1, dst = 1}):getBlendFunc().dst", "1"},
    });
}

// The sheet's frames reach the sprite frame cache, and a sprite display
// of a frame's name shows that frame.
TEST_F(ArmatureBindings, SpriteFramesFromAFileDressTheBones) {
    const std::string image = dir.write("sheet.png", cellsPng(16, 8, {0xff0000, 0x00ff00}, 8));
    const std::string plist = dir.write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>arm.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
    ASSERT_EQ(run("cc.SpriteFrameCache:getInstance():removeSpriteFrames()\n"
                  "manager:addSpriteFrameFromFile('" + plist + "', '" + image + "')\n"
                  "manager:addArmatureFileInfo('" + image + "', '" + plist + "', '" + path + "')\n"
                  "dressed = ccs.Armature:create('hero')"),
              "");
    expectValues({
        {"tolua.type(cc.SpriteFrameCache:getInstance():getSpriteFrame('arm.png'))", "cc.SpriteFrame"},
        {"tolua.type(dressed:getBone('arm'):getDisplayRenderNode())", "ccs.Skin"},
        {"dressed:getBone('arm'):getDisplayRenderNode():getDisplayName()", "arm.png"},
        {"dressed:getBone('arm'):getDisplayRenderNode():getSpriteFrame() == "
         "cc.SpriteFrameCache:getInstance():getSpriteFrame('arm.png')",
         "true"},
        {"dressed:getBone('arm'):getDisplayRenderNode():getBone() == dressed:getBone('arm')", "true"},
        {"dressed:getBone('arm'):getDisplayManager():getContentSize().width", "8"},
    });
}

// Every object argument may be nil: the call logs the null and does nothing
// harmful.
TEST_F(ArmatureBindings, NilObjectArgumentsAreSafe) {
    const char* calls[] = {
        "hero:addBone(nil, 'body')",
        "hero:changeBoneParent(nil, 'body')",
        "hero:removeBone(nil, true)",
        "hero:setAnimation(nil)",
        "hero:setArmatureData(nil) hero:getArmatureData()",
        "hero:setBatchNode(nil) hero:setParentBone(nil)",
        "hero:getBone('arm'):setBoneData(nil)",
        "hero:getBone('arm'):addChildBone(nil)",
        "hero:getBone('arm'):removeChildBone(nil, true)",
        "hero:getBone('arm'):addDisplay(nil, 0)",
        "hero:getBone('arm'):setChildArmature(nil)",
        "hero:getBone('arm'):setArmature(nil) hero:getBone('arm'):getNodeToArmatureTransform()",
        "hero:getBone('arm'):getDisplayManager():addDisplay(nil, 0)",
        "ccs.Tween:create(nil):play(nil, -1, -1, 0, 0) ccs.Tween:create(nil):gotoAndPause(3)",
        "ccs.DisplayManager:create(nil):addDisplay(ccs.SpriteDisplayData:create(), 0)",
        "ccs.DisplayManager:create(nil):containPoint(1, 2)",
        "ccs.ArmatureAnimation:create(nil):play('walk')",
        "local a = ccs.ArmatureAnimation:create(hero) a:setAnimationData(nil) a:play('walk') a:gotoAndPlay(1)",
        "manager:addArmatureData('x', nil) manager:addAnimationData('x', nil) manager:addTextureData('x', nil)",
        "ccs.BoneData:create():addDisplayData(nil) ccs.ArmatureData:create():addBoneData(nil)",
        "ccs.MovementBoneData:create():addFrameData(nil) ccs.MovementData:create():addMovementBoneData(nil)",
        "ccs.AnimationData:create():addMovement(nil) ccs.TextureData:create():addContourData(nil)",
        "ccs.FrameData:create():copy(nil) ccs.SpriteDisplayData:create():copy(nil)",
        "ccs.Skin:create():setBone(nil)",
        "ccs.BoneNode:create():addSkin(nil, true) ccs.BoneNode:create():displaySkin(nil, true)",
        "ccs.SkeletonNode:create():changeSkins('none')",
    };
    for (const char* call : calls) {
        EXPECT_EQ(run(call), "") << call;
    }
    EXPECT_TRUE(logs.contains("invalid native object(nullptr)"));
    frames(3);
}

TEST_F(ArmatureBindings, TheSkeletonNodesEdgeCases) {
    ASSERT_EQ(run("skeleton = ccs.SkeletonNode:create() bone = ccs.BoneNode:create(30) bone:setName('arm')\n"
                  "inner = ccs.SkeletonNode:create() inner:setName('inner')\n"
                  "skeleton:addChild(bone) bone:addChild(inner)\n"
                  "sprite = cc.Sprite:create() sprite:setName('glove') other = cc.Node:create() other:setName('bare')"),
              "");
    expectValues({
        {"tolua.type(bone:addSkin(sprite, true))", "ccs.BoneNode"},
        {"tolua.type(bone:addSkin(other, false, false))", "ccs.BoneNode"},
        {"#bone:getVisibleSkins()", "1"},
        {"(function() bone:displaySkin('bare', true) return bone:getVisibleSkins()[1]:getName() end)()", "bare"},
        {"(function() bone:displaySkin(sprite, true) return bone:getVisibleSkins()[1]:getName() end)()", "glove"},
        {"tolua.type(bone:getChildBones()[1])", "ccs.SkeletonNode"},
        {"#skeleton:getAllSubBones()", "2"},
        {"#skeleton:getAllSubSkins()", "2"},
        {"tolua.type(skeleton:getAllSubBonesMap().arm)", "ccs.BoneNode"},
        {"tolua.type(skeleton:getAllSubBonesMap().inner)", "ccs.SkeletonNode"},
        {"skeleton:getBoneNode('arm') == bone", "true"},
        {"bone:getRootSkeletonNode() == skeleton", "true"},
        {"bone:getDebugDrawLength()", "30"},
        {"tolua.type(ccs.BoneNode:create())", "ccs.BoneNode"},
        {"(function() skeleton:addSkinGroup('war', {arm = 'bare'}) skeleton:changeSkins('war') "
         "return bone:getVisibleSkins()[1]:getName() end)()",
         "bare"},
        {"(function() skeleton:changeSkins({arm = 'glove'}) return bone:getVisibleSkins()[1]:getName() end)()",
         "glove"},
        {"tolua.type(skeleton:changeSkins({}))", "ccs.SkeletonNode"},
        {"bone:setBlendFunc({src = 770}):getBlendFunc().dst", "0"},
        {"bone:setDebugDrawColor({r = 1}):getDebugDrawColor().a", "0"},
        {"bone:getBlendFunc() ~= bone:getBlendFunc()", "true"},
        {"skeleton:getVisibleSkinsRect().width", "0"},
        {"tolua.type(skeleton:getChildBones()[1]:getParent())", "ccs.SkeletonNode"},
    });
    expectRaised({
        {"bone:displaySkin(sprite, {})", "ccs.BoneNode:displaySkin has wrong number of arguments: 2, was expecting 2 \n"},
        {"bone:addSkin(sprite)", "ccs.BoneNode:addSkin has wrong number of arguments: 1, was expecting 2 \n"},
        {"ccs.BoneNode:create(1, 2)", "ccs.BoneNode:create has wrong number of arguments: 2, was expecting 0"},
        {"ccs.SkeletonNode:create(1)", "ccs.SkeletonNode:create has wrong number of arguments: 1, was expecting 0\n "},
        {"skeleton:changeSkins(true)",
         "ccs.SkeletonNode:changeSkins has wrong number of arguments: 1, was expecting 1 \n"},
        {"skeleton:addSkinGroup({}, 1)", "invalid arguments in function 'lua_duroz2dx_studio_SkeletonNode_addSkinGroup'"},
    });
}

TEST_F(ArmatureBindings, ATimelinesEventFramesReachLuaAndItsFunctionsStay) {
    ASSERT_EQ(run("timeline = ccs.ActionTimeline:create()\n"
                  "node = cc.Node:create()\n"
                  "track = ccs.Timeline:create()\n"
                  "event = ccs.EventFrame:create() event:setEvent('bang') event:setFrameIndex(1)\n"
                  "track:addFrame(event) timeline:addTimeline(track) timeline:setDuration(4)\n"
                  "got = {}\n"
                  "first = function(frame) got[#got + 1] = 'first ' .. tolua.type(frame) end\n"
                  "second = function(frame) got[#got + 1] = tolua.type(frame) .. ':' .. frame:getEvent() end\n"
                  "timeline:setFrameEventCallFunc(first)\n"
                  "timeline:setFrameEventCallFunc(second)\n"
                  "for id, f in pairs(debug.getregistry().toluafix_refid_function_mapping) do\n"
                  "  if f == first then firstId = id end end"),
              "");
    EXPECT_EQ(handlerKept("firstId"), "true");
    ASSERT_EQ(run("track:stepToFrame(1)"), "");
    EXPECT_EQ(eval("table.concat(got, ' ')"), "ccs.EventFrame:bang");
    expectRaised({
        {"timeline:setFrameEventCallFunc()",
         "'setFrameEventCallFunc' function of ActionTimeline has wrong number of arguments: 0, was expecting 1\n"},
        {"timeline:setFrameEventCallFunc('x')",
         "error in function 'setFrameEventCallFunc'.\n     argument #2 is 'string'; '[not function]' expected.\n"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
