#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/XXTEA.h"

namespace duroz2d {
namespace test {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes encipher(const Bytes& plain, const std::string& key) {
    uint32_t length = 99;
    unsigned char* out = xxteaEncryptBytes(plain.data(), static_cast<uint32_t>(plain.size()),
                                           reinterpret_cast<const unsigned char*>(key.data()),
                                           static_cast<uint32_t>(key.size()), &length);
    Bytes result(out, out + (out ? length : 0));
    std::free(out);
    return result;
}

// The plain bytes, or "<null>" when the payload does not decipher.
std::string decipher(const Bytes& payload, const std::string& key) {
    uint32_t length = 99;
    unsigned char* out = xxteaDecryptBytes(payload.data(), static_cast<uint32_t>(payload.size()),
                                           reinterpret_cast<const unsigned char*>(key.data()),
                                           static_cast<uint32_t>(key.size()), &length);
    if (!out) {
        EXPECT_EQ(length, 0u);
        return "<null>";
    }
    EXPECT_EQ(out[length], 0) << "the plain text carries a terminator";
    std::string result(reinterpret_cast<char*>(out), length);
    std::free(out);
    return result;
}

TEST(XXTEA, PublishedBlockVector) {
    // Corrected Block TEA, two zero words under the zero key.
    uint32_t words[2] = {0, 0};
    const uint32_t key[4] = {0, 0, 0, 0};
    xxteaEncryptWords(words, 2, key);
    EXPECT_EQ(words[0], 0x053704abu);
    EXPECT_EQ(words[1], 0x575d8c80u);
    xxteaDecryptWords(words, 2, key);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);
}

TEST(XXTEA, PayloadLayoutIsDataWordsThenLength) {
    Bytes payload = encipher(bytesOf("hello"), "q7Wmen");
    // Two data words for five bytes, one word for the length.
    ASSERT_EQ(payload.size(), 12u);
    std::vector<uint32_t> words = bytesToWords(payload.data(), 12, false);
    unsigned char key[16];
    xxteaPadKey(reinterpret_cast<const unsigned char*>("q7Wmen"), 6, key);
    uint32_t k[4];
    std::memcpy(k, bytesToWords(key, 16, false).data(), sizeof(k));
    xxteaDecryptWords(words.data(), words.size(), k);
    EXPECT_EQ(words[0], 0x6c6c6568u);  // "hell", little-endian
    EXPECT_EQ(words[1], 0x6fu);        // "o", zero-filled
    EXPECT_EQ(words[2], 5u);
}

TEST(XXTEA, RoundTripsEveryLengthAcrossWordBoundaries) {
    for (size_t length = 1; length <= 41; ++length) {
        Bytes plain(length);
        for (size_t i = 0; i < length; ++i) {
            plain[i] = static_cast<unsigned char>(i * 37 + 1);
        }
        plain[length / 2] = 0;  // zero bytes are data like any other
        Bytes payload = encipher(plain, "q7Wmen");
        EXPECT_EQ(payload.size(), 4 * ((length + 3) / 4 + 1)) << length;
        EXPECT_EQ(decipher(payload, "q7Wmen"), std::string(plain.begin(), plain.end())) << length;
    }
}

TEST(XXTEA, KeysAreSixteenBytes) {
    Bytes plain = bytesOf("return 'keyed'");
    const std::string six = "q7Wmen";
    EXPECT_EQ(encipher(plain, six), encipher(plain, six + std::string(10, '\0')));
    const std::string twenty = "0123456789abcdefWXYZ";
    EXPECT_EQ(encipher(plain, twenty), encipher(plain, twenty.substr(0, 16)));
    EXPECT_NE(encipher(plain, twenty), encipher(plain, six));
}

TEST(XXTEA, PayloadsThatDoNotDecipher) {
    Bytes good = encipher(bytesOf("print('a script of some length')"), "q7Wmen");
    struct Case {
        const char* what;
        Bytes payload;
        std::string key;
    };
    std::vector<Case> cases = {
        {"empty", {}, "q7Wmen"},
        {"one word", {1, 2, 3, 4}, "q7Wmen"},
        {"three bytes", {1, 2, 3}, "q7Wmen"},
        {"wrong key", good, "other!"},
        {"last word cut off", Bytes(good.begin(), good.end() - 4), "q7Wmen"},
        {"cut inside a word", Bytes(good.begin(), good.end() - 3), "q7Wmen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decipher(c.payload, c.key), "<null>") << c.what;
    }
    EXPECT_EQ(encipher({}, "q7Wmen"), Bytes());
}

TEST(XXTEA, LengthWordMustEndInsideTheLastDataWord) {
    unsigned char key[16] = {0};
    uint32_t k[4] = {0, 0, 0, 0};
    for (uint32_t stored : {0u, 4u, 5u, 8u, 9u}) {
        std::vector<uint32_t> words = {0x11111111u, 0x22222222u, stored};
        xxteaEncryptWords(words.data(), words.size(), k);
        std::vector<unsigned char> payload(12);
        std::memcpy(payload.data(), words.data(), 12);
        uint32_t length = 0;
        unsigned char* out = xxteaDecryptBuffer(payload.data(), 12, key, &length);
        bool accepted = out != nullptr;
        std::free(out);
        EXPECT_EQ(accepted, stored >= 5 && stored <= 8) << stored;
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
