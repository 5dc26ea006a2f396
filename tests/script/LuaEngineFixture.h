#pragma once
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "engine/base/Ref.h"
#include "script/LuaEngine.h"
#include "script/ScriptHandlerMgr.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {

// The real script engine, installed, on a fresh Lua state for each test.
// The state knows the Lua classes that events push objects as, and a global
// `calls` list to which `record(...)` appends each call's arguments.
class LuaEngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; returns the error text, or "" on success.
    std::string run(const std::string& code);
    // tostring() of a Lua expression.
    std::string eval(const std::string& expression);
    // Stores the Lua function that `expression` gives under a new handler id.
    int handlerOf(const std::string& expression);
    // Whether the id still reaches a function.
    bool hasFunction(int handler);
    // A handler id whose function records its arguments and returns `result`.
    int recordingHandler(const std::string& result = "nil");
    int callCount() { return std::stoi(eval("#calls")); }
    // The object as the events push it.
    void pushAs(Ref* object, const char* typeName);

    ScriptHandlerMgr* mgr() { return ScriptHandlerMgr::getInstance(); }

    LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
    LogCapture logs;
};

}  // namespace test
}  // namespace duroz2d
