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

void FakeTextEntry::show(TextEntryKind kind, int x, int y, int width, int height) {
    TextEntryState& shown = kind == TextEntryKind::SingleLine ? single : multi;
    single.focused = multi.focused = false;
    shown.visible = true;
    shown.focused = true;
    shown.x = x;
    shown.y = y;
    shown.width = width;
    shown.height = height;
}

bool FakeTextEntry::setFont(const std::string& face, int pixelHeight) {
    if (face.empty() || face == missingFace) {
        return false;
    }
    for (TextEntryState* state : {&single, &multi}) {
        state->fontFace = face;
        state->fontPixelHeight = pixelHeight;
    }
    return true;
}

void FakeTextEntry::clearFont() {
    for (TextEntryState* state : {&single, &multi}) {
        state->fontFace.clear();
        state->fontPixelHeight = 0;
    }
}

}  // namespace fake
}  // namespace desktop
