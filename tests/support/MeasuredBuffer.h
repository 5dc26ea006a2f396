#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/Data.h"

namespace duroz2d {
namespace test {

// A buffer that remembers the largest size it was ever asked for: what a
// read really took in memory, whatever it ends with.
class MeasuredBuffer : public ResizableBuffer {
public:
    void resize(size_t size) override {
        largest = std::max(largest, size);
        bytes.resize(size);
    }
    void* buffer() const override { return bytes.empty() ? nullptr : const_cast<char*>(bytes.data()); }

    std::string bytes;
    size_t largest = 0;
};

}  // namespace test
}  // namespace duroz2d
