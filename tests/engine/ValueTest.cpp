#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/base/Value.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

TEST(Value, TypeNumbersAreFixed) {
    struct Row {
        Value value;
        int type;
    };
    const Row rows[] = {
        {Value(), 0},
        {Value(static_cast<unsigned char>(7)), 1},
        {Value(7), 2},
        {Value(7u), 3},
        {Value(7.0f), 4},
        {Value(7.0), 5},
        {Value(true), 6},
        {Value("7"), 7},
        {Value(ValueVector{}), 8},
        {Value(ValueMap{}), 9},
        {Value(ValueMapIntKey{}), 10},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(row.value.getType()), row.type);
        EXPECT_EQ(row.value.isNull(), row.type == 0);
    }
}

struct Conversion {
    const char* label;
    Value value;
    int asInt;
    unsigned int asUnsigned;
    unsigned char asByte;
    double asDouble;
    bool asBool;
    const char* asString;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.label; }

class ValueConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(ValueConversion, ScalarReaders) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
    EXPECT_EQ(c.value.asByte(), c.asByte);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

const double kHuge = 1e20;

INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueConversion,
    ::testing::Values(
        Conversion{"int", Value(12), 12, 12u, 12, 12.0, true, "12"},
        Conversion{"negativeIntSaturatesUnsigned", Value(-5), -5, 0u, 0, -5.0, true, "-5"},
        Conversion{"intAboveByte", Value(300), 300, 300u, 255, 300.0, true, "300"},
        Conversion{"zero", Value(0), 0, 0u, 0, 0.0, false, "0"},
        Conversion{"byte", Value(static_cast<unsigned char>(200)), 200, 200u, 200, 200.0, true, "200"},
        Conversion{"bigUnsigned", Value(4000000000u), INT_MAX, 4000000000u, 255, 4e9, true, "4000000000"},
        Conversion{"double", Value(3.7), 3, 3u, 3, 3.7, true, "3.7"},
        Conversion{"negativeDouble", Value(-3.7), -3, 0u, 0, -3.7, true, "-3.7"},
        Conversion{"hugeDouble", Value(kHuge), INT_MAX, UINT_MAX, 255, kHuge, true, "1e+20"},
        Conversion{"float", Value(0.5f), 0, 0u, 0, 0.5, true, "0.5"},
        Conversion{"floatTenth", Value(0.1f), 0, 0u, 0, static_cast<double>(0.1f), true, "0.1"},
        Conversion{"true", Value(true), 1, 1u, 1, 1.0, true, "true"},
        Conversion{"false", Value(false), 0, 0u, 0, 0.0, false, "false"},
        Conversion{"digits", Value("12"), 12, 12u, 12, 12.0, true, "12"},
        Conversion{"digitsThenText", Value("12abc"), 12, 12u, 12, 12.0, true, "12abc"},
        Conversion{"text", Value("abc"), 0, 0u, 0, 0.0, true, "abc"},
        Conversion{"blankAndSign", Value(" -42"), -42, 0u, 0, -42.0, true, " -42"},
        Conversion{"decimalText", Value("2.5"), 2, 2u, 2, 2.5, true, "2.5"},
        Conversion{"exponentText", Value("1e3"), 1, 1u, 1, 1000.0, true, "1e3"},
        Conversion{"hugeIntegerText", Value("99999999999999999999"), INT_MAX, UINT_MAX, 255, 1e20, true,
                   "99999999999999999999"},
        Conversion{"zeroText", Value("0"), 0, 0u, 0, 0.0, false, "0"},
        Conversion{"falseText", Value("false"), 0, 0u, 0, 0.0, false, "false"},
        Conversion{"emptyText", Value(""), 0, 0u, 0, 0.0, false, ""},
        Conversion{"none", Value(), 0, 0u, 0, 0.0, false, ""},
        Conversion{"vector", Value(ValueVector{Value(1)}), 0, 0u, 0, 0.0, false, ""}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.label); });

TEST(Value, NanAndInfinityNarrowSafely) {
    Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.asInt(), 0);
    EXPECT_EQ(nan.asUnsignedInt(), 0u);
    EXPECT_EQ(nan.asByte(), 0);
    Value minusInfinity(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(minusInfinity.asInt(), INT_MIN);
    EXPECT_TRUE(std::isinf(Value(1e300).asFloat()));
}

TEST(Value, EqualityNeedsTheSameKind) {
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(), Value::Null);
    ValueMap a{{"list", Value(ValueVector{Value(1), Value("x")})}, {"flag", Value(true)}};
    ValueMap b = a;
    EXPECT_EQ(Value(a), Value(b));
    b["list"].asValueVector().push_back(Value());
    EXPECT_NE(Value(a), Value(b));
}

TEST(Value, CopiesAreDeepAndMovesEmptyTheSource) {
    Value original(ValueMap{{"inner", Value(ValueMap{{"n", Value(1)}})}});
    Value copy = original;
    copy.asValueMap()["inner"].asValueMap()["n"] = 2;
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("n").asInt(), 1);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().at("inner").asValueMap().at("n").asInt(), 2);
}

TEST(Value, AssigningAPartOfItselfKeepsThePart) {
    Value tree(ValueMap{{"child", Value(ValueVector{Value("leaf")})}});
    tree = tree.asValueMap()["child"];
    ASSERT_EQ(tree.getType(), Value::Type::VECTOR);
    EXPECT_EQ(tree.asValueVector().at(0).asString(), "leaf");

    Value text("keep");
    text = text;
    EXPECT_EQ(text.asString(), "keep");
}

TEST(Value, WrongContainerIsAnAssertionAndLeavesTheValueAlone) {
    test::LogCapture capture;
    Value number(5);
    number.asValueMap()["k"] = 1;
    EXPECT_TRUE(number.asValueVector().empty());
    const Value& constant = number;
    EXPECT_TRUE(constant.asIntKeyMap().empty());
    EXPECT_EQ(number, Value(5));
    EXPECT_TRUE(capture.contains("Assert failed: Value is not a map"));
    EXPECT_TRUE(capture.contains("Assert failed: Value is not a vector"));
    EXPECT_TRUE(capture.contains("Assert failed: Value is not a map with integer keys"));
    // The scratch map does not keep writes from one call to the next.
    EXPECT_TRUE(number.asValueMap().empty());
}

TEST(Value, DescriptionIndentsNestingAndSortsKeys) {
    Value value(ValueMap{{"b", Value(ValueVector{Value(1), Value("x")})}, {"a", Value(true)}, {"c", Value()}});
    EXPECT_EQ(value.getDescription(), "{\n\ta: true\n\tb: [\n\t\t1\n\t\t\"x\"\n\t]\n\tc: null\n}\n");
    EXPECT_EQ(Value(ValueMapIntKey{{-3, Value(0.5)}}).getDescription(), "{\n\t-3: 0.5\n}\n");
}

}  // namespace
}  // namespace duroz2d
