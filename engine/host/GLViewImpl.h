#pragma once
#include <string>

#include "engine/base/EventKeyboard.h"
#include "engine/platform/GLView.h"

namespace desktop {
class Window;
}

namespace duroz2d {

// The desktop view. With a desktop installed (desktop::Desktop) it shows
// the game in the main window and turns the window's mouse, keys, resizes
// and close requests into engine events; without one (tests, the script
// runner) it is headless: a frame size and nothing on screen.
class GLViewImpl : public GLView {
public:
    // The frame is the rectangle's size times the zoom factor, in pixels.
    static GLViewImpl* createWithRect(const std::string& viewName, Rect size, float frameZoomFactor = 1.0f,
                                      bool resizable = false);
    // A 960 x 640 frame.
    static GLViewImpl* create(const std::string& viewName);
    // The size of the screen where a desktop tells it, else 960 x 640.
    static GLViewImpl* createWithFullScreen(const std::string& viewName);
    // Never a window, whatever the desktop.
    static GLViewImpl* createHeadless(const std::string& viewName, const Size& frameSize);

    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    bool makeContextCurrent() override;
    void setIMEKeyboardState(bool open) override { _imeOpen = open; }
    bool isIMEKeyboardOpen() const { return _imeOpen; }
    bool windowShouldClose() override;
    void setCursorVisible(bool isVisible) override;
    void setFrameSize(float width, float height) override;
    // Positive factors only; the window grows by it, the frame stays.
    void setFrameZoomFactor(float zoomFactor) override;
    float getFrameZoomFactor() const override { return _frameZoomFactor; }
    void setViewName(const std::string& viewname) override;

    // The engine's code of a desktop key (desktop/KeyCodes.h, flags
    // included); false for a key the engine has no code for, which the view
    // does not pass on.
    static bool engineKeyCode(int desktopKey, EventKeyboard::KeyCode* code);

    bool isHeadless() const { return _window == nullptr; }
    desktop::Window* getWindow() const { return _window; }

protected:
    GLViewImpl() = default;
    ~GLViewImpl() override;

private:
    bool initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor, bool resizable, bool headless);
    void installCallbacks();
    void onMouse(int phase, double x, double y);
    // A mouse event of the type at the window position (framebuffer pixels).
    void sendMouseEvent(int type, double x, double y, int button);

    desktop::Window* _window = nullptr;  // the desktop's; not owned
    float _frameZoomFactor = 1.0f;
    bool _imeOpen = false;
    bool _closed = false;
    bool _mouseDown = false;
};
DUROZ_REF_AT_OFFSET_ZERO(GLViewImpl);

}  // namespace duroz2d
