#pragma once
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

namespace duroz2d {
namespace test {

// Runs a chunk on L under lua_pcall, leaving L's stack as found; returns
// the error text, or "" on success.
std::string runLuaChunk(lua_State* L, const std::string& code);
// tostring() of a Lua expression on L, leaving L's stack as found; the
// error text after "error: " when it fails.
std::string evalLuaExpression(lua_State* L, const std::string& expression);

// A bare Lua state with the standard libraries, fresh for each test.
class LuaStateFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; returns the error text, or "" on success.
    std::string run(const std::string& code);

    lua_State* L = nullptr;
};

}  // namespace test
}  // namespace duroz2d
