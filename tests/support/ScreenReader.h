#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace duroz2d {
namespace test {

// What the X display shows over one rectangle, one 0xRRGGBB value a pixel,
// rows from the top.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A connection of its own to the X display ($DISPLAY: Xvfb under the test
// run), to find the windows another process shows and read back what the
// screen shows of them. An X error (a window that went meanwhile) makes the
// call answer empty instead of ending the test program.
class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool connected() const { return _display != nullptr; }
    // The top-level windows shown now whose title is the text.
    std::vector<unsigned long> findWindows(const std::string& title) const;
    // The screen over the window, its frame clipped to the screen; empty
    // once the window went.
    ScreenImage capture(unsigned long window) const;

private:
    std::string titleOf(unsigned long window) const;

    void* _display = nullptr;
};

}  // namespace test
}  // namespace duroz2d
