#include <gtest/gtest.h>

#include <string>

#include "script/ToluaFix.h"
#include "tests/script/ScriptBridgeFixture.h"

namespace duroz2d {
namespace test {
namespace {

using ObjectProxies = ScriptBridgeFixture;

void* recordedAddress(lua_State* L, int refid) {
    lua_getfield(L, LUA_REGISTRYINDEX, TOLUA_REFID_PTR_MAPPING);
    lua_rawgeti(L, -1, refid);
    void* address = lua_touserdata(L, -1);
    lua_pop(L, 2);
    return address;
}

int push(lua_State* L, Ref* object, const char* type) {
    return pushRefObject(L, object->_ID, &object->_luaID, object, type);
}

TEST_F(ObjectProxies, SameObjectYieldsSameProxyAndFirstPushAloneRecords) {
    FakeSprite* sprite = make<FakeSprite>();
    EXPECT_EQ(sprite->_luaID, 0);
    EXPECT_EQ(push(L, sprite, "cc.Node"), 0);
    setGlobal("first");
    EXPECT_EQ(sprite->_luaID, sprite->_ID);
    EXPECT_EQ(recordedAddress(L, sprite->_ID), sprite);
    // Named after its run-time class, in the proxy and in the type table.
    EXPECT_EQ(registryEntry(TOLUA_REFID_TYPE_MAPPING, sprite->_ID), "cc.Sprite");
    EXPECT_EQ(eval("tolua.type(first)"), "cc.Sprite");

    EXPECT_EQ(push(L, sprite, "cc.Ref"), 0);
    setGlobal("second");
    EXPECT_EQ(eval("rawequal(first, second)"), "true");
    EXPECT_EQ(registryEntry(TOLUA_REFID_TYPE_MAPPING, sprite->_ID), "cc.Sprite");
}

TEST_F(ObjectProxies, UnregisteredSubclassKeepsMostDerivedNameItWasGiven) {
    FakeCustomSprite* custom = make<FakeCustomSprite>();
    push(L, custom, "cc.Sprite");
    setGlobal("p");
    push(L, custom, "cc.Node");
    lua_pop(L, 1);
    EXPECT_EQ(eval("tolua.type(p)"), "cc.Sprite");
    EXPECT_EQ(registryEntry(TOLUA_REFID_TYPE_MAPPING, custom->_ID), "cc.Sprite");
}

TEST_F(ObjectProxies, NullObjectOrLuaIdPushesNil) {
    FakeNode* node = make<FakeNode>();
    int top = lua_gettop(L);
    EXPECT_EQ(pushRefObject(L, 7, &node->_luaID, nullptr, "cc.Node"), -1);
    EXPECT_EQ(pushRefObject(L, node->_ID, nullptr, node, "cc.Node"), -1);
    EXPECT_EQ(lua_gettop(L), top + 2);
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_TRUE(lua_isnil(L, -2));
    EXPECT_EQ(node->_luaID, 0);
    EXPECT_EQ(recordedAddress(L, node->_ID), nullptr);
}

TEST_F(ObjectProxies, UnregisteredTypeNamePushesNilButRecords) {
    FakeCustomSprite* custom = make<FakeCustomSprite>();
    int top = lua_gettop(L);
    EXPECT_EQ(push(L, custom, "cc.Unknown"), 0);
    EXPECT_EQ(lua_gettop(L), top + 1);
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_EQ(recordedAddress(L, custom->_ID), custom);
    // No proxy was ever made: the pin is dropped, no proxy is found.
    EXPECT_EQ(removeRefObject(L, custom->_luaID), -3);
}

TEST_F(ObjectProxies, ScriptFieldsLiveWhileObjectLivesAndGoWithIt) {
    FakeNode* node = make<FakeNode>();
    push(L, node, "cc.Node");
    setGlobal("p");
    ASSERT_EQ(run("p.score = 42; p = nil; collectgarbage('collect'); collectgarbage('collect')"), "");
    push(L, node, "cc.Node");
    setGlobal("p");
    EXPECT_EQ(eval("p.score"), "42");
    EXPECT_EQ(eval("tolua.isnull(p)"), "false");

    EXPECT_EQ(removeRefObject(L, node->_luaID), 0);
    // A script still holding the proxy sees neither its fields nor an object.
    EXPECT_EQ(eval("p.score"), "nil");
    EXPECT_EQ(eval("tolua.isnull(p)"), "true");
    EXPECT_EQ(recordedAddress(L, node->_ID), nullptr);
    EXPECT_EQ(registryEntry(TOLUA_REFID_TYPE_MAPPING, node->_ID), "nil");
    lua_getfield(L, LUA_REGISTRYINDEX, TOLUA_VALUE_ROOT);
    lua_pushlightuserdata(L, node);
    lua_rawget(L, -2);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 2);
}

TEST_F(ObjectProxies, RemoveResultCodes) {
    FakeNode* node = make<FakeNode>();
    EXPECT_EQ(removeRefObject(L, 0), -1);  // never pushed: Lua id still 0
    push(L, node, "cc.Node");
    lua_pop(L, 1);
    EXPECT_EQ(removeRefObject(L, node->_luaID), 0);
    EXPECT_EQ(removeRefObject(L, node->_luaID), -2);

    // A proxy that was collected after its pin went.
    FakeNode* other = make<FakeNode>();
    push(L, other, "cc.Node");
    lua_pop(L, 1);
    unpinValue(L, other);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(removeRefObject(L, other->_luaID), -3);
}

TEST_F(ObjectProxies, RemoveWithoutRecordedTypeReportsOnStandardOutput) {
    FakeCustomSprite* custom = make<FakeCustomSprite>();
    push(L, custom, nullptr);  // unregistered class and no name to fall back on
    lua_pop(L, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(removeRefObject(L, custom->_luaID), -1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[LUA ERROR] remove Ref object with NULL type, refid: " + std::to_string(custom->_ID)),
              std::string::npos)
        << out;
}

TEST_F(ObjectProxies, RemoveLeavesOtherObjectsAlone) {
    FakeNode* a = make<FakeNode>();
    FakeNode* b = make<FakeNode>();
    push(L, a, "cc.Node");
    setGlobal("a");
    push(L, b, "cc.Node");
    setGlobal("b");
    EXPECT_EQ(removeRefObject(L, a->_luaID), 0);
    EXPECT_EQ(eval("tolua.isnull(a)"), "true");
    EXPECT_EQ(eval("tolua.isnull(b)"), "false");
    EXPECT_EQ(recordedAddress(L, b->_ID), b);
}

TEST_F(ObjectProxies, IsNullOnValuesThatHoldNoObject) {
    lua_pushlightuserdata(L, nullptr);
    setGlobal("nullLight");
    lua_pushlightuserdata(L, this);
    setGlobal("light");
    for (const char* call : {"tolua.isnull()", "tolua.isnull(nil)", "tolua.isnull(5)", "tolua.isnull({})",
                             "tolua.isnull(nullLight)", "tolua.isnull(light)", "tolua.isnull(io.stdout, nil)"}) {
        EXPECT_EQ(eval(call), "true") << call;
    }
}

TEST_F(ObjectProxies, PinnedPushAndPlainPush) {
    FakeNode* node = make<FakeNode>();
    FakeFileUtils files;
    int top = lua_gettop(L);
    pushPinnedUsertype(L, nullptr, "cc.Node");
    pushPinnedUsertype(L, node, "cc.Missing");
    pushUsertypeOrNil(L, &files, "cc.Missing");
    pushUsertypeOrNil(L, nullptr, "cc.FileUtils");
    EXPECT_EQ(lua_gettop(L), top + 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(lua_isnil(L, -i)) << i;
    }
    lua_settop(L, top);

    pushUsertypeOrNil(L, &files, "cc.FileUtils");
    setGlobal("files");
    EXPECT_EQ(eval("tolua.type(files)"), "cc.FileUtils");
    lua_getfield(L, LUA_REGISTRYINDEX, TOLUA_VALUE_ROOT);
    lua_pushlightuserdata(L, &files);
    lua_rawget(L, -2);
    EXPECT_TRUE(lua_isnil(L, -1)) << "a plain push is not pinned";
    lua_settop(L, top);
}

TEST_F(ObjectProxies, OpenToluaAddsToAPlainlyOpenedStateOnce) {
    lua_State* plain = luaL_newstate();
    luaL_openlibs(plain);
    tolua_open(plain);
    openTolua(plain);
    openTolua(plain);
    EXPECT_EQ(lua_gettop(plain), 0);
    ASSERT_EQ(luaL_dostring(plain,
                            "assert(type(tolua.isnull) == 'function' and type(tolua.getcfunction) == 'function' "
                            "and type(tolua.iskindof) == 'function' and type(tolua.cast) == 'function')"),
              0)
        << lua_tostring(plain, -1);
    lua_getfield(plain, LUA_REGISTRYINDEX, TOLUA_VALUE_ROOT);
    EXPECT_TRUE(lua_istable(plain, -1));
    lua_close(plain);
}

// All that a caller can see of one reading of argument `lo`.
struct SelfReading {
    bool accepted = false;
    void* object = nullptr;
    int errIndex = 0;
    int errArray = 0;
    std::string errType;
    int top = 0;
    int slotType = LUA_TNONE;
    bool slotKept = false;           // argument 1 still holds the value given
    const void* slotUserdata = nullptr;  // else the userdata put there
};

bool readByTolua(lua_State* L, int lo, const char* type, void** object, tolua_Error* err) {
    if (!tolua_isusertype(L, lo, type, 0, err)) {
        return false;
    }
    *object = tolua_tousertype(L, lo, nullptr);
    return true;
}

using SelfReader = bool (*)(lua_State*, int, const char*, void**, tolua_Error*);

SelfReading readSelf(lua_State* L, const std::string& expression, int lo, const char* type, SelfReader read) {
    lua_settop(L, 0);
    std::string code = "return " + expression;
    SelfReading reading;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=value") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        ADD_FAILURE() << lua_tostring(L, -1);
        return reading;
    }
    lua_pushvalue(L, 1);
    lua_setglobal(L, "given");
    tolua_Error err{0, 0, nullptr};
    reading.accepted = read(L, lo, type, &reading.object, &err);
    if (!reading.accepted) {
        reading.errIndex = err.index;
        reading.errArray = err.array;
        reading.errType = err.type ? err.type : "(null)";
    }
    reading.top = lua_gettop(L);
    reading.slotType = lua_type(L, 1);
    lua_getglobal(L, "given");
    reading.slotKept = lua_rawequal(L, 1, -1) != 0;
    lua_pop(L, 1);
    reading.slotUserdata = lua_touserdata(L, 1);
    lua_settop(L, 0);
    return reading;
}

using SelfObjects = ScriptBridgeFixture;

// The wrappers read their object with readSelfUsertype in place of tolua++'s
// check and read: every value must fare exactly as it does with tolua++.
TEST_F(SelfObjects, ReadLikeToluaOnEveryKindOfValue) {
    FakeSprite* sprite = make<FakeSprite>();
    push(L, sprite, "cc.Sprite");
    setGlobal("sprite");
    FakeNode* node = make<FakeNode>();
    push(L, node, "cc.Node");
    setGlobal("node");
    FakeNode* gone = make<FakeNode>();
    push(L, gone, "cc.Node");
    setGlobal("gone");
    ASSERT_EQ(removeRefObject(L, gone->_ID), 0);
    lua_pushlightuserdata(L, this);
    setGlobal("light");

    const char* values[] = {"sprite", "node", "gone", "nil", "5", "'cc.Sprite'", "{}",
                            "{['.c_instance'] = sprite}", "{['.c_instance'] = 5}", "io.stdout", "light", "print"};
    for (const char* type : {"cc.Sprite", "cc.Node", "cc.Ref", "cc.Layer"}) {
        for (const char* value : values) {
            for (int lo : {1, 2}) {
                SelfReading ours = readSelf(L, value, lo, type, readSelfUsertype);
                SelfReading theirs = readSelf(L, value, lo, type, readByTolua);
                const std::string what = std::string(value) + " as " + type + " at " + std::to_string(lo);
                EXPECT_EQ(ours.accepted, theirs.accepted) << what;
                EXPECT_EQ(ours.object, theirs.object) << what;
                EXPECT_EQ(ours.errIndex, theirs.errIndex) << what;
                EXPECT_EQ(ours.errArray, theirs.errArray) << what;
                EXPECT_EQ(ours.errType, theirs.errType) << what;
                EXPECT_EQ(ours.top, theirs.top) << what;
                EXPECT_EQ(ours.slotType, theirs.slotType) << what;
                EXPECT_EQ(ours.slotKept, theirs.slotKept) << what;
                EXPECT_EQ(ours.slotUserdata, theirs.slotUserdata) << what;
            }
        }
    }
    // What the cases above rest on.
    EXPECT_EQ(readSelf(L, "sprite", 1, "cc.Sprite", readSelfUsertype).object, sprite);
    EXPECT_EQ(readSelf(L, "sprite", 1, "cc.Node", readSelfUsertype).object, sprite);
    EXPECT_FALSE(readSelf(L, "node", 1, "cc.Sprite", readSelfUsertype).accepted);
    SelfReading destroyed = readSelf(L, "gone", 1, "cc.Node", readSelfUsertype);
    EXPECT_TRUE(destroyed.accepted);
    EXPECT_EQ(destroyed.object, nullptr);
}

using HandlerIds = ScriptBridgeFixture;

TEST_F(HandlerIds, IdsCountUpAndAreNeverReused) {
    ASSERT_EQ(run("f = function() return 'f' end; g = function() return 'g' end; t = {}"), "");
    lua_getglobal(L, "f");
    int first = refLuaFunction(L, lua_gettop(L));
    lua_getglobal(L, "t");
    EXPECT_EQ(refLuaFunction(L, lua_gettop(L)), 0);
    lua_settop(L, 0);
    EXPECT_GT(first, 0);

    unrefLuaFunction(L, first);
    pushFunctionById(L, first);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);

    lua_getglobal(L, "g");
    int second = refLuaFunction(L, 1);
    lua_pop(L, 1);
    EXPECT_EQ(second, first + 1);

    pushFunctionById(L, second);
    lua_call(L, 0, 1);
    EXPECT_STREQ(lua_tostring(L, -1), "g");
    lua_pop(L, 1);
    unrefLuaFunction(L, 123456789);  // no function under it: nothing changes
    pushFunctionById(L, second);
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);
}

TEST_F(HandlerIds, RelativeIndexStoresTheFunctionAtIt) {
    ASSERT_EQ(run("f = function() return 'f' end"), "");
    lua_getglobal(L, "f");
    int id = refLuaFunction(L, -1);
    lua_pop(L, 1);
    ASSERT_GT(id, 0);
    pushFunctionById(L, id);
    ASSERT_TRUE(lua_isfunction(L, -1));
    lua_call(L, 0, 1);
    EXPECT_STREQ(lua_tostring(L, -1), "f");
    lua_pop(L, 1);
}

// A binding that takes a Lua function, reporting through tolua++.
int takesHandler(lua_State* L) {
    tolua_Error err;
    if (!checkFunctionArg(L, 2, "LUA_FUNCTION", 1, &err)) {
        tolua_error(L, "#ferror in function 'registerScriptHandler'.", &err);
    }
    return 0;
}

TEST_F(HandlerIds, FunctionArgumentCheck) {
    lua_register(L, "takesHandler", takesHandler);
    EXPECT_EQ(run("takesHandler(1, function() end)"), "");
    // Omitted, even though the binding marks it optional.
    std::string error = run("takesHandler(1)");
    EXPECT_NE(error.find("'[not function]' expected"), std::string::npos) << error;
    error = run("takesHandler(1, {})");
    EXPECT_NE(error.find("argument #2 is 'table'; '[not function]' expected"), std::string::npos) << error;

    tolua_Error err{};
    lua_settop(L, 0);
    lua_pushnil(L);
    EXPECT_EQ(checkFunctionArg(L, 2, nullptr, 1, &err), 0);
    EXPECT_EQ(err.index, 2);
    EXPECT_EQ(err.array, 0);
    EXPECT_STREQ(err.type, "[not function]");
    lua_settop(L, 0);
}

using ToluaFunctions = ScriptBridgeFixture;

TEST_F(ToluaFunctions, GetCFunctionFindsTheReplacedNativeFunction) {
    FakeSprite* sprite = make<FakeSprite>();
    pushRefObject(L, sprite->_ID, &sprite->_luaID, sprite, "cc.Sprite");
    setGlobal("sprite");
    ASSERT_EQ(run("cc.Node.addChild = function() return 'script addChild' end"), "");
    EXPECT_EQ(eval("sprite:addChild()"), "script addChild");
    EXPECT_EQ(eval("tolua.getcfunction(cc.Node, 'addChild')()"), "native addChild");
    EXPECT_EQ(eval("tolua.getcfunction(sprite, 'addChild')()"), "native addChild");
    EXPECT_EQ(eval("select('#', tolua.getcfunction(sprite, 'noSuchMethod'))"), "0");
}

TEST_F(ToluaFunctions, GetCFunctionLooksOnlyInBackupTables) {
    ASSERT_EQ(run("plain = setmetatable({}, {addChild = print})\n"
                  "keyed = setmetatable({}, {['.backup'] = {[5] = 'number key', ['5'] = 'text key'}})\n"
                  "cyclic = {}; setmetatable(cyclic, cyclic)"),
              "");
    EXPECT_EQ(eval("select('#', tolua.getcfunction(plain, 'addChild'))"), "0");
    EXPECT_EQ(eval("tolua.getcfunction(keyed, 5)"), "number key");
    EXPECT_EQ(eval("select('#', tolua.getcfunction(cyclic, 'x'))"), "0");
}

TEST_F(ToluaFunctions, ArgumentErrors) {
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"tolua.getcfunction(cc.Node, {})", "Invalid argument #2 to getcfunction: string expected."},
        {"tolua.getcfunction(1, {})", "Invalid argument #2 to getcfunction: string expected."},
        {"tolua.getcfunction(1, 'x')", "Invalid argument #1 to getcfunction: class or object expected."},
        {"tolua.iskindof(1, 'cc.Node')", "Invalid argument #1 to iskindof: class or object expected."},
        {"tolua.iskindof(cc.Node)", "bad argument #2 to 'iskindof' (string expected, got no value)"},
        {"tolua.iskindof(1, {})", "bad argument #2 to 'iskindof' (string expected, got table)"},
    };
    for (const auto& c : cases) {
        std::string error = run(std::string("local r = ") + c.call);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.call << ": " << error;
    }
}

TEST_F(ToluaFunctions, IsKindOf) {
    FakeSprite* sprite = make<FakeSprite>();
    FakeNode* node = make<FakeNode>();
    pushRefObject(L, sprite->_ID, &sprite->_luaID, sprite, "cc.Sprite");
    setGlobal("sprite");
    pushRefObject(L, node->_ID, &node->_luaID, node, "cc.Node");
    setGlobal("node");
    ASSERT_EQ(run("wrapped = setmetatable({['.c_instance'] = sprite}, {})"), "");
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"tolua.iskindof(sprite, 'cc.Sprite')", "true"}, {"tolua.iskindof(sprite, 'cc.Node')", "true"},
        {"tolua.iskindof(sprite, 'cc.Ref')", "true"},    {"tolua.iskindof(node, 'cc.Sprite')", "false"},
        {"tolua.iskindof(sprite, 'cc.Layer')", "false"}, {"tolua.iskindof(cc.Sprite, 'cc.Node')", "false"},
        {"tolua.iskindof(wrapped, 'cc.Node')", "true"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eval(c.call), c.result) << c.call;
    }
}

TEST_F(ToluaFunctions, DumpLuaStackFormat) {
    lua_settop(L, 0);
    lua_pushboolean(L, 1);
    lua_pushnumber(L, 1.5);
    lua_pushstring(L, "text");
    lua_newtable(L);
    testing::internal::CaptureStdout();
    dumpLuaStack(L, "here");
    dumpLuaStack(L, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    const std::string one =
        "Total [4] in lua stack: here\n"
        "  [-1] table\n"
        "  [-2] string text\n"
        "  [-3] number 1.5\n"
        "  [-4] boolean true\n"
        "\n";
    EXPECT_EQ(out, one + "Total [4] in lua stack: \n" + one.substr(one.find('\n') + 1));
    EXPECT_EQ(lua_gettop(L), 4);
    lua_settop(L, 0);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
