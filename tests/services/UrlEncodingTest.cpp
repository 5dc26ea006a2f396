#include "services/UrlEncoding.h"

#include <gtest/gtest.h>

namespace duroz2d {
namespace brinmar {
namespace {

TEST(UrlEncoding, UnreservedCharactersStayAndEveryOtherByteIsEncoded) {
    EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncode(" !#$&'()*+,/:;=?@[]%"), "%20%21%23%24%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D%25");
    EXPECT_EQ(percentEncode("\xC3\xA9\x01\x7F\xFF"), "%C3%A9%01%7F%FF");
    EXPECT_EQ(percentEncode(""), "");
}

TEST(UrlEncoding, FurtherCharactersMayBeKept) {
    EXPECT_EQ(percentEncode("a@b.c,d e", "@,"), "a@b.c,d%20e");
}

TEST(UrlEncoding, TheTextEndsAtItsFirstZeroByte) {
    EXPECT_EQ(percentEncode(std::string("ab\0cd", 5)), "ab");
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
