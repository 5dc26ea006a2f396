#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script/LuaBasicConversions.h"
#include "tests/script/ScriptBridgeFixture.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

class ArgumentReaders : public ScriptBridgeFixture {
protected:
    // Leaves the value of a Lua expression as the only stack slot.
    void pushValue(const std::string& expression) {
        lua_settop(L, 0);
        std::string code = "return " + expression;
        ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=value"), 0);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }

    template <class Out, class Reader>
    Out read(Reader reader, const std::string& expression, Out initial) {
        pushValue(expression);
        Out out = initial;
        EXPECT_TRUE(reader(L, 1, &out, "cc.Test:read")) << expression;
        return out;
    }

    LogCapture log;
};

TEST_F(ArgumentReaders, Int32SaturatesOutOfRange) {
    const struct {
        const char* value;
        int32_t expected;
    } cases[] = {
        {"3.9", 3}, {"-3.9", -3}, {"2147483647", INT32_MAX}, {"-2147483648.7", INT32_MIN},
        {"2147483648", INT32_MIN}, {"4294967295", INT32_MIN}, {"-1e300", INT32_MIN}, {"0/0", INT32_MIN},
        {"'12'", 12}, {"' 0x10 '", 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read<int32_t>(luaToInt32, c.value, 7), c.expected) << c.value;
        EXPECT_EQ(read<int32_t>(luaToLong, c.value, 7), c.expected) << c.value;
        EXPECT_EQ(read<int32_t>(luaToSsize, c.value, 7), c.expected) << c.value;
    }
}

TEST_F(ArgumentReaders, UnsignedReadersKeepLowBits) {
    const struct {
        const char* value;
        uint32_t uint32;
        uint16_t ushort;
        uint16_t byte;
    } cases[] = {
        {"-1", 4294967295u, 65535, 255},  {"4294967296", 0, 0, 0},     {"65537", 65537, 1, 1},
        {"255.9", 255, 255, 255},         {"256", 256, 256, 0},        {"300", 300, 300, 44},
        {"2^63", 0, 0, 0},                {"-2^63", 0, 0, 0},          {"0/0", 0, 0, 0},
        {"2^40 + 5", 5, 0, 0},            {"2147483648", 2147483648u, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read<uint32_t>(luaToUint32, c.value, 7), c.uint32) << c.value;
        EXPECT_EQ(read<uint32_t>(luaToULong, c.value, 7), c.uint32) << c.value;
        EXPECT_EQ(read<uint16_t>(luaToUshort, c.value, 7), c.ushort) << c.value;
        EXPECT_EQ(read<uint16_t>(luaToUint16, c.value, 7), c.byte) << c.value;
    }
}

TEST_F(ArgumentReaders, LongLongAndNumber) {
    EXPECT_EQ(read<int64_t>(luaToLongLong, "-2^53 - 0.5", 0), -(int64_t(1) << 53));
    EXPECT_EQ(read<int64_t>(luaToLongLong, "4294967296.9", 0), 4294967296);
    EXPECT_EQ(read<int64_t>(luaToLongLong, "2^63", 0), INT64_MIN);
    EXPECT_EQ(read<double>(luaToNumber, "'12'", 0), 12);
    EXPECT_EQ(read<double>(luaToNumber, "-0.25", 0), -0.25);
}

TEST_F(ArgumentReaders, ZeroIsReadAsZero) {
    EXPECT_EQ(read<double>(luaToNumber, "0", 7), 0);
    EXPECT_EQ(read<double>(luaToNumber, "'0'", 7), 0);
    EXPECT_EQ(read<double>(luaToNumber, "' 0x0 '", 7), 0);
    EXPECT_EQ(read<int32_t>(luaToInt32, "0", 7), 0);
    EXPECT_EQ(read<int32_t>(luaToInt32, "-0.5", 7), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ArgumentReaders, TextAndBoolean) {
    EXPECT_EQ(read<std::string>(luaToStdString, "nil", "old"), "");
    EXPECT_EQ(read<std::string>(luaToStdString, "'ab\\0cd'", ""), "ab");
    EXPECT_EQ(read<std::string>(luaToStdString, "12", ""), "12");
    EXPECT_EQ(read<std::string>(luaToStdString, "1.5", ""), "1.5");
    EXPECT_EQ(lua_type(L, 1), LUA_TSTRING) << "a number read as text becomes text in its slot";
    EXPECT_FALSE(read<bool>(luaToBool, "nil", true));
    EXPECT_FALSE(read<bool>(luaToBool, "false", true));
    EXPECT_TRUE(read<bool>(luaToBool, "true", false));
}

TEST_F(ArgumentReaders, RefusedValuesAreReportedOnceAndLeaveTheResult) {
    const struct {
        const char* value;
        int which;  // 0 text, 1 number, 2 boolean
        const char* actual;
        const char* expected;
    } cases[] = {
        {"true", 0, "boolean", "string"}, {"{}", 0, "table", "string"},  {"'abc'", 1, "string", "number"},
        {"nil", 1, "nil", "number"},      {"print", 1, "function", "number"}, {"1", 2, "number", "boolean"},
        {"'x'", 2, "string", "boolean"},
    };
    for (const auto& c : cases) {
        pushValue(c.value);
        log.clear();
        std::string text = "kept";
        double number = 7;
        bool flag = true;
        bool ok = c.which == 0   ? luaToStdString(L, 1, &text, "cc.Node:setName")
                  : c.which == 1 ? luaToNumber(L, 1, &number, "cc.Node:setName")
                                 : luaToBool(L, 1, &flag, "cc.Node:setName");
        EXPECT_FALSE(ok) << c.value;
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(number, 7);
        EXPECT_TRUE(flag);
        ASSERT_EQ(log.lines().size(), 1u) << c.value;
        EXPECT_EQ(log.lines()[0], std::string("error:\n     cc.Node:setName argument #1 is '") + c.actual +
                                      "'; '" + c.expected + "' expected.\n");
        // The report leaves the actual type name on the stack.
        EXPECT_EQ(lua_gettop(L), 2);
        EXPECT_STREQ(lua_tostring(L, -1), c.actual);
    }
}

TEST_F(ArgumentReaders, ReportNamesTheProxyTypeAndMissingArguments) {
    FakeSprite* sprite = make<FakeSprite>();
    lua_settop(L, 0);
    pushRefObject(L, sprite->_ID, &sprite->_luaID, sprite, "cc.Sprite");
    int32_t value = 0;
    EXPECT_FALSE(luaToInt32(L, 1, &value, "cc.Node:setTag"));
    EXPECT_FALSE(luaToInt32(L, 3, &value, "cc.Node:setTag"));
    std::string text;
    EXPECT_FALSE(luaToStdString(L, 9, &text, "cc.Node:setName"));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[0].find("argument #1 is 'cc.Sprite'; 'number' expected."), std::string::npos);
    EXPECT_NE(log.lines()[1].find("argument #3 is '[no object]'; 'number' expected."), std::string::npos);
    EXPECT_NE(log.lines()[2].find("argument #9 is '[no object]'; 'string' expected."), std::string::npos);
}

TEST_F(ArgumentReaders, SsizeReportNamesNoFunction) {
    pushValue("'abc'");
    int32_t value = 3;
    EXPECT_FALSE(luaToSsize(L, 1, &value, "cc.Node:getChildByTag"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "error:\n      argument #1 is 'string'; 'number' expected.\n");
}

TEST_F(ArgumentReaders, NullStateOrResultIsRefusedSilently) {
    pushValue("1");
    int32_t value = 5;
    std::string text;
    EXPECT_FALSE(luaToInt32(nullptr, 1, &value, "f"));
    EXPECT_FALSE(luaToInt32(L, 1, nullptr, "f"));
    EXPECT_FALSE(luaToStdString(L, 1, nullptr, "f"));
    EXPECT_FALSE(luaToBool(nullptr, 1, nullptr, "f"));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(ArgumentReaders, NegativeIndexReadsFromTheTop) {
    pushValue("41.5");
    lua_pushnumber(L, 9);
    int32_t value = 0;
    EXPECT_TRUE(luaToInt32(L, -2, &value, "f"));
    EXPECT_EQ(value, 41);
}

TEST_F(ArgumentReaders, ReportIgnoresOtherMessagesAndMissingRecords) {
    tolua_Error err{1, 0, "number"};
    lua_settop(L, 0);
    logConversionError(L, "", &err, "f");
    logConversionError(L, nullptr, &err, "f");
    logConversionError(L, "#ferror:", nullptr, "f");
    logConversionError(nullptr, "#ferror:", &err, "f");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ArgumentReaders, UsertypeOrNil) {
    FakeSprite* sprite = make<FakeSprite>();
    lua_settop(L, 0);
    pushRefObject(L, sprite->_ID, &sprite->_luaID, sprite, "cc.Sprite");
    lua_pushnil(L);
    EXPECT_TRUE(isUsertypeOrNil(L, 3, "cc.Node", 1));
    EXPECT_FALSE(isUsertypeOrNil(L, 3, "cc.Node", 0));
    EXPECT_TRUE(isUsertypeOrNil(L, 2, "cc.Node", 0));
    EXPECT_TRUE(isUsertypeOrNil(L, 1, "cc.Node", 0));
    EXPECT_TRUE(isUsertypeOrNil(L, 1, "cc.Ref", 0));
    EXPECT_FALSE(isUsertypeOrNil(L, 1, "cc.Layer", 0));
    EXPECT_FALSE(isUsertypeOrNil(L, 1, nullptr, 0));
    lua_pushnumber(L, 1);
    EXPECT_FALSE(isUsertypeOrNil(L, 3, "cc.Node", 1));
    // Relative indices name the same slot, for proxies of unrelated types too.
    FakeFileUtils files;
    pushUsertypeOrNil(L, &files, "cc.FileUtils");
    EXPECT_FALSE(isUsertypeOrNil(L, -1, "cc.Node", 0));
    EXPECT_TRUE(isUsertypeOrNil(L, -1, "cc.FileUtils", 0));
    EXPECT_TRUE(isUsertypeOrNil(L, -4, "cc.Sprite", 0));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
