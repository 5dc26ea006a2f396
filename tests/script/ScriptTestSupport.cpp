#include "tests/script/ScriptTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
int refLuaFunction(lua_State* L, int index);  // until the reference tables are merged
namespace test {

void LuaStackTest::SetUp() {
    stack = LuaStack::createStack();
    stack->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();  // the test holds the only reference
    L = stack->luaState();
    stack->clearStack();
}

void LuaStackTest::TearDown() {
    stack->release();
    stack = nullptr;
    L = nullptr;
}

std::string LuaStackTest::run(const std::string& code) { return runLuaChunk(L, code); }

std::string LuaStackTest::eval(const std::string& expression) {
    int top = lua_gettop(L);
    std::string code = "return tostring(" + expression + ")";
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=eval") == 0 && lua_pcall(L, 0, 1, 0) == 0) {
        result = lua_tostring(L, -1);
    } else {
        result = std::string("error: ") + lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return result;
}

int LuaStackTest::refGlobal(const char* name) {
    lua_getglobal(L, name);
    int id = refLuaFunction(L, lua_gettop(L));
    lua_pop(L, 1);
    return id;
}

}  // namespace test
}  // namespace duroz2d
