#include "tests/script/ScriptBridgeFixture.h"

namespace duroz2d {
namespace test {

namespace {

int nativeAddChild(lua_State* L) {
    lua_pushstring(L, "native addChild");
    return 1;
}

template <class T>
void registerClass(lua_State* L, const char* className, const char* luaType, const char* base,
                   lua_CFunction addChild = nullptr) {
    tolua_cclass(L, className, luaType, base, nullptr);
    tolua_beginmodule(L, className);
    if (addChild) {
        tolua_function(L, "addChild", addChild);
    }
    tolua_endmodule(L);
    finishClassRegistration<T>(L, className, luaType);
}

void registerFakeModule(lua_State* L) {
    openTolua(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    for (const char* type : {"cc.Ref", "cc.Node", "cc.Sprite", "cc.Layer", "cc.FileUtils"}) {
        tolua_usertype(L, type);
    }
    registerClass<Ref>(L, "Ref", "cc.Ref", "");
    registerClass<FakeNode>(L, "Node", "cc.Node", "cc.Ref", nativeAddChild);
    registerClass<FakeSprite>(L, "Sprite", "cc.Sprite", "cc.Node");
    registerClass<FakeLayer>(L, "Layer", "cc.Layer", "cc.Node");
    registerClass<FakeFileUtils>(L, "FileUtils", "cc.FileUtils", "");
    tolua_endmodule(L);
    tolua_endmodule(L);
}

}  // namespace

void ScriptBridgeFixture::SetUp() {
    LuaStateFixture::SetUp();
    _savedRtti.swap(luaTypeByRttiName);
    _savedClass.swap(luaTypeByClassName);
    openRefTables(L);
    registerFakeModule(L);
}

void ScriptBridgeFixture::TearDown() {
    LuaStateFixture::TearDown();
    for (Ref* object : _objects) {
        object->release();
    }
    _objects.clear();
    luaTypeByRttiName.swap(_savedRtti);
    luaTypeByClassName.swap(_savedClass);
}

void ScriptBridgeFixture::setGlobal(const char* name) { lua_setglobal(L, name); }

std::string ScriptBridgeFixture::eval(const std::string& expression) {
    int top = lua_gettop(L);
    std::string code = "return tostring(" + expression + ")";
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=eval") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        result = std::string("error: ") + lua_tostring(L, -1);
    } else {
        result = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return result;
}

std::string ScriptBridgeFixture::registryEntry(const char* table, int refid) {
    lua_getfield(L, LUA_REGISTRYINDEX, table);
    lua_rawgeti(L, -1, refid);
    lua_getglobal(L, "tostring");
    lua_insert(L, -2);
    lua_call(L, 1, 1);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 2);
    return text;
}

}  // namespace test
}  // namespace duroz2d
