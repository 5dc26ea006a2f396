#include "engine/base/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace duroz2d {

namespace {

// What the output starts at before it doubles, at most.
constexpr size_t kFirstOutput = size_t(64) << 10;

template <typename Bytes>
InflateResult inflateInto(const void* in, size_t inLength, size_t maxOutLength, Bytes& out) {
    out.clear();
    z_stream stream{};
    // 15 window bits, plus 32: zlib and gzip headers are both recognised.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return InflateResult::NotDeflate;
    }
    const auto* next = static_cast<const unsigned char*>(in);
    size_t inLeft = inLength;
    // One byte past the bound tells a stream longer than it.
    const size_t cap = maxOutLength == SIZE_MAX ? SIZE_MAX : maxOutLength + 1;
    size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0 && inLeft > 0) {
            stream.next_in = const_cast<unsigned char*>(next);
            stream.avail_in = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
            next += stream.avail_in;
            inLeft -= stream.avail_in;
        }
        if (produced == out.size()) {
            if (produced == cap) {
                break;
            }
            const size_t grown = out.empty() ? std::max<size_t>(inLength, kFirstOutput) : out.size() * 2;
            out.resize(std::min(cap, std::max(grown, out.size() + 1)));
        }
        stream.next_out = reinterpret_cast<unsigned char*>(&out[0]) + produced;
        stream.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT_MAX));
        const uInt room = stream.avail_out;
        const uInt offered = stream.avail_in;
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_OK && stream.avail_out == room && stream.avail_in == offered && inLeft == 0) {
            status = Z_BUF_ERROR;  // no progress: the input is used up
        }
    }
    inflateEnd(&stream);
    InflateResult result = InflateResult::Inflated;
    if (produced > maxOutLength) {
        result = InflateResult::TooLong;
    } else if (status == Z_BUF_ERROR) {
        result = InflateResult::CutShort;
    } else if (status != Z_STREAM_END) {
        result = InflateResult::NotDeflate;
    }
    if (result == InflateResult::Inflated) {
        out.resize(produced);
    } else {
        out.clear();
    }
    return result;
}

}  // namespace

InflateResult inflateBounded(const void* in, size_t inLength, size_t maxOutLength, std::vector<unsigned char>& out) {
    return inflateInto(in, inLength, maxOutLength, out);
}

InflateResult inflateBounded(const void* in, size_t inLength, size_t maxOutLength, std::string& out) {
    return inflateInto(in, inLength, maxOutLength, out);
}

std::string inflateFailureText(InflateResult result, size_t maxOutLength) {
    switch (result) {
        case InflateResult::Inflated:
            return std::string();
        case InflateResult::TooLong:
            return "inflates past " + std::to_string(maxOutLength) + " bytes";
        case InflateResult::CutShort:
            return "the compressed data ends early";
        case InflateResult::NotDeflate:
            break;
    }
    return "the data is not gzip or zlib data";
}

}  // namespace duroz2d
