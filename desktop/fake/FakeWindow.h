#pragma once
#include "desktop/TextEntry.h"
#include "desktop/Window.h"
#include "desktop/fake/FakeMenuBar.h"

namespace desktop {
namespace fake {

// Entry controls that keep what they were told.
class FakeTextEntry : public TextEntry {
public:
    void show(TextEntryKind kind, int x, int y, int width, int height) override;
    bool setFont(const std::string& face, int pixelHeight) override;
    void clearFont() override;
    int dotsPerInchY() const override { return dpi; }
    TextEntryState state(TextEntryKind kind) const override {
        return kind == TextEntryKind::SingleLine ? single : multi;
    }

    TextEntryState single;
    TextEntryState multi;
    int dpi = 96;
    // Faces setFont refuses.
    std::string missingFace = "NoSuchFace";
};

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
    TextEntry& textEntry() override { return entries; }

    // The user closes the window: asks closeRequested, or closes it.
    void requestClose();

    WindowOptions options;
    WindowCallbacks callbacks;
    FakeMenuBar menus;
    FakeTextEntry entries;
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
