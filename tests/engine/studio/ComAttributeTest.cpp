#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/studio/Components.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace durozstudio {
namespace {

TEST(ComAttributeFile, EachValueReadsAsItsKindAndNumbersPastIntSaturate) {
    duroz2d::test::TempDir dir;
    const std::string file = dir.write("attr.json", R"({"hp": 100, "speed": 2.5, "alive": true, "name": "hero",)"
                                                    R"( "big": 3000000000, "huge": -1e300, "low": -2147483648,)"
                                                    R"( "name": "hero 2"})");
    ComAttribute attributes;
    ASSERT_TRUE(attributes.parse(file));
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
    };
    const Case numbers[] = {{"hp", 100, 100.0f},        {"speed", 2, 2.5f},       {"big", INT_MAX, 3e9f},
                            {"huge", INT_MIN, -HUGE_VALF}, {"low", INT_MIN, -2147483648.0f}};
    for (const Case& c : numbers) {
        EXPECT_EQ(attributes.getInt(c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(attributes.getFloat(c.key, -7.0f), c.asFloat) << c.key;
        EXPECT_EQ(attributes.getString(c.key, "none"), "none") << c.key;
    }
    EXPECT_TRUE(attributes.getBool("alive"));
    EXPECT_EQ(attributes.getInt("alive", -7), -7);
    EXPECT_EQ(attributes.getString("name"), "hero 2") << "the last of a key given twice";
}

TEST(ComAttributeFile, AFileWithAValueOfAnotherKindChangesNothing) {
    duroz2d::test::TempDir dir;
    ComAttribute attributes;
    attributes.setInt("hp", 5);
    duroz2d::test::LogCapture logs;
    EXPECT_FALSE(attributes.parse(dir.write("bad.json", R"({"hp": 1, "speed": 3, "items": [1]})")));
    EXPECT_EQ(logs.count("ComAttribute: "), 1u);
    EXPECT_EQ(attributes.getInt("hp"), 5);
    EXPECT_EQ(attributes.getInt("speed", -1), -1);
}

}  // namespace
}  // namespace durozstudio
