#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Base64.h"

namespace duroz2d {
namespace {

TEST(Base64Decode, ReadsWhatTheEncoderWritesAndRefusesTheRest) {
    struct Case {
        std::string text;
        bool ok;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"", true, ""},
        {"Zg==", true, "f"},
        {"Zm8=", true, "fo"},
        {"Zm9vYmFy", true, "foobar"},
        {"Zm9v\nYmFy\r\n", true, "foobar"},
        {"AP8A", true, std::string("\0\xff\0", 3)},
        {"Zm9", false, ""},
        {"Zm9v!", false, ""},
        {"Z===", false, ""},
        {"Zg==Zg==", false, ""},
        {"=Zg=", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out{1, 2, 3};
        std::string error;
        EXPECT_EQ(base64Decode(c.text.data(), c.text.size(), out, error), c.ok) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
    const std::string all(reinterpret_cast<const char*>("\x01\x02\x03\xfe\xfd"), 5);
    char* text = nullptr;
    unsigned int length = 0;
    base64Encode(all.data(), static_cast<unsigned int>(all.size()), &text, &length);
    std::vector<unsigned char> back;
    std::string error;
    EXPECT_TRUE(base64Decode(text, length, back, error));
    EXPECT_EQ(std::string(back.begin(), back.end()), all);
    delete[] text;
}

}  // namespace
}  // namespace duroz2d
