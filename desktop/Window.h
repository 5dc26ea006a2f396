#pragma once
#include <functional>
#include <string>

namespace desktop {

class MenuBar;
class TextEntry;

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

enum class MouseButton { Left, Right, Middle, Other };

// What the window tells its owner. Positions are in framebuffer pixels from
// the top-left corner of the GL area; key codes are the desktop's own
// (desktop/KeyCodes.h), mapped to the engine's by the GL view. An empty
// function means nobody listens.
struct WindowCallbacks {
    std::function<void(MouseButton button, double x, double y)> mousePressed;
    std::function<void(MouseButton button, double x, double y)> mouseReleased;
    std::function<void(double x, double y)> mouseMoved;
    // Wheel turns in notches; positive dy turns away from the user.
    std::function<void(double dx, double dy)> scrolled;
    // A held key repeats its press as the desktop repeats keys, and is
    // released once.
    std::function<void(int key)> keyPressed;
    std::function<void(int key)> keyReleased;
    // Printable text that a key press produced, UTF-8.
    std::function<void(const std::string& text)> textEntered;
    // The GL area's new framebuffer size.
    std::function<void(int width, int height)> resized;
    // The first local file or folder of a drop, full path, no trailing "/".
    std::function<void(const std::string& path)> fileDropped;
    // The user asked to close the window. With a listener the window stays
    // open until its owner calls Window::close; without one it closes.
    std::function<void()> closeRequested;
};

struct GLContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int samples = 0;
};

struct WindowOptions {
    std::string title;
    // The GL area, in window pixels (framebuffer pixels on a screen that
    // does not scale).
    int width = 960;
    int height = 640;
    bool resizable = false;
    GLContextAttributes context;
};

// The main window: a menu bar above one OpenGL 2.1 area. The GL view draws
// into it between makeCurrent and swapBuffers, from the frame callback.
class Window {
public:
    virtual ~Window() = default;

    virtual void setCallbacks(WindowCallbacks callbacks) = 0;
    // What the window calls now, so that a new owner can put its own
    // handling in front and pass every event on.
    virtual WindowCallbacks currentCallbacks() const = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;

    // The GL area in window pixels; the window grows or shrinks around it.
    virtual void setContentSize(int width, int height) = 0;
    virtual Size contentSize() const = 0;
    virtual Size framebufferSize() const = 0;

    // Top-left corner of the window's frame on the desktop.
    virtual Point position() const = 0;
    virtual void setPosition(int left, int top) = 0;

    virtual void setAcceptsDrops(bool accepts) = 0;
    // Over the GL area only; the menu bar keeps its pointer.
    virtual void setCursorVisible(bool visible) = 0;

    // False while the window has no GL context (not created, or closed).
    // The desktop composes the window with a context of its own between
    // frames, so every frame begins with makeCurrent.
    virtual bool makeCurrent() = 0;
    virtual void doneCurrent() = 0;
    // The framebuffer object that stands for the window's own framebuffer:
    // bind it where a desktop GL program would bind 0.
    virtual unsigned defaultFramebuffer() const = 0;
    // Shows what was drawn since makeCurrent.
    virtual void swapBuffers() = 0;

    // Closes the window for good, without asking closeRequested.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual MenuBar& menuBar() = 0;
    virtual TextEntry& textEntry() = 0;
};

}  // namespace desktop
