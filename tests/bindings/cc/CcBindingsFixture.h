#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <lua.hpp>

#include "engine/base/Ref.h"
#include "script/LuaEngine.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {

// The script engine as the application installs it, with module "cc"
// registered by the stack's own set-up, on a fresh state for each test.
class CcBindingsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a one-line chunk; returns the error text, or "" on success.
    std::string run(const std::string& code);
    // tostring() of a Lua expression, or "error: " and the error text.
    std::string eval(const std::string& expression);
    // What a one-line chunk raises, without the position Lua puts first.
    std::string raised(const std::string& code);
    // A chunk or expression and what it gives or raises.
    struct Case {
        std::string code;
        std::string expected;
    };
    // eval() of each expression.
    void expectValues(std::initializer_list<Case> cases);
    // raised() by each chunk.
    void expectRaised(std::initializer_list<Case> cases);
    // The object's proxy under `luaTypeName`, as the global `name`.
    void setGlobal(const char* name, Ref* object, const char* luaTypeName);
    // The native object behind a global's proxy.
    template <class T>
    T* global(const char* name) {
        lua_getglobal(L, name);
        void* object = lua_isuserdata(L, -1) ? *static_cast<void**>(lua_touserdata(L, -1)) : nullptr;
        lua_pop(L, 1);
        return static_cast<T*>(object);
    }
    // Ends the frame: the autorelease pool lets go of what it holds.
    void endFrame();

    LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
    LogCapture logs;
};

}  // namespace test
}  // namespace duroz2d
