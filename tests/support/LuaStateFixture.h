#pragma once
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

namespace duroz2d {
namespace test {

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
