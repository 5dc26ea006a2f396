// The engine's bounded inflate, which every reader of zlib or gzip data from
// outside uses: the first two bytes give the bound (up to 64 KiB, so that
// streams reach past it), the rest is the compressed data. An output is
// whole only within the bound, nothing is kept otherwise, and the bound
// decides exactly: the same stream inflates within a bound of its own size
// and stops one byte short of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Inflate.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t bound = static_cast<size_t>(data[0]) << 8 | data[1];
    const uint8_t* stream = data + 2;
    const size_t length = size - 2;
    std::vector<unsigned char> out(7, 'x');
    const InflateResult result = inflateBounded(stream, length, bound, out);
    if (result != InflateResult::Inflated) {
        if (!out.empty()) {
            fuzz::fail("a failed inflate kept %zu bytes", out.size());
        }
        return 0;
    }
    if (out.size() > bound) {
        fuzz::fail("%zu bytes inflated within a bound of %zu", out.size(), bound);
    }
    std::string text;
    if (inflateBounded(stream, length, out.size(), text) != InflateResult::Inflated ||
        text != std::string(out.begin(), out.end())) {
        fuzz::fail("the stream does not inflate the same within its own size");
    }
    if (!out.empty() && inflateBounded(stream, length, out.size() - 1, text) != InflateResult::TooLong) {
        fuzz::fail("a bound one byte short of the stream did not stop it");
    }
    return 0;
}
