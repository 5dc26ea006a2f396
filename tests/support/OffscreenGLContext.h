#pragma once

namespace duroz2d {
namespace test {

// A GL context made current on the calling thread, drawing into a small
// off-screen buffer of the X display ($DISPLAY: Xvfb under the test run).
// available() is false when there is no display or it offers no GL, so a
// test can skip instead of failing on a machine without one.
class OffscreenGLContext {
public:
    OffscreenGLContext();
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

    bool available() const { return _current; }

private:
    void* _display = nullptr;
    void* _context = nullptr;
    unsigned long _pbuffer = 0;
    bool _current = false;
};

}  // namespace test
}  // namespace duroz2d
