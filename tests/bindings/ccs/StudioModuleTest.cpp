#include <gtest/gtest.h>

#include <string>

#include "bindings/ModuleRegistrars.h"
#include "script/LuaTypeNames.h"
#include "tests/bindings/ccs/StudioBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using StudioModule = StudioBindingsFixture;

struct Lineage {
    const char* cls;   // in module "ccs"
    const char* base;  // full Lua type; "" for none
};

// Every class of the module in the order of registration, with its Lua base.
const Lineage kLineages[] = {
    {"Frame", "cc.Ref"}, {"PlayableFrame", "ccs.Frame"}, {"ActionTimelineNode", "cc.Node"},
    {"ActionFrame", "cc.Ref"}, {"ActionRotationFrame", "ccs.ActionFrame"}, {"BlendFuncFrame", "ccs.Frame"},
    {"BoneNode", "cc.Node"}, {"SkeletonNode", "ccs.BoneNode"}, {"ScaleFrame", "ccs.Frame"},
    {"Tween", "ccs.ProcessBase"}, {"ContourData", "cc.Ref"}, {"ActionTimeline", "cc.Action"},
    {"InnerActionFrame", "ccs.Frame"}, {"ActionTimelineData", "cc.Ref"}, {"DisplayData", "cc.Ref"},
    {"ArmatureDisplayData", "ccs.DisplayData"}, {"MovementData", "cc.Ref"}, {"ArmatureDataManager", "cc.Ref"},
    {"ColorFrame", "ccs.Frame"}, {"BatchNode", "cc.Node"}, {"BaseData", "cc.Ref"},
    {"FrameData", "ccs.BaseData"}, {"Timeline", "cc.Ref"}, {"ComController", "cc.Component"},
    {"BoneData", "ccs.BaseData"}, {"ComRender", "cc.Component"}, {"SkewFrame", "ccs.Frame"},
    {"RotationSkewFrame", "ccs.SkewFrame"}, {"ParticleDisplayData", "ccs.DisplayData"},
    {"ActionFadeFrame", "ccs.ActionFrame"}, {"VisibleFrame", "ccs.Frame"}, {"PositionFrame", "ccs.Frame"},
    {"RotationFrame", "ccs.Frame"}, {"ArmatureData", "cc.Ref"}, {"ActionObject", "cc.Ref"},
    {"Skin", "cc.Sprite"}, {"MovementBoneData", "cc.Ref"}, {"EventFrame", "ccs.Frame"},
    {"DisplayManager", "cc.Ref"}, {"GUIReader", "cc.Ref"}, {"ArmatureAnimation", "ccs.ProcessBase"},
    {"Armature", "cc.Node"}, {"SpriteDisplayData", "ccs.DisplayData"}, {"ActionManagerEx", "cc.Ref"},
    {"Bone", "cc.Node"}, {"ZOrderFrame", "ccs.Frame"}, {"ActionTintFrame", "ccs.ActionFrame"},
    {"TextureData", "cc.Ref"}, {"ActionMoveFrame", "ccs.ActionFrame"}, {"SceneReader", ""},
    {"ActionTimelineCache", ""}, {"AlphaFrame", "ccs.Frame"}, {"ComAudio", "cc.Component"},
    {"ComExtensionData", "cc.Component"}, {"AnimationData", "cc.Ref"}, {"AnchorPointFrame", "ccs.Frame"},
    {"ActionScaleFrame", "ccs.ActionFrame"}, {"TextureFrame", "ccs.Frame"}, {"ComAttribute", "cc.Component"},
};

// An object of no registered class: its proxy takes the type it is pushed as.
class Probe : public Ref {};

TEST_F(StudioModule, HoldsItsFiftyNineClassesEachLinkedToItsBase) {
    ASSERT_EQ(run("count = 0 for name, cls in pairs(ccs) do\n"
                  "  if rawget(cls, '.isclass') then count = count + 1 end\n"
                  "end"),
              "");
    // And the hand-written ccs.CustomGUIReader.
    EXPECT_EQ(eval("count"), "60");
    for (const Lineage& row : kLineages) {
        std::string cls = std::string("ccs.") + row.cls;
        std::string base = row.base;
        EXPECT_EQ(eval("rawequal(getmetatable(" + cls + "), debug.getregistry()['" + cls + "'])"), "true") << cls;
        // Linked only to a base that exists: nobody registers "ccs.ProcessBase".
        bool linked = !base.empty() && base != "ccs.ProcessBase";
        if (linked) {
            EXPECT_EQ(eval("rawequal(getmetatable(getmetatable(" + cls + ")), debug.getregistry()['" + base + "'])"),
                      "true")
                << cls;
        }
        Probe probe;
        setGlobal("p", &probe, cls.c_str());
        if (!base.empty()) {
            EXPECT_EQ(eval("tolua.iskindof(p, '" + base + "')"), "true") << cls;
        }
        EXPECT_EQ(eval("tolua.iskindof(p, 'cc.Ref')"), linked ? "true" : "false") << cls;
        EXPECT_EQ(luaTypeByClassName[row.cls], cls);
    }
}

TEST_F(StudioModule, LeavesModuleCcAsItWasButForTheLoader) {
    expectValues({
        {"type(cc.CSLoader)", "table"},
        {"type(cc.CSLoader.createNode)", "function"},
        {"type(ccs.CustomGUIReader.create)", "function"},
        {"rawequal(getmetatable(getmetatable(ccs.CustomGUIReader)), debug.getregistry()['cc.Ref'])", "true"},
        {"ccs.ActionTimelineCache.new", "nil"},
        {"type(ccs.ActionTimelineCache.getInstance)", "function"},
        {"type(cc.Node.create)", "function"},
        {"rawget(cc, 'Frame')", "nil"},
        {"ccs.ProcessBase", "nil"},
        {"debug.getregistry()['ccs.ProcessBase'] ~= nil", "false"},
    });
}

TEST_F(StudioModule, ClassesReachTheFunctionsOfTheirWholeBaseChain) {
    expectValues({
        {"rawequal(ccs.ActionRotationFrame.getFrameTime, ccs.ActionFrame.getFrameTime)", "true"},
        {"rawequal(ccs.ActionRotationFrame.retain, cc.Ref.retain)", "true"},
        {"rawequal(ccs.Skin.setTexture, cc.Sprite.setTexture)", "true"},
        {"rawequal(ccs.Skin.addChild, cc.Node.addChild)", "true"},
        // Their Lua base is never registered: nothing of cc.Ref.
        {"ccs.ArmatureAnimation.retain", "nil"},
        {"ccs.Tween.release", "nil"},
        {"ccs.SceneReader.retain", "nil"},
        {"rawequal(ccs.ActionTimelineNode.addChild, cc.Node.addChild)", "true"},
        {"rawequal(ccs.ActionTimeline.getTag, cc.Action.getTag)", "true"},
        {"rawequal(ccs.ComAudio.getOwner, cc.Component.getOwner)", "true"},
    });
}

TEST_F(StudioModule, AnimationInfoTablesHaveExactlyTheirThreeKeys) {
    ASSERT_EQ(run("tl = ccs.ActionTimeline:create()\n"
                  "tl:addAnimationInfo({name = 'run', startIndex = 2.9, extra = true})\n"
                  "info = tl:getAnimationInfo('run') keys = {}\n"
                  "for k in pairs(info) do keys[#keys + 1] = k end table.sort(keys)"),
              "");
    expectValues({
        {"table.concat(keys, ',')", "endIndex,name,startIndex"},
        {"info.name .. info.startIndex .. info.endIndex", "run20"},
        {"tl:addAnimationInfo({name = {}, startIndex = 'x'}):getAnimationInfo('').startIndex", "0"},
    });
}

TEST_F(StudioModule, OpensOnlyWhenTheGlobalsAreATable) {
    lua_State* fresh = luaL_newstate();
    lua_pushnil(fresh);
    lua_setglobal(fresh, "_G");
    EXPECT_EQ(lua_duroz2dx_studio_openModule(fresh), 1);
    EXPECT_EQ(lua_gettop(fresh), 0);
    lua_getglobal(fresh, "ccs");
    EXPECT_TRUE(lua_isnil(fresh, -1));
    lua_close(fresh);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
