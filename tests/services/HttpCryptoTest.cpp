#include "services/HttpCrypto.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace duroz2d {
namespace brinmar {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes encode(const HttpCrypto& crypto, const std::map<std::string, std::string>& params, bool base64) {
    char* buffer = nullptr;
    int length = -1;
    crypto.encodeParams(params, base64, &buffer, &length);
    std::unique_ptr<char[]> owned(buffer);
    EXPECT_EQ(buffer[length], '\0');
    return Bytes(buffer, buffer + length);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Worked by hand from the keystream's definition, with the default constants
// (multiplier 25173, addend 13849) and the seed 1 + 2 = 3:
//   state 3     -> 3 * 25173 + 13849 = 89368,    mod 65536 = 0x5D18, key byte 0x18
//   state 0x5D18 -> 23832 * 25173 + 13849 = ..., mod 65536 = 0x4F11, key byte 0x11
//   then 0xF8BE (0xBE), 0x892F (0x2F), ...
// The block of {"id": "7", "B": "ok"} is "B" 01 "ok" 02 "id" 01 "7" ("B" sorts
// before "id"), so its first byte is 'B' (0x42) ^ 0x18 = 0x5A and its second
// 0x01 ^ 0x11 = 0x10. The whole nine bytes and their base64 were computed
// by a separate script written from the same definition.
const Bytes kScrambledBlock = {0x5A, 0x10, 0xD1, 0x44, 0xB6, 0xB4, 0x1E, 0x9A, 0xA7};

TEST(HttpCrypto, ScramblesTheParameterBlockWithTheKeystream) {
    HttpCrypto crypto(1, 2);
    std::map<std::string, std::string> params = {{"id", "7"}, {"B", "ok"}};
    EXPECT_EQ(encode(crypto, params, false), kScrambledBlock);
    EXPECT_EQ(encode(crypto, params, true), text("WhDRRLa0Hpqn"));
}

TEST(HttpCrypto, OneBytePostBodyUsesTheFirstThreeKeyBytes) {
    // 'k' ^ 0x18, 0x01 ^ 0x11, 'v' ^ 0xBE.
    EXPECT_EQ(encode(HttpCrypto(1, 2), {{"k", "v"}}, false), (Bytes{0x73, 0x10, 0xC8}));
}

TEST(HttpCrypto, OnlyTheLow16BitsOfTheSumSeedTheKeystream) {
    std::map<std::string, std::string> params = {{"id", "7"}, {"B", "ok"}};
    EXPECT_EQ(encode(HttpCrypto(3, 0), params, false), kScrambledBlock);
    EXPECT_EQ(encode(HttpCrypto(65539, 0), params, false), kScrambledBlock);
    EXPECT_EQ(encode(HttpCrypto(INT32_MAX, INT32_MIN + 4), params, false), kScrambledBlock);  // -1 + 4 wraps to 3
    // Seed -1 reduces to 0xFFFF (computed by the same script).
    EXPECT_EQ(encode(HttpCrypto(-1, 0), params, false),
              (Bytes{0x86, 0x2C, 0x65, 0x00, 0xA2, 0x50, 0x62, 0x16, 0x8B}));
}

TEST(HttpCrypto, FourBlockBytesGiveEightBase64CharactersEndingInPadding) {
    EXPECT_EQ(encode(HttpCrypto(1, 2), {{"a", "bc"}}, true), text("eRDcTA=="));
}

TEST(HttpCrypto, NoParametersGiveAnEmptyBlock) {
    EXPECT_TRUE(encode(HttpCrypto(1, 2), {}, false).empty());
    EXPECT_TRUE(encode(HttpCrypto(1, 2), {}, true).empty());
}

TEST(HttpCrypto, TransformRestartsTheKeystreamAndUndoesItself) {
    HttpCrypto crypto(1, 2);
    std::string answer("B\x01ok\x02id\x01" "7\0tail", 14);
    char* once = nullptr;
    unsigned int length = 0;
    crypto.transform(answer, &once, &length);
    std::unique_ptr<char[]> ownedOnce(once);
    ASSERT_EQ(length, answer.size());
    EXPECT_EQ(Bytes(once, once + kScrambledBlock.size()), kScrambledBlock);

    char* twice = nullptr;
    crypto.transform(std::string(once, length), &twice, &length);
    std::unique_ptr<char[]> ownedTwice(twice);
    EXPECT_EQ(std::string(twice, length), answer);
}

TEST(HttpCrypto, KeystreamConstantsAreASetting) {
    HttpCrypto crypto(1, 2);
    HttpCrypto::setKeystream({1, 1});  // state 3 -> 4, 5, 6: key bytes 4, 5, 6
    Bytes got = encode(crypto, {{"k", "v"}}, false);
    HttpCrypto::setKeystream(kDefaultHttpKeystream);
    EXPECT_EQ(got, (Bytes{'k' ^ 4, 0x01 ^ 5, 'v' ^ 6}));
}

struct Base64Case {
    std::string input;
    std::string encoded;
};

TEST(Base64, EncodesRfc4648TestVectors) {
    const std::vector<Base64Case> cases = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const Base64Case& c : cases) {
        char* buffer = nullptr;
        unsigned int length = 0;
        base64Encode(c.input.data(), static_cast<unsigned int>(c.input.size()), &buffer, &length);
        std::unique_ptr<char[]> owned(buffer);
        EXPECT_EQ(std::string(buffer, length), c.encoded) << c.input;
    }
}

// Lengths whose encoding would wrap the length type, or pass what an int
// length can give back, are refused before a byte is read or written.
TEST(Base64, RefusesLengthsWhoseEncodingDoesNotFit) {
    const char few[3] = {'a', 'b', 'c'};
    for (unsigned int length : {kMaxBase64Input + 1, 3221225472u, 4294967295u}) {
        char sentinel = 0;
        char* buffer = &sentinel;
        unsigned int encoded = 7;
        base64Encode(few, length, &buffer, &encoded);
        EXPECT_EQ(buffer, nullptr) << length;
        EXPECT_EQ(encoded, 0u) << length;
    }
    char* buffer = nullptr;
    unsigned int encoded = 0;
    base64Encode(few, 3, &buffer, &encoded);
    std::unique_ptr<char[]> owned(buffer);
    EXPECT_EQ(std::string(buffer, encoded), "YWJj");
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
