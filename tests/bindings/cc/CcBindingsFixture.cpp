#include "tests/bindings/cc/CcBindingsFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaStack.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {

namespace {

// Lua puts the position of the calling line before every raised message.
const std::string kAt = "test:1: ";

}  // namespace

void CcBindingsFixture::SetUp() {
    engine = LuaEngine::instance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    L = engine->luaStack()->luaState();
    lua_settop(L, 0);
}

void CcBindingsFixture::TearDown() {
    endFrame();
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

void CcBindingsFixture::endFrame() { PoolManager::getInstance()->getCurrentPool()->clear(); }

std::string CcBindingsFixture::run(const std::string& code) { return runLuaChunk(L, code); }

std::string CcBindingsFixture::eval(const std::string& expression) {
    std::string error = run("result = tostring(" + expression + ")");
    if (!error.empty()) {
        return "error: " + error;
    }
    lua_getglobal(L, "result");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

std::string CcBindingsFixture::raised(const std::string& code) {
    std::string error = run(code);
    if (error.compare(0, kAt.size(), kAt) == 0) {
        return error.substr(kAt.size());
    }
    return error.empty() ? "(nothing raised)" : error;
}

void CcBindingsFixture::expectValues(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(eval(c.code), c.expected) << c.code;
    }
}

void CcBindingsFixture::expectRaised(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(raised(c.code), c.expected) << c.code;
    }
}

void CcBindingsFixture::setGlobal(const char* name, Ref* object, const char* luaTypeName) {
    engine->luaStack()->pushRef(object, luaTypeName);
    lua_setglobal(L, name);
}

}  // namespace test
}  // namespace duroz2d
