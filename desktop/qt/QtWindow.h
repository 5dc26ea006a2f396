#pragma once
#include <functional>
#include <memory>

#include <QMainWindow>
#include <QWindow>

#include "desktop/Window.h"

class QMimeData;
class QOpenGLContext;
class QSurfaceFormat;

namespace desktop {
namespace qt {

class QtMenuBar;
class QtTextEntry;
class QtWindow;

// The Qt format for the engine's context attributes: OpenGL 2.1 with the
// compatibility profile, so fixed-function calls still work.
QSurfaceFormat surfaceFormat(const GLContextAttributes& attributes);

// The GL area: a native OpenGL window inside the main window, presented by
// swapping its own context, so frames skip the widget compositing. It
// reports input in framebuffer pixels.
class GLArea : public QWindow {
public:
    explicit GLArea(QtWindow& owner);

    // Keys sent to the main window reach its focused container widget, not
    // this window; the container hands them over here.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QtWindow& _owner;
};

// The top-level window; it takes the drops for its whole client area.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QtWindow& owner);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QtWindow& _owner;
};

class QtWindow : public Window {
public:
    explicit QtWindow(const WindowOptions& options);
    ~QtWindow() override;

    void setCallbacks(WindowCallbacks callbacks) override;
    WindowCallbacks currentCallbacks() const override { return _callbacks; }
    void setTitle(const std::string& title) override;
    std::string title() const override;
    void setContentSize(int width, int height) override;
    Size contentSize() const override;
    Size framebufferSize() const override;
    Point position() const override;
    void setPosition(int left, int top) override;
    void setAcceptsDrops(bool accepts) override;
    void setCursorVisible(bool visible) override;
    bool makeCurrent() override;
    void doneCurrent() override;
    unsigned defaultFramebuffer() const override;
    void swapBuffers() override;
    void close() override;
    bool isOpen() const override;
    MenuBar& menuBar() override;
    TextEntry& textEntry() override;

    // Shows the window; true when its GL context came up with it.
    bool show();
    // Runs once when the window has closed, whoever closed it.
    void setClosedHook(std::function<void()> hook);

    MainWindow* widget() const { return _window.get(); }
    GLArea* glArea() const { return _area; }
    const WindowCallbacks& callbacks() const { return _callbacks; }
    double pixelRatio() const;

private:
    friend class MainWindow;
    friend class GLArea;
    bool acceptClose();
    bool acceptsDropOf(const QMimeData* data) const;
    void drop(const QMimeData* data);
    // Tells the resize listener the framebuffer size once per change.
    void reportSize();

    WindowCallbacks _callbacks;
    std::function<void()> _closedHook;
    std::unique_ptr<MainWindow> _window;
    GLArea* _area = nullptr;
    QWidget* _container = nullptr;
    // Declared after the window so it goes before the surface it draws to.
    std::unique_ptr<QOpenGLContext> _context;
    Size _reported{-1, -1};
    bool _acceptsDrops = false;
    std::unique_ptr<QtMenuBar> _menuBar;
    std::unique_ptr<QtTextEntry> _textEntry;
    bool _resizable = false;
    bool _closing = false;
    bool _closed = false;
};

}  // namespace qt
}  // namespace desktop
