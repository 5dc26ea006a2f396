#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/script/ScriptBridgeFixture.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {

// A Lua state for the table readers and writers, with the engine log
// captured; no script engine is installed, so element assertions are
// logged as "Assert failed: ...".
class TableConversionFixture : public ScriptBridgeFixture {
protected:
    template <class T>
    using Reader = bool (*)(lua_State*, int, T*, const char*);
    template <class T>
    using Writer = void (*)(lua_State*, const T&);
    // The test's text form of a value, compared whole.
    template <class T>
    using Describe = std::string (*)(const T&);

    struct ReadCase {
        const char* table;
        std::string expected;  // description of the value afterwards
        size_t reports = 0;    // lines logged by nested readers
    };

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

    // Each case reads into a copy of `initial`, succeeds and leaves the stack.
    template <class T>
    void expectReads(Reader<T> reader, Describe<T> describe, const T& initial, const std::vector<ReadCase>& cases) {
        for (const ReadCase& c : cases) {
            pushValue(c.table);
            log.clear();
            T out = initial;
            EXPECT_TRUE(reader(L, 1, &out, "cc.Test:read")) << c.table;
            EXPECT_EQ(describe(out), c.expected) << c.table;
            EXPECT_EQ(log.lines().size(), c.reports) << c.table;
            EXPECT_EQ(lua_gettop(L), 1) << c.table;
        }
    }

    // What is not a table: false, one report, the value untouched; a null
    // state or result: false and silence.
    template <class T>
    void expectRefuses(Reader<T> reader, Describe<T> describe, const T& initial) {
        for (const char* value : {"5", "'x'", "nil"}) {
            pushValue(value);
            log.clear();
            T out = initial;
            EXPECT_FALSE(reader(L, 1, &out, "cc.Test:read")) << value;
            EXPECT_EQ(describe(out), describe(initial)) << value;
            ASSERT_EQ(log.lines().size(), 1u) << value;
            EXPECT_NE(log.lines()[0].find("cc.Test:read argument #1 is '"), std::string::npos);
            EXPECT_NE(log.lines()[0].find("'; 'table' expected."), std::string::npos);
            EXPECT_FALSE(reader(nullptr, 1, &out, "f"));
            EXPECT_FALSE(reader(L, 1, nullptr, "f"));
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }

    // The writer's table read back into `initial` gives the value again; a
    // null state pushes nothing.
    template <class T>
    void expectRoundTrip(Writer<T> writer, Reader<T> reader, Describe<T> describe, const T& value,
                         const T& initial = T()) {
        write([&] { writer(L, value); });
        T back = initial;
        EXPECT_TRUE(reader(L, 1, &back, ""));
        EXPECT_EQ(describe(back), describe(value));
        writer(nullptr, value);
        EXPECT_EQ(lua_gettop(L), 1);
    }

    size_t assertions(const std::string& message) const { return log.count("Assert failed: " + message); }

    LogCapture log;
};

}  // namespace test
}  // namespace duroz2d
