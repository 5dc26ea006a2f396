#include <gtest/gtest.h>

#include <string>

#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {
namespace {

int g_destroyed = 0;

struct CountsDestruction {
    std::string text{"a native local that owns memory"};
    ~CountsDestruction() { ++g_destroyed; }
};

int raisesWithLocals(lua_State* L) {
    CountsDestruction local;
    std::string message = local.text;
    return luaL_error(L, "raised from native: %s", message.c_str());
}

using LuaUnwind = LuaStateFixture;

// Lua is linked as its C++ build: an error raised inside a bound function
// unwinds through it as an exception, so native destructors run.
TEST_F(LuaUnwind, ErrorInBoundFunctionRunsDestructors) {
    g_destroyed = 0;
    lua_register(L, "raises", raisesWithLocals);
    std::string error = run("raises()");
    EXPECT_NE(error.find("raised from native: a native local"), std::string::npos) << error;
    EXPECT_EQ(g_destroyed, 1);
    // The state is still usable after the error.
    EXPECT_EQ(run("x = 1 + 1"), "");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
