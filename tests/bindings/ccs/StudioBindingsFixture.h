#pragma once
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {

// Module "cc" from the stack's set-up, then "ccs" and "ccui" as the second
// stage opens them, on a fresh state for each test.
class StudioBindingsFixture : public CcBindingsFixture {
protected:
    void SetUp() override;
};

}  // namespace test
}  // namespace duroz2d
