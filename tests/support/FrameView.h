#pragma once
#include "engine/platform/GLView.h"

namespace duroz2d {
namespace test {

// A view of a frame size, drawing wherever the test has made a context current.
class FrameView : public GLView {
public:
    FrameView(float width, float height) { setFrameSize(width, height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

}  // namespace test
}  // namespace duroz2d
