#pragma once
#include <gtest/gtest.h>

#include <string>

#include "script/LuaStack.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {

// Runs the project's encipher tool; true when it exited 0.
bool runEncipherTool(const std::string& key, const std::string& sign, const std::string& in,
                     const std::string& out);

// A fully set-up stack of its own for each test, with the log captured.
class LuaStackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk directly (not through the stack); "" or the error text.
    std::string run(const std::string& code);
    // Evaluates an expression; its value as text via tostring.
    std::string eval(const std::string& expression);
    // Stores the global function `name` under a new handler id.
    int refGlobal(const char* name);

    LuaStack* stack = nullptr;
    lua_State* L = nullptr;
    LogCapture log;
};

}  // namespace test
}  // namespace duroz2d
