#include "desktop/fake/FakeWindow.h"

#include <cmath>

namespace desktop {
namespace fake {

FakeWindow::FakeWindow(const WindowOptions& options) : options(options) {}

void FakeWindow::setContentSize(int width, int height) {
    options.width = width;
    options.height = height;
}

Size FakeWindow::framebufferSize() const {
    return {static_cast<int>(std::lround(options.width * pixelRatio)),
            static_cast<int>(std::lround(options.height * pixelRatio))};
}

bool FakeWindow::makeCurrent() {
    ++makeCurrentCalls;
    current = open;
    return current;
}

void FakeWindow::close() {
    open = false;
    current = false;
}

void FakeWindow::requestClose() {
    if (callbacks.closeRequested) {
        callbacks.closeRequested();
    } else {
        close();
    }
}

}  // namespace fake
}  // namespace desktop
