#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/base/Inflate.h"

namespace duroz2d {
namespace test {
namespace {

// Window bits 15 make a zlib stream, 31 a gzip one.
std::string deflated(const std::string& raw, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(compressBound(static_cast<uLong>(raw.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The bound decides to the byte, both headers are read, and a stream cut
// short, damaged or of another kind gives nothing.
TEST(InflateTest, TheBoundDecidesToTheByteAndBrokenStreamsGiveNothing) {
    std::string raw;
    for (int i = 0; raw.size() < 200000; ++i) {
        raw += std::to_string(i * 7919 % 10007) + ' ';
    }
    const std::string zlib = deflated(raw, 15);
    std::string damaged = zlib;
    damaged[damaged.size() / 2] ^= 0x55;
    damaged[damaged.size() / 2 + 1] ^= 0x55;
    struct Case {
        const char* what;
        std::string in;
        size_t bound;
        InflateResult result;
    };
    for (const Case& c : std::vector<Case>{
             {"zlib within its size", zlib, raw.size(), InflateResult::Inflated},
             {"gzip within a larger bound", deflated(raw, 31), raw.size() * 4, InflateResult::Inflated},
             {"what follows the stream is ignored", zlib + "trailing", raw.size(), InflateResult::Inflated},
             {"one byte short of the bound", zlib, raw.size() - 1, InflateResult::TooLong},
             {"a bomb against a small bound", deflated(std::string(8u << 20, '\0'), 15), 4096, InflateResult::TooLong},
             {"cut short", zlib.substr(0, zlib.size() - 8), raw.size(), InflateResult::CutShort},
             {"empty", "", raw.size(), InflateResult::CutShort},
             {"damaged", damaged, raw.size() * 2, InflateResult::NotDeflate},
             {"no deflate data", "plain text, not compressed at all", raw.size(), InflateResult::NotDeflate},
         }) {
        std::vector<unsigned char> out(3, 'o');
        EXPECT_EQ(inflateBounded(c.in.data(), c.in.size(), c.bound, out), c.result) << c.what;
        if (c.result == InflateResult::Inflated) {
            EXPECT_EQ(std::string(out.begin(), out.end()), raw) << c.what;
        } else {
            EXPECT_TRUE(out.empty()) << c.what;
        }
    }
    std::string text;
    EXPECT_EQ(inflateBounded(zlib.data(), zlib.size(), raw.size(), text), InflateResult::Inflated);
    EXPECT_EQ(text, raw);
    EXPECT_EQ(inflateFailureText(InflateResult::TooLong, 4096), "inflates past 4096 bytes");
    EXPECT_EQ(inflateFailureText(InflateResult::CutShort, 0), "the compressed data ends early");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
