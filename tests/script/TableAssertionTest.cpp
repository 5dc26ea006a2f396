#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/LuaGeometryConversions.h"
#include "script/LuaValueConversions.h"
#include "tests/script/LuaEngineFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Bound functions as a binding writes them: read the table argument, then
// answer how many elements were taken.
int readValueMap(lua_State* L) {
    ValueMap map;
    luaToValueMap(L, 1, &map, "test.readValueMap");
    lua_pushinteger(L, static_cast<lua_Integer>(map.size()));
    return 1;
}

int readPoints(lua_State* L) {
    std::vector<Vec2> points;
    luaToVec2Vector(L, 1, &points, "test.readPoints");
    lua_pushinteger(L, static_cast<lua_Integer>(points.size()));
    return 1;
}

using TableAssertionTest = LuaEngineFixture;

// With the script engine installed, a refused element inside a table read
// for a call from Lua ends that call with the assertion as its Lua error.
TEST_F(TableAssertionTest, RefusedElementsRaiseInTheCallingScript) {
    lua_register(L, "readValueMap", readValueMap);
    lua_register(L, "readPoints", readPoints);
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"readValueMap({a = 1, f = print})", "ASSERT FAILED ON LUA EXECUTE: not supported type"},
        {"readValueMap((function() local t = {}; t.t = t; return t end)())",
         "ASSERT FAILED ON LUA EXECUTE: table is cyclic or nested too deeply"},
        {"readPoints({{x = 1}, 2})", "ASSERT FAILED ON LUA EXECUTE: vec2 type is needed"},
    };
    for (const auto& c : cases) {
        const std::string code = std::string("ok, result = pcall(function() return ") + c.call + " end)";
        EXPECT_EQ(engine->runString(code.c_str()), 0) << c.call;
        EXPECT_EQ(eval("ok"), "false") << c.call;
        EXPECT_EQ(eval("result"), c.error) << c.call;
        EXPECT_EQ(lua_gettop(L), 0);
    }
    EXPECT_EQ(engine->runString("ok, result = pcall(readValueMap, {a = 1, b = {2}})"), 0);
    EXPECT_EQ(eval("result"), "2");
    EXPECT_FALSE(logs.contains("Assert failed"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
