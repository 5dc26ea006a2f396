#include <gtest/gtest.h>

#include <string>

#include "bindings/cc/GeneratedBindings.h"
#include "bindings/ccexp/GeneratedBindings.h"
#include "bindings/ccs/GeneratedBindings.h"
#include "bindings/durozdenshion/SimpleAudioEngine.bind.h"
#include "bindings/game_ui/GeneratedBindings.h"
#include "script/LuaObjectConversions.h"
#include "tests/script/ScriptBridgeFixture.h"
#include "tests/support/LogCapture.h"

DUROZ_LUA_TYPE_NAME(duroz2d::test::FakeNode, "cc.Node");
DUROZ_LUA_TYPE_NAME(duroz2d::test::FakeSprite, "cc.Sprite");

namespace duroz2d {
namespace test {
namespace {

class NativeObjectArguments : public ScriptBridgeFixture {
protected:
    void SetUp() override {
        ScriptBridgeFixture::SetUp();
        sprite = make<FakeSprite>();
        node = make<FakeNode>();
        nativeObjectToLua(L, "cc.Sprite", sprite);
        setGlobal("sprite");
        nativeObjectToLua(L, "cc.Node", node);
        setGlobal("node");
    }

    // Calls the reader on (self, <argument>) as a bound method would.
    template <class T>
    bool readArgument(const std::string& argument, const char* type, T** out) {
        lua_settop(L, 0);
        std::string code = "return node, " + argument;
        EXPECT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
        return luaToNativeObject(L, 2, type, out, "cc.Node:addChild");
    }

    FakeSprite* sprite = nullptr;
    FakeNode* node = nullptr;
    LogCapture log;
};

TEST_F(NativeObjectArguments, DerivedProxyIsTakenBaseProxyRefused) {
    FakeNode* out = nullptr;
    EXPECT_TRUE(readArgument("sprite", "cc.Node", &out));
    EXPECT_EQ(out, sprite);

    FakeSprite* unchanged = sprite;
    EXPECT_FALSE(readArgument("node", "cc.Sprite", &unchanged));
    EXPECT_EQ(unchanged, sprite);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(NativeObjectArguments, TableCarryingAProxyIsTaken) {
    const FakeNode* out = nullptr;
    EXPECT_TRUE(readArgument("{['.c_instance'] = sprite}", "cc.Node", &out));
    EXPECT_EQ(out, sprite);
}

TEST_F(NativeObjectArguments, NilAndDestroyedObjectsGiveNullWithWarning) {
    FakeNode* out = node;
    EXPECT_TRUE(readArgument("nil", "cc.Node", &out));
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Warning: cc.Node:addChild argument 2 is invalid native object(nullptr)");

    removeRefObject(L, sprite->_luaID);
    out = node;
    EXPECT_TRUE(readArgument("sprite", "cc.Node", &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(NativeObjectArguments, OtherValuesAreRefusedSilently) {
    for (const char* argument : {"5", "'text'", "true", "print", "{}", "{['.c_instance'] = 5}", "io.stdout"}) {
        FakeNode* out = node;
        EXPECT_FALSE(readArgument(argument, "cc.Node", &out)) << argument;
        EXPECT_EQ(out, node) << argument;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(NativeObjectArguments, MissingArgumentAndNullState) {
    lua_settop(L, 0);
    lua_pushnil(L);
    lua_pushnil(L);
    FakeNode* out = node;
    EXPECT_FALSE(luaToNativeObject(L, 3, "cc.Node", &out, "f"));
    EXPECT_FALSE(luaToNativeObject(nullptr, 1, "cc.Node", &out, "f"));
    EXPECT_EQ(out, node);
}

TEST_F(NativeObjectArguments, UnregisteredTypeNameTakesNilAlone) {
    FakeNode* out = node;
    EXPECT_FALSE(readArgument("sprite", "cc.Vec2", &out));
    EXPECT_EQ(out, node);
    EXPECT_TRUE(readArgument("nil", "ButtonDelegate", &out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(NativeObjectArguments, NamedAfterTheStaticClassByDefault) {
    const FakeNode* out = nullptr;
    lua_settop(L, 0);
    lua_getglobal(L, "node");
    lua_getglobal(L, "sprite");
    EXPECT_TRUE(luaToNativeObject(L, 2, &out, "cc.Node:addChild"));
    EXPECT_EQ(out, sprite);
    FakeSprite* unchanged = nullptr;
    EXPECT_FALSE(luaToNativeObject(L, 1, &unchanged, "cc.Sprite:setTexture"));
}

TEST(LuaTypeNameTraits, ModuleWordsFollowTheNamespace) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {defaultLuaTypeName<Node>(), "cc.Node"},
        {defaultLuaTypeName<const Vec2>(), "cc.Vec2"},
        {defaultLuaTypeName<ui::Button>(), "ccui.Button"},
        {defaultLuaTypeName<experimental::TMXLayer>(), "ccexp.TMXLayer"},
        {defaultLuaTypeName<TMXLayer>(), "cc.TMXLayer"},
        {defaultLuaTypeName<DurozDenshion::SimpleAudioEngine>(), "cc.SimpleAudioEngine"},
        {defaultLuaTypeName<durozstudio::Armature>(), "ccs.Armature"},
        {defaultLuaTypeName<durozstudio::timeline::Frame>(), "ccs.Frame"},
        {defaultLuaTypeName<brinmar::VekSprite>(), "VekSprite"},
        {defaultLuaTypeName<::ButtonDelegate>(), "ButtonDelegate"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.name, c.expected);
    }
}

using NativeObjectsToLua = ScriptBridgeFixture;

TEST_F(NativeObjectsToLua, NullPushesNilOnBothBranches) {
    lua_settop(L, 0);
    nativeObjectToLua(L, "cc.Node", static_cast<FakeNode*>(nullptr));
    nativeObjectToLua(L, "cc.FileUtils", static_cast<FakeFileUtils*>(nullptr));
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_isnil(L, 1));
    EXPECT_TRUE(lua_isnil(L, 2));
}

TEST_F(NativeObjectsToLua, RefObjectsAreNamedAfterTheirRunTimeClass) {
    FakeSprite* sprite = make<FakeSprite>();
    FakeCustomSprite* custom = make<FakeCustomSprite>();
    const FakeNode* asNode = sprite;
    nativeObjectToLua(L, asNode);
    setGlobal("sprite");
    nativeObjectToLua(L, "cc.Node", static_cast<FakeNode*>(custom));
    setGlobal("custom");
    EXPECT_EQ(eval("tolua.type(sprite)"), "cc.Sprite");
    EXPECT_EQ(eval("tolua.type(custom)"), "cc.Node");
    EXPECT_EQ(sprite->_luaID, sprite->_ID);
    nativeObjectToLua(L, "cc.Sprite", sprite);
    setGlobal("again");
    EXPECT_EQ(eval("rawequal(sprite, again)"), "true");
}

TEST_F(NativeObjectsToLua, UnregisteredNamePushesExactlyOneNil) {
    FakeCustomSprite* custom = make<FakeCustomSprite>();
    struct Unnamed {
        int unused = 0;
    } unnamed;
    lua_settop(L, 0);
    nativeObjectToLua(L, "cc.Missing", custom);
    nativeObjectToLua(L, "cc.VRIRenderer", &unnamed);
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_isnil(L, 1));
    EXPECT_TRUE(lua_isnil(L, 2));
    lua_settop(L, 0);
}

TEST_F(NativeObjectsToLua, PlainObjectsAreNeitherPinnedNorRecorded) {
    FakeFileUtils files;
    const FakeFileUtils* constFiles = &files;
    nativeObjectToLua(L, "cc.FileUtilsDefault", constFiles);
    setGlobal("files");
    EXPECT_EQ(eval("tolua.type(files)"), "cc.FileUtils");
    for (const char* table : {TOLUA_REFID_PTR_MAPPING, TOLUA_REFID_TYPE_MAPPING, TOLUA_VALUE_ROOT}) {
        lua_getfield(L, LUA_REGISTRYINDEX, table);
        lua_pushnil(L);
        EXPECT_EQ(lua_next(L, -2), 0) << table << " should be empty";
        lua_pop(L, 1);
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
