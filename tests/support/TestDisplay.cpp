#include "tests/support/TestDisplay.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace duroz2d {
namespace test {

Display* openTestDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        return nullptr;
    }
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (Display* display = XOpenDisplay(name)) {
            return display;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

}  // namespace test
}  // namespace duroz2d
