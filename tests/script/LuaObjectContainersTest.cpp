#include <gtest/gtest.h>

#include <string>

#include "engine/base/Map.h"
#include "engine/base/Vector.h"
#include "script/LuaObjectConversions.h"
#include "tests/script/ScriptBridgeFixture.h"

namespace duroz2d {
namespace test {
namespace {

class ObjectContainers : public ScriptBridgeFixture {
protected:
    void SetUp() override {
        ScriptBridgeFixture::SetUp();
        node = make<FakeNode>();
        sprite = make<FakeSprite>();
        layer = make<FakeLayer>();
        custom = make<FakeCustomSprite>();
        const struct {
            const char* name;
            FakeNode* object;
        } globals[] = {{"node", node}, {"sprite", sprite}, {"layer", layer}, {"custom", custom}};
        for (const auto& g : globals) {
            nativeObjectToLua(L, "cc.Node", g.object);
            setGlobal(g.name);
        }
        pushUsertypeOrNil(L, &files, "cc.FileUtils");
        setGlobal("files");
        lua_pushlightuserdata(L, sprite);
        setGlobal("light");
    }

    // Pushes the globals named, in order, onto an emptied stack.
    void pushGlobals(std::initializer_list<const char*> names) {
        lua_settop(L, 0);
        for (const char* name : names) {
            lua_getglobal(L, name);
        }
    }

    template <class T>
    bool readArray(const std::string& array, Vector<T*>* out) {
        lua_settop(L, 0);
        std::string code = "return " + array;
        EXPECT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
        bool ok = luaToObjectVector(L, 1, out, "cc.Animation:create");
        EXPECT_EQ(lua_gettop(L), 1) << array;
        return ok;
    }

    FakeNode* node = nullptr;
    FakeSprite* sprite = nullptr;
    FakeLayer* layer = nullptr;
    FakeCustomSprite* custom = nullptr;
    FakeFileUtils files;
};

TEST_F(ObjectContainers, VectorToLuaLeavesOutUnnamedClassesWithoutHoles) {
    Vector<FakeNode*> nodes;
    nodes.pushBack(sprite);
    nodes.pushBack(custom);
    nodes.pushBack(node);
    objectVectorToLua(L, nodes);
    setGlobal("t");
    EXPECT_EQ(eval("#t"), "2");
    EXPECT_EQ(eval("rawequal(t[1], sprite) and rawequal(t[2], node) and t[3] == nil"), "true");
    EXPECT_EQ(eval("tolua.type(t[1])"), "cc.Sprite");
}

TEST_F(ObjectContainers, EmptyOrAllUnnamedContainersGiveEmptyTables) {
    Vector<FakeNode*> none;
    Vector<FakeNode*> unnamed;
    unnamed.pushBack(custom);
    Map<std::string, FakeNode*> noEntries;
    Map<std::string, FakeNode*> unnamedEntries;
    unnamedEntries.insert("u", custom);
    lua_settop(L, 0);
    objectVectorToLua(L, none);
    objectVectorToLua(L, unnamed);
    objectMapToLua(L, noEntries);
    objectMapToLua(L, unnamedEntries);
    ASSERT_EQ(lua_gettop(L), 4);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(lua_istable(L, i));
        lua_pushnil(L);
        EXPECT_EQ(lua_next(L, i), 0) << i;
    }
    lua_settop(L, 0);
}

TEST_F(ObjectContainers, MapToLuaKeysByText) {
    Map<std::string, FakeNode*> byName;
    byName.insert("x", sprite);
    byName.insert("y", custom);
    byName.insert("z", layer);
    objectMapToLua(L, byName);
    setGlobal("t");
    EXPECT_EQ(eval("rawequal(t.x, sprite) and rawequal(t.z, layer) and t.y == nil"), "true");
    EXPECT_EQ(eval("tolua.type(t.z)"), "cc.Layer");
}

TEST_F(ObjectContainers, ArrayToVectorTakesObjectsInOrderAndSkipsTheRest) {
    Vector<FakeNode*> nodes;
    unsigned int before = sprite->getReferenceCount();
    EXPECT_TRUE(readArray("{sprite, 5, 'text', node, light, files, {}, nil, layer}", &nodes));
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes.at(0), sprite);
    EXPECT_EQ(nodes.at(1), node);
    EXPECT_EQ(nodes.at(2), layer);
    EXPECT_EQ(sprite->getReferenceCount(), before + 1);
}

TEST_F(ObjectContainers, ArrayOfAnotherClassIsNotCastBlindly) {
    Vector<FakeSprite*> sprites;
    EXPECT_TRUE(readArray("{node, sprite, layer, custom}", &sprites));
    ASSERT_EQ(sprites.size(), 2);
    EXPECT_EQ(sprites.at(0), sprite);
    EXPECT_EQ(sprites.at(1), custom);
}

TEST_F(ObjectContainers, ArrayToVectorRefusals) {
    Vector<FakeNode*> nodes;
    for (const char* value : {"nil", "5", "'text'", "sprite"}) {
        EXPECT_FALSE(readArray(value, &nodes)) << value;
    }
    EXPECT_TRUE(readArray("{}", &nodes));
    EXPECT_FALSE(luaToObjectVector(L, 1, static_cast<Vector<FakeNode*>*>(nullptr), "f"));
    EXPECT_FALSE(luaToObjectVector(nullptr, 1, &nodes, "f"));
    EXPECT_EQ(nodes.size(), 0);
}

TEST_F(ObjectContainers, DestroyedObjectsAreSkipped) {
    removeRefObject(L, node->_luaID);
    Vector<FakeNode*> nodes;
    EXPECT_TRUE(readArray("{node, sprite}", &nodes));
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes.at(0), sprite);
}

TEST_F(ObjectContainers, HolesAreReadThroughMetamethodsAtAnyIndex) {
    ASSERT_EQ(run("holed = setmetatable({sprite, nil, layer}, {__index = function() return node end})"), "");
    ASSERT_EQ(eval("#holed"), "3");
    Vector<FakeNode*> nodes;
    lua_settop(L, 0);
    lua_pushnil(L);
    lua_getglobal(L, "holed");
    lua_pushnil(L);
    EXPECT_TRUE(luaToObjectVector(L, -2, &nodes, "cc.Sequence:create"));
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes.at(0), sprite);
    EXPECT_EQ(nodes.at(1), node);
    EXPECT_EQ(nodes.at(2), layer);
    EXPECT_EQ(lua_gettop(L), 3);
}

TEST_F(ObjectContainers, VariadicArgumentsAfterTheClassTable) {
    Vector<FakeNode*> nodes;
    pushGlobals({"cc", "sprite", "number", "layer"});
    lua_pushnumber(L, 7);
    lua_replace(L, 3);
    EXPECT_TRUE(readVariadicObjects(L, lua_gettop(L) - 1, &nodes));
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes.at(0), sprite);
    EXPECT_EQ(nodes.at(1), layer);
    EXPECT_FALSE(readVariadicObjects(L, 0, &nodes));
    EXPECT_FALSE(readVariadicObjects(nullptr, 3, &nodes));
    EXPECT_EQ(nodes.size(), 2);
}

TEST_F(ObjectContainers, VariadicRefusesOtherUserdataKeepingEarlierObjects) {
    const struct {
        const char* offending;
        size_t kept;
    } cases[] = {{"files", 1}, {"light", 1}, {"node", 1}};
    for (const auto& c : cases) {
        Vector<FakeLayer*> layers;
        pushGlobals({"cc", "layer", c.offending, "layer"});
        EXPECT_FALSE(readVariadicObjects(L, 3, &layers)) << c.offending;
        EXPECT_EQ(static_cast<size_t>(layers.size()), c.kept) << c.offending;
    }
}

TEST_F(ObjectContainers, VariadicSkipsDestroyedObjects) {
    removeRefObject(L, sprite->_luaID);
    Vector<FakeNode*> nodes;
    pushGlobals({"cc", "sprite", "node"});
    EXPECT_TRUE(readVariadicObjects(L, 2, &nodes));
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes.at(0), node);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
