#include "tests/script/ScriptTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <stdlib.h>

#include "engine/base/AutoreleasePool.h"
#include "script/ToluaFix.h"
#include "tests/support/LuaStateFixture.h"
#include "tests/support/ToolProcess.h"

namespace duroz2d {
namespace test {

bool runEncipherTool(const std::string& key, const std::string& sign, const std::string& in,
                     const std::string& out) {
    return runTool(DUROZ_ENCIPHER_TOOL, {key, sign, in, out}) == 0;
}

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

std::string LuaStackTest::eval(const std::string& expression) { return evalLuaExpression(L, expression); }

int LuaStackTest::refGlobal(const char* name) {
    lua_getglobal(L, name);
    int id = refLuaFunction(L, lua_gettop(L));
    lua_pop(L, 1);
    return id;
}

}  // namespace test
}  // namespace duroz2d
