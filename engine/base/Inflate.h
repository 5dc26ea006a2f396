#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace duroz2d {

// How a bounded inflate ended.
enum class InflateResult {
    Inflated,   // a whole stream, at most the bound long
    TooLong,    // it holds more than the bound: inflating stopped there
    CutShort,   // the input ends before the stream does
    NotDeflate  // neither zlib nor gzip data, or damaged on the way
};

// The engine's one inflate of zlib or gzip data (told apart by their
// headers), for every reader of compressed bytes from outside. The output
// grows with what really decodes and never past maxOutLength (+1 byte to
// tell a stream of exactly that size from a longer one), so a small stream
// that claims or holds a huge output cannot make it allocate more. The
// output is cleared first and holds nothing unless the result is Inflated;
// what follows the end of the stream is ignored.
InflateResult inflateBounded(const void* in, size_t inLength, size_t maxOutLength, std::vector<unsigned char>& out);
InflateResult inflateBounded(const void* in, size_t inLength, size_t maxOutLength, std::string& out);

// A short reason for a failed inflate, naming the bound for TooLong.
std::string inflateFailureText(InflateResult result, size_t maxOutLength);

}  // namespace duroz2d
