#include "tests/script/LuaEngineFixture.h"

#include <tolua++.h>

#include "engine/base/AutoreleasePool.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {

namespace {

struct ClassRow {
    const char* name;
    const char* luaType;
    const char* base;
};

// Lua base before subclass, as the module registrars order them.
const ClassRow kClasses[] = {
    {"Ref", "cc.Ref", ""},
    {"Node", "cc.Node", "cc.Ref"},
    {"Layer", "cc.Layer", "cc.Node"},
    {"MenuItem", "cc.MenuItem", "cc.Node"},
    {"Action", "cc.Action", "cc.Ref"},
    {"CallFunc", "cc.CallFunc", "cc.Action"},
    {"Touch", "cc.Touch", "cc.Ref"},
    {"Event", "cc.Event", "cc.Ref"},
    {"EventCustom", "cc.EventCustom", "cc.Event"},
};
const ClassRow kStudioClasses[] = {
    {"Armature", "ccs.Armature", "cc.Node"},
    {"Bone", "ccs.Bone", "cc.Node"},
};

void registerModule(lua_State* L, const char* module, const ClassRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        tolua_usertype(L, rows[i].luaType);
    }
    tolua_module(L, module, 0);
    tolua_beginmodule(L, module);
    for (size_t i = 0; i < count; ++i) {
        tolua_cclass(L, rows[i].name, rows[i].luaType, rows[i].base, nullptr);
    }
    tolua_endmodule(L);
}

void registerTestClasses(lua_State* L) {
    openTolua(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    registerModule(L, "cc", kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    registerModule(L, "ccs", kStudioClasses, sizeof(kStudioClasses) / sizeof(kStudioClasses[0]));
    tolua_endmodule(L);
}

}  // namespace

void LuaEngineFixture::SetUp() {
    engine = LuaEngine::instance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    L = engine->luaStack()->luaState();
    registerTestClasses(L);
    lua_settop(L, 0);
    ASSERT_EQ(run("calls = {}\n"
                  "function record(...) calls[#calls + 1] = {n = select('#', ...), ...} end"),
              "");
}

void LuaEngineFixture::TearDown() {
    // Objects die while the engine is still installed, so their handlers go with them.
    PoolManager::getInstance()->getCurrentPool()->clear();
    ScriptEngineManager::getInstance()->removeScriptEngine();
    ScriptHandlerMgr::getInstance()->reset();
}

std::string LuaEngineFixture::run(const std::string& code) { return runLuaChunk(L, code); }

std::string LuaEngineFixture::eval(const std::string& expression) {
    int top = lua_gettop(L);
    std::string code = "return tostring(" + expression + ")";
    std::string result = "(error)";
    if (luaL_loadstring(L, code.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0) {
        result = lua_tostring(L, -1);
    } else {
        result += lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return result;
}

int LuaEngineFixture::handlerOf(const std::string& expression) {
    int top = lua_gettop(L);
    std::string code = "return " + expression;
    int handler = 0;
    if (luaL_loadstring(L, code.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0) {
        handler = refLuaFunction(L, lua_gettop(L));
    }
    lua_settop(L, top);
    return handler;
}

bool LuaEngineFixture::hasFunction(int handler) {
    pushFunctionById(L, handler);
    bool found = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return found;
}

int LuaEngineFixture::recordingHandler(const std::string& result) {
    return handlerOf("function(...) record(...) return " + result + " end");
}

void LuaEngineFixture::pushAs(Ref* object, const char* typeName) { engine->luaStack()->pushRef(object, typeName); }

}  // namespace test
}  // namespace duroz2d
