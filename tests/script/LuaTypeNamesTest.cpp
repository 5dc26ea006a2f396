#include <gtest/gtest.h>

#include "script/LuaTypeNames.h"
#include "tests/script/ScriptBridgeFixture.h"

namespace duroz2d {
namespace test {
namespace {

using LuaTypeNames = ScriptBridgeFixture;

struct DerivedFileUtils : FakeFileUtils {};

TEST_F(LuaTypeNames, NamedAfterTheRunTimeClass) {
    FakeSprite* sprite = make<FakeSprite>();
    FakeNode* asNode = sprite;
    Ref* asRef = sprite;
    EXPECT_STREQ(luaTypeNameOf(asNode, "cc.Node"), "cc.Sprite");
    EXPECT_STREQ(luaTypeNameOf(asRef, "cc.Ref"), "cc.Sprite");
    const FakeNode* constNode = sprite;
    EXPECT_STREQ(luaTypeNameOf(constNode, "cc.Node"), "cc.Sprite");
}

TEST_F(LuaTypeNames, UnknownClassesFallBackToTheDefaultAsGiven) {
    FakeCustomSprite* custom = make<FakeCustomSprite>();
    FakeNode* asNode = custom;
    const char* fallback = "cc.Node";
    // A registered base class does not name the object.
    EXPECT_EQ(luaTypeNameOf(asNode, fallback), fallback);
    EXPECT_EQ(luaTypeNameOf(asNode, nullptr), nullptr);
    EXPECT_EQ(luaTypeNameOf(static_cast<FakeNode*>(nullptr), fallback), nullptr);
}

TEST_F(LuaTypeNames, ClassWithoutVirtualFunctionsIsNamedByItsStaticClass) {
    DerivedFileUtils derived;
    FakeFileUtils* asBase = &derived;
    EXPECT_STREQ(luaTypeNameOf(asBase, "default"), "cc.FileUtils");
    EXPECT_STREQ(luaTypeNameOf(&derived, "default"), "default");
}

TEST_F(LuaTypeNames, SameClassSameText) {
    FakeSprite* a = make<FakeSprite>();
    FakeSprite* b = make<FakeSprite>();
    EXPECT_EQ(luaTypeNameOf(a, "x"), luaTypeNameOf(b, "y"));
}

TEST_F(LuaTypeNames, ClearedMapYieldsDefaults) {
    FakeSprite* sprite = make<FakeSprite>();
    luaTypeByRttiName.clear();
    EXPECT_STREQ(luaTypeNameOf(sprite, "cc.Node"), "cc.Node");
}

TEST_F(LuaTypeNames, RegistrationStepFillsBothMapsLaterClassNameWins) {
    struct CcTmxLayer {};
    struct ExpTmxLayer {};
    recordLuaTypeNames<CcTmxLayer>("TMXLayer", "cc.TMXLayer");
    recordLuaTypeNames<ExpTmxLayer>("TMXLayer", "ccexp.TMXLayer");
    EXPECT_EQ(luaTypeByClassName.at("TMXLayer"), "ccexp.TMXLayer");
    EXPECT_EQ(luaTypeByClassName.at("Sprite"), "cc.Sprite");
    CcTmxLayer layer;
    EXPECT_STREQ(luaTypeNameOf(&layer, nullptr), "cc.TMXLayer");
    EXPECT_EQ(luaTypeByRttiName.size(), 7u);  // five fixture classes and two here
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
