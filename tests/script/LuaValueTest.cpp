#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "script/LuaValue.h"
#include "script/ToluaFix.h"
#include "tests/script/ScriptTestSupport.h"

namespace duroz2d {
namespace test {
namespace {

class Plain : public Ref {};

TEST(LuaValue, FactoriesSetTagAndPayload) {
    EXPECT_EQ(LuaValue().tag(), kLuaValueInt);
    EXPECT_EQ(LuaValue().asInt(), 0);
    EXPECT_EQ(LuaValue::fromInt(-3).asInt(), -3);
    EXPECT_EQ(LuaValue::fromFloat(1.5f).tag(), kLuaValueFloat);
    EXPECT_TRUE(LuaValue::fromBool(true).asBool());
    LuaValue fromNull = LuaValue::fromString(nullptr);
    EXPECT_EQ(fromNull.tag(), kLuaValueString);
    EXPECT_EQ(fromNull.asString(), "");
    EXPECT_EQ(LuaValue::fromStdString(std::string("a\0b", 3)).asString().size(), 3u);
}

TEST(LuaValue, ObjectValuesHoldOneRetainEach) {
    Plain* object = new Plain();
    {
        LuaValue value = LuaValue::fromObject(object, "cc.Node");
        EXPECT_EQ(object->getReferenceCount(), 2u);
        EXPECT_EQ(value.objectTypeName(), "cc.Node");
        {
            LuaValue copy(value);
            EXPECT_EQ(object->getReferenceCount(), 3u);
            EXPECT_EQ(copy.asObject(), object);
            LuaValueList list{value, copy};
            EXPECT_EQ(object->getReferenceCount(), 5u);
        }
        EXPECT_EQ(object->getReferenceCount(), 2u);
        value = value;  // self-assignment keeps what it holds
        EXPECT_EQ(object->getReferenceCount(), 2u);
        value = LuaValue::fromString("replaced");
        EXPECT_EQ(object->getReferenceCount(), 1u);
        EXPECT_EQ(value.asString(), "replaced");
        value = value;
        EXPECT_EQ(value.asString(), "replaced");
    }
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
}

TEST(LuaValue, CopiesAreDeep) {
    LuaValueMap inner{{"n", LuaValue::fromInt(1)}};
    LuaValue source = LuaValue::fromDictionary(inner);
    LuaValue copy = source;
    LuaValueMap& copied = const_cast<LuaValueMap&>(copy.asDictionary());
    copied["n"] = LuaValue::fromInt(2);
    copied["added"] = LuaValue::fromBool(false);
    EXPECT_EQ(source.asDictionary().size(), 1u);
    EXPECT_EQ(source.asDictionary().at("n").asInt(), 1);

    LuaValue array = LuaValue::fromArray({LuaValue::fromString("x")});
    LuaValue arrayCopy = array;
    const_cast<LuaValueList&>(arrayCopy.asArray()).clear();
    EXPECT_EQ(array.asArray().size(), 1u);
}

// The script values as Lua sees them after LuaStack::pushScriptValue.
class PushScriptValue : public LuaStackTest {
protected:
    std::string pushed(const LuaValue& value, const std::string& inspect) {
        stack->pushScriptValue(value);
        lua_setglobal(L, "v");
        return eval(inspect);
    }
};

TEST_F(PushScriptValue, EveryTagHasItsLuaForm) {
    struct Case {
        LuaValue value;
        const char* inspect;
        const char* expected;
    };
    const Case cases[] = {
        {LuaValue::fromInt(-7), "type(v) .. ':' .. v", "number:-7"},
        {LuaValue::fromFloat(0.1f), "string.format('%.10f', v)", "0.1000000015"},
        {LuaValue::fromBool(false), "type(v) .. ':' .. tostring(v)", "boolean:false"},
        {LuaValue::fromStdString(std::string("ab\0cd", 5)), "v", "ab"},
        {LuaValue::fromString(nullptr), "type(v) .. ':' .. #v", "string:0"},
        {LuaValue::fromDictionary({}), "type(v) .. ':' .. tostring(next(v))", "table:nil"},
        {LuaValue::fromArray({}), "type(v) .. ':' .. tostring(next(v))", "table:nil"},
        {LuaValue::fromArray({LuaValue::fromInt(1), LuaValue::fromString("two"), LuaValue::fromBool(true)}),
         "#v .. v[1] .. v[2] .. tostring(v[3])", "31twotrue"},
        {LuaValue::fromDictionary({{"list", LuaValue::fromArray({LuaValue::fromInt(5)})},
                                   {"name", LuaValue::fromString("n")},
                                   {"sub", LuaValue::fromDictionary({{"x", LuaValue::fromFloat(2.5f)}})}}),
         "v.list[1] .. v.name .. v.sub.x", "5n2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pushed(c.value, c.inspect), c.expected) << c.inspect;
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(PushScriptValue, ObjectsArriveAsTheirOnePinnedProxy) {
    openTolua(L);
    tolua_usertype(L, "cc.Node");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "Node", "cc.Node", "", nullptr);
    tolua_endmodule(L);
    Plain* object = new Plain();
    {
        LuaValue value = LuaValue::fromObject(object, std::string("cc.Node"));
        EXPECT_EQ(pushed(value, "tolua.type(v)"), "cc.Node");
        stack->pushValueArray({value, value});
        lua_setglobal(L, "list");
        EXPECT_EQ(eval("rawequal(list[1], v) and rawequal(list[2], v)"), "true");
        EXPECT_EQ(object->_luaID, object->_ID);
        stack->forgetRefObject(object);
        EXPECT_EQ(eval("tolua.isnull(v)"), "true");
    }
    EXPECT_EQ(lua_gettop(L), 0);
    object->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
