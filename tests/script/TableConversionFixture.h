#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/script/ScriptBridgeFixture.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {

// A Lua state for the table readers and writers, with the engine log
// captured; no script engine is installed, so element assertions are
// logged as "Assert failed: ...".
class TableConversionFixture : public ScriptBridgeFixture {
protected:
    // Leaves the value of a Lua expression as the only stack slot (index 1).
    void pushValue(const std::string& expression) {
        lua_settop(L, 0);
        std::string code = "return " + expression;
        ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=value"), 0) << expression;
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }

    // Runs a writer on an empty stack and checks that it pushed one value,
    // which becomes the global "t" for eval().
    template <class Write>
    void write(Write writer) {
        lua_settop(L, 0);
        writer();
        ASSERT_EQ(lua_gettop(L), 1);
        lua_pushvalue(L, 1);
        setGlobal("t");
    }

    size_t assertions(const std::string& message) const { return log.count("Assert failed: " + message); }

    LogCapture log;
};

}  // namespace test
}  // namespace duroz2d
