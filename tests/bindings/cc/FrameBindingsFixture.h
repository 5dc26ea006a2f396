#pragma once
#include "engine/2d/Director.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/RenderTarget.h"

namespace duroz2d {
namespace test {

// Module "cc" drawing into a 64 x 64 frame buffer under Xvfb: a view of that
// design size, the director's 2D projection and a black clear colour. Tests
// skip where the display offers no GL context.
class FrameBindingsFixture : public CcBindingsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    OffscreenFrame frame{64, 64};
    RenderTarget* target = nullptr;
    Director* director = Director::getInstance();
};

}  // namespace test
}  // namespace duroz2d
