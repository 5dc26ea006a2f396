#pragma once
#include <string>

#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {

// Module "cc" with the network opener run on it, as at start-up. Lua sees
// `insideFrame()`, true while the director's frame runs (only frames that
// stepUntil steps count).
class NetworkBindingsFixture : public CcBindingsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames until the Lua expression is true; false after a
    // generous deadline.
    bool stepUntil(const std::string& expression);
};

}  // namespace test
}  // namespace duroz2d
