#pragma once
#include "desktop/Window.h"
#include "desktop/fake/FakeMenuBar.h"

namespace desktop {
namespace fake {

// A window without a screen: records what its owner asks of it. Tests play
// the user through callbacks (callbacks.mousePressed(...), and so on).
class FakeWindow : public Window {
public:
    explicit FakeWindow(const WindowOptions& options = {});

    void setCallbacks(WindowCallbacks callbacks) override { this->callbacks = std::move(callbacks); }
    WindowCallbacks currentCallbacks() const override { return callbacks; }
    void setTitle(const std::string& title) override { options.title = title; }
    std::string title() const override { return options.title; }
    void setContentSize(int width, int height) override;
    Size contentSize() const override { return {options.width, options.height}; }
    Size framebufferSize() const override;
    Point position() const override { return place; }
    void setPosition(int left, int top) override { place = {left, top}; }
    void setAcceptsDrops(bool accepts) override { acceptsDrops = accepts; }
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    bool makeCurrent() override;
    void doneCurrent() override { current = false; }
    unsigned defaultFramebuffer() const override { return 0; }
    void swapBuffers() override { ++swaps; }
    void close() override;
    bool isOpen() const override { return open; }
    MenuBar& menuBar() override { return menus; }

    // The user closes the window: asks closeRequested, or closes it.
    void requestClose();

    WindowOptions options;
    WindowCallbacks callbacks;
    FakeMenuBar menus;
    Point place;
    double pixelRatio = 1.0;
    bool acceptsDrops = false;
    bool cursorVisible = true;
    bool current = false;
    bool open = true;
    int makeCurrentCalls = 0;
    int swaps = 0;
};

}  // namespace fake
}  // namespace desktop
