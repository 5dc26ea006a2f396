#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/LuaValueConversions.h"
#include "tests/script/TableConversionFixture.h"

namespace duroz2d {
namespace test {
namespace {

Value vectorOf(ValueVector values) { return Value(std::move(values)); }
Value mapOf(ValueMap values) { return Value(std::move(values)); }

// A value nested `levels` containers deep: {c = {c = ... {}}}.
Value nested(int levels) {
    Value value{ValueMap()};
    for (int i = 1; i < levels; ++i) {
        value = mapOf({{"c", value}});
    }
    return value;
}

int nestingOf(const Value& value) {
    int levels = 0;
    for (const Value* v = &value; v->getType() == Value::Type::MAP; ++levels) {
        auto found = v->asValueMap().find("c");
        if (found == v->asValueMap().end()) {
            return levels + 1;
        }
        v = &found->second;
    }
    return levels;
}

class ValueTables : public TableConversionFixture {
protected:
    ValueMap readMap(const std::string& table) {
        pushValue(table);
        ValueMap map;
        EXPECT_TRUE(luaToValueMap(L, 1, &map, "cc.Test:read")) << table;
        EXPECT_EQ(lua_gettop(L), 1);
        return map;
    }

    ValueVector readVector(const std::string& table) {
        pushValue(table);
        ValueVector vector;
        EXPECT_TRUE(luaToValueVector(L, 1, &vector, "cc.Test:read")) << table;
        EXPECT_EQ(lua_gettop(L), 1);
        return vector;
    }
};

TEST_F(ValueTables, MapsTakeEveryKindOfValue) {
    const struct {
        const char* table;
        ValueMap expected;
        const char* asserted;  // the one assertion expected, or null
    } cases[] = {
        {"{a = 1, b = 'x', c = true, d = {1, 2}, e = {k = 5}}",
         {{"a", Value(1.0)},
          {"b", Value("x")},
          {"c", Value(true)},
          {"d", vectorOf({Value(1.0), Value(2.0)})},
          {"e", mapOf({{"k", Value(5.0)}})}},
         nullptr},
        {"{10, 20}", {{"1", Value(10.0)}, {"2", Value(20.0)}}, nullptr},
        {"{}", {}, nullptr},
        {"{e = {}, s = 'a\\0b', [1.5] = false}", {{"e", mapOf({})}, {"s", Value("a")}, {"1.5", Value(false)}}, nullptr},
        {"{[true] = 1, [{}] = 2, ok = 3}", {{"ok", Value(3.0)}}, nullptr},
        {"{f = print, n = 1}", {{"n", Value(1.0)}}, "not supported type"},
        {"{v = {1, print, 'z'}}", {{"v", vectorOf({Value(1.0), Value("z")})}}, "not supported type"},
    };
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(readMap(c.table), c.expected) << c.table;
        EXPECT_EQ(log.lines().size(), c.asserted ? 1u : 0u) << c.table;
        if (c.asserted) {
            EXPECT_EQ(assertions(c.asserted), 1u) << c.table;
        }
    }
    // Number 1 and string '1' share a text: one entry survives.
    ValueMap same = readMap("{[1] = 'n', ['1'] = 's'}");
    ASSERT_EQ(same.size(), 1u);
    EXPECT_TRUE(same["1"] == Value("n") || same["1"] == Value("s"));
}

TEST_F(ValueTables, ReadersAddToWhatTheyAreGiven) {
    pushValue("{a = 2, b = 3}");
    ValueMap map{{"a", Value(1)}, {"z", Value(9)}};
    EXPECT_TRUE(luaToValueMap(L, 1, &map, ""));
    EXPECT_EQ(map, (ValueMap{{"a", Value(2.0)}, {"b", Value(3.0)}, {"z", Value(9)}}));

    pushValue("{'x'}");
    ValueVector vector{Value(true)};
    EXPECT_TRUE(luaToValueVector(L, 1, &vector, ""));
    EXPECT_EQ(vector, (ValueVector{Value(true), Value("x")}));
}

TEST_F(ValueTables, IntKeyMapsUseTheLeadingInteger) {
    pushValue("{[3] = 'a', ['7'] = 'b', x = 'c', ['12abc'] = 'd', ['-4'] = 'e', ['99999999999'] = 'f'}");
    ValueMapIntKey map;
    EXPECT_TRUE(luaToValueMapIntKey(L, 1, &map, "cc.Test:read"));
    EXPECT_EQ(map, (ValueMapIntKey{{3, Value("a")},
                                   {7, Value("b")},
                                   {0, Value("c")},
                                   {12, Value("d")},
                                   {-4, Value("e")},
                                   {INT32_MAX, Value("f")}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ValueTables, VectorsSkipNilsAndWhatHasNoValueForm) {
    EXPECT_EQ(readVector("{1, 'two', false}"), (ValueVector{Value(1.0), Value("two"), Value(false)}));
    EXPECT_EQ(readVector("(function() local t = {1, 2, 3}; t[2] = nil; return t end)()"),
              (ValueVector{Value(1.0), Value(3.0)}));
    EXPECT_EQ(readVector("{{}, {{1}}, {a = {}}}"),
              (ValueVector{mapOf({}), vectorOf({vectorOf({Value(1.0)})}), mapOf({{"a", mapOf({})}})}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(readVector("{print, coroutine.create(function() end), 4}"), (ValueVector{Value(4.0)}));
    EXPECT_EQ(assertions("not supported type"), 2u);
}

TEST_F(ValueTables, CyclesAndDeepNestingStopWithAnAssertion) {
    const char* const tooDeep = "table is cyclic or nested too deeply";
    EXPECT_EQ(readMap("(function() local t = {n = 1}; t.self = t; return t end)()"), (ValueMap{{"n", Value(1.0)}}));
    EXPECT_EQ(assertions(tooDeep), 1u);

    log.clear();
    EXPECT_EQ(readVector("(function() local t = {}; for i = 1, 50 do t[i] = t end; return t end)()"), ValueVector());
    EXPECT_EQ(assertions(tooDeep), 50u) << "each reference back is refused at once";

    log.clear();
    // A table met twice side by side is no cycle.
    EXPECT_EQ(readMap("(function() local s = {1}; return {a = s, b = s} end)()"),
              (ValueMap{{"a", vectorOf({Value(1.0)})}, {"b", vectorOf({Value(1.0)})}}));
    EXPECT_TRUE(log.lines().empty());

    for (int levels : {kMaxValueNesting, kMaxValueNesting + 10}) {
        log.clear();
        pushValue("(function() local root = {}; local t = root; for i = 2, " + std::to_string(levels) +
                  " do t.c = {}; t = t.c end; return root end)()");
        Value value;
        EXPECT_TRUE(luaToValue(L, 1, &value, ""));
        EXPECT_EQ(nestingOf(value), kMaxValueNesting) << levels;
        EXPECT_EQ(assertions(tooDeep), levels > kMaxValueNesting ? 1u : 0u) << levels;

        log.clear();
        write([&] { valueToLua(L, nested(levels)); });
        Value back;
        EXPECT_TRUE(luaToValue(L, 1, &back, ""));
        EXPECT_EQ(nestingOf(back), kMaxValueNesting) << levels;
        EXPECT_EQ(assertions(tooDeep), levels > kMaxValueNesting ? 1u : 0u) << levels;
    }
}

TEST_F(ValueTables, SingleValuesAndArguments) {
    const struct {
        const char* lua;
        Value expected;
    } cases[] = {
        {"2.5", Value(2.5)},        {"'2.5'", Value("2.5")}, {"true", Value(true)},
        {"{}", mapOf({})},          {"{7}", vectorOf({Value(7.0)})},
        {"nil", Value("kept")},     {"print", Value("kept")},
    };
    for (const auto& c : cases) {
        pushValue(c.lua);
        Value value("kept");
        EXPECT_TRUE(luaToValue(L, 1, &value, "cc.Test:read")) << c.lua;
        EXPECT_EQ(value, c.expected) << c.lua;
    }
    EXPECT_TRUE(log.lines().empty());
    Value value;
    EXPECT_FALSE(luaToValue(nullptr, 1, &value, ""));
    EXPECT_FALSE(luaToValue(L, 1, nullptr, ""));

    lua_settop(L, 0);
    lua_pushnil(L);  // the object whose method is called
    lua_pushnumber(L, 3);
    lua_pushstring(L, "a");
    lua_newtable(L);
    ValueVector args{Value(0)};
    EXPECT_FALSE(luaArgsToValueVector(L, 0, &args));
    EXPECT_FALSE(luaArgsToValueVector(nullptr, 3, &args));
    EXPECT_TRUE(luaArgsToValueVector(L, lua_gettop(L) - 1, &args));
    EXPECT_EQ(args, (ValueVector{Value(0), Value(3.0), Value("a"), mapOf({})}));
    EXPECT_EQ(lua_gettop(L), 4);
}

TEST_F(ValueTables, PlainVectorsAndTextMaps) {
    pushValue("{1.9, -1.9, '3', 2^40, 'x'}");
    std::vector<int> ints{5};
    EXPECT_TRUE(luaToIntVector(L, 1, &ints, "cc.Test:read"));
    EXPECT_EQ(ints, (std::vector<int>{5, 1, -1, 3, INT32_MIN}));
    EXPECT_EQ(assertions("int type is needed"), 1u);

    pushValue("{'a', 5, 'b\\0c', true}");
    std::vector<std::string> texts;
    EXPECT_TRUE(luaToStringVector(L, 1, &texts, "cc.Test:read"));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "5", "b"}));
    EXPECT_EQ(assertions("string type is needed"), 1u);

    pushValue("{0.5, '2', 2^200, {}}");
    std::vector<float> floats;
    EXPECT_TRUE(luaToFloatVector(L, 1, &floats, "cc.Test:read"));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 2.0f, HUGE_VALF}));
    EXPECT_EQ(assertions("float type is needed"), 1u);

    pushValue("{65537, -1, 7.9, print}");
    std::vector<unsigned short> shorts;
    EXPECT_TRUE(luaToUshortVector(L, 1, &shorts, "cc.Test:read"));
    EXPECT_EQ(shorts, (std::vector<unsigned short>{1, 65535, 7}));
    EXPECT_EQ(assertions("unsigned short type is needed"), 1u);

    log.clear();
    pushValue("{a = '1', [2] = 3, bad = true}");
    std::map<std::string, std::string> textMap{{"a", "old"}, {"z", "kept"}};
    EXPECT_TRUE(luaToStringMap(L, 1, &textMap, "cc.Test:read"));
    EXPECT_EQ(textMap, (std::map<std::string, std::string>{{"a", "1"}, {"2", "3"}, {"z", "kept"}}));
    EXPECT_EQ(assertions("string type is needed"), 1u);
    EXPECT_EQ(lua_gettop(L), 1);

    log.clear();
    EXPECT_FALSE(luaToIntVector(L, 2, &ints, "cc.Test:read"));
    EXPECT_FALSE(luaToStringMap(L, 2, &textMap, "cc.Test:read"));
    EXPECT_TRUE(log.lines().empty()) << "an index beyond the top is refused silently";
}

TEST_F(ValueTables, ReadersRefuseWhatIsNotATable) {
    ValueMap map;
    ValueMapIntKey intMap;
    ValueVector vector;
    std::vector<std::string> texts;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<unsigned short> shorts;
    std::map<std::string, std::string> textMap;
    const std::vector<std::function<bool()>> readers = {
        [&] { return luaToValueMap(L, 1, &map, "cc.Test:read"); },
        [&] { return luaToValueMapIntKey(L, 1, &intMap, "cc.Test:read"); },
        [&] { return luaToValueVector(L, 1, &vector, "cc.Test:read"); },
        [&] { return luaToStringVector(L, 1, &texts, "cc.Test:read"); },
        [&] { return luaToIntVector(L, 1, &ints, "cc.Test:read"); },
        [&] { return luaToFloatVector(L, 1, &floats, "cc.Test:read"); },
        [&] { return luaToUshortVector(L, 1, &shorts, "cc.Test:read"); },
        [&] { return luaToStringMap(L, 1, &textMap, "cc.Test:read"); },
    };
    for (const auto& read : readers) {
        pushValue("'text'");
        log.clear();
        EXPECT_FALSE(read());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cc.Test:read argument #1 is 'string'; 'table' expected."), std::string::npos);
    }
    EXPECT_TRUE(map.empty() && intMap.empty() && vector.empty() && texts.empty() && ints.empty() &&
                floats.empty() && shorts.empty() && textMap.empty());
    EXPECT_FALSE(luaToValueMap(nullptr, 1, &map, ""));
    EXPECT_FALSE(luaToValueVector(L, 1, nullptr, ""));
}

TEST_F(ValueTables, WritersPushOneValueEach) {
    const struct {
        Value value;
        const char* lua;  // tostring() of what was pushed, or of t.k for a table
    } cases[] = {
        {Value(3), "3"},
        {Value(2.5f), "2.5"},
        {Value(-0.25), "-0.25"},
        {Value(true), "true"},
        {Value("text"), "text"},
        {Value(), "nil"},
        {Value(static_cast<unsigned char>(7)), "nil"},
        {Value(7u), "nil"},
    };
    for (const auto& c : cases) {
        write([&] { valueToLua(L, c.value); });
        EXPECT_EQ(eval("t"), c.lua);
    }

    write([&] { valueMapIntKeyToLua(L, ValueMapIntKey{{5, Value(true)}, {-3, Value()}}); });
    EXPECT_EQ(eval("type(next(t)) .. ':' .. next(t) .. ':' .. tostring(t['5']) .. ':' .. tostring(next(t, '5'))"),
              "string:5:true:nil");
    write([&] { valueVectorToLua(L, ValueVector{Value(true), Value(), Value(2), Value(1u)}); });
    EXPECT_EQ(eval("#t .. ':' .. tostring(t[1]) .. ':' .. t[2]"), "2:true:2");
    write([&] { valueMapToLua(L, ValueMap{{"a", Value(1)}, {"none", Value()}, {"v", vectorOf({Value("x")})}}); });
    EXPECT_EQ(eval("t.a .. ':' .. tostring(t.none) .. ':' .. t.v[1]"), "1:nil:x");
    write([&] { valueToLua(L, mapOf({{"m", Value(ValueMapIntKey{{1, Value("one")}})}})); });
    EXPECT_EQ(eval("t.m['1']"), "one");

    write([&] { stringVectorToLua(L, {"a", std::string("b\0c", 3)}); });
    EXPECT_EQ(eval("#t .. t[1] .. t[2]"), "2ab");
    write([&] { intVectorToLua(L, {INT32_MIN, 2}); });
    EXPECT_EQ(eval("t[1] .. ',' .. t[2]"), "-2147483648,2");
    write([&] { floatVectorToLua(L, {0.5f}); });
    EXPECT_EQ(eval("t[1]"), "0.5");
    write([&] { ushortVectorToLua(L, {65535}); });
    EXPECT_EQ(eval("t[1]"), "65535");
    write([&] { stringMapToLua(L, {{"b", "2"}, {"a", "1"}}); });
    EXPECT_EQ(eval("t.a .. t.b"), "12");
    write([&] { intVectorToLua(L, {}); });
    EXPECT_EQ(eval("#t"), "0");
    EXPECT_TRUE(log.lines().empty());

    valueToLua(nullptr, Value(1));
    valueMapToLua(nullptr, ValueMap());
    stringMapToLua(nullptr, {});
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(ValueTables, ValueTreesSurviveTheTripThroughLua) {
    const Value tree = mapOf({{"name", Value("hero")},
                              {"level", Value(12.0)},
                              {"alive", Value(true)},
                              {"items", vectorOf({Value("sword"), mapOf({{"gold", Value(3.5)}}), vectorOf({})})},
                              {"empty", mapOf({})}});
    // An empty vector comes back as an empty map: {} reads as a map.
    const Value expected = mapOf({{"name", Value("hero")},
                                  {"level", Value(12.0)},
                                  {"alive", Value(true)},
                                  {"items", vectorOf({Value("sword"), mapOf({{"gold", Value(3.5)}}), mapOf({})})},
                                  {"empty", mapOf({})}});
    write([&] { valueToLua(L, tree); });
    Value back;
    EXPECT_TRUE(luaToValue(L, 1, &back, ""));
    EXPECT_EQ(back, expected);

    const std::vector<std::string> texts{"x", "", "3"};
    write([&] { stringVectorToLua(L, texts); });
    std::vector<std::string> textsBack;
    EXPECT_TRUE(luaToStringVector(L, 1, &textsBack, ""));
    EXPECT_EQ(textsBack, texts);
    const std::vector<float> floats{0.1f, -FLT_MAX};
    write([&] { floatVectorToLua(L, floats); });
    std::vector<float> floatsBack;
    EXPECT_TRUE(luaToFloatVector(L, 1, &floatsBack, ""));
    EXPECT_EQ(floatsBack, floats);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
