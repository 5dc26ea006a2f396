#include "platform/qt/QtWindow.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QUrl>
#include <QWheelEvent>

#include "platform/KeyCodes.h"
#include "platform/qt/QtMenuBar.h"

namespace platform {
namespace qt {

// The key codes promised to the layers above are Qt's own; keep them so.
static_assert(key::Space == Qt::Key_Space && key::Escape == Qt::Key_Escape && key::Tab == Qt::Key_Tab);
static_assert(key::Backtab == Qt::Key_Backtab && key::Backspace == Qt::Key_Backspace);
static_assert(key::Return == Qt::Key_Return && key::Enter == Qt::Key_Enter && key::Insert == Qt::Key_Insert);
static_assert(key::Delete == Qt::Key_Delete && key::Pause == Qt::Key_Pause && key::Print == Qt::Key_Print);
static_assert(key::Home == Qt::Key_Home && key::End == Qt::Key_End && key::Left == Qt::Key_Left);
static_assert(key::Up == Qt::Key_Up && key::Right == Qt::Key_Right && key::Down == Qt::Key_Down);
static_assert(key::PageUp == Qt::Key_PageUp && key::PageDown == Qt::Key_PageDown && key::Shift == Qt::Key_Shift);
static_assert(key::Control == Qt::Key_Control && key::Meta == Qt::Key_Meta && key::Alt == Qt::Key_Alt);
static_assert(key::CapsLock == Qt::Key_CapsLock && key::NumLock == Qt::Key_NumLock);
static_assert(key::ScrollLock == Qt::Key_ScrollLock && key::F1 == Qt::Key_F1 && key::F5 == Qt::Key_F5);
static_assert(key::F12 == Qt::Key_F12 && key::Menu == Qt::Key_Menu && key::Back == Qt::Key_Back);
static_assert('A' == Qt::Key_A && '0' == Qt::Key_0);

namespace {

MouseButton buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Other;
    }
}

// Some file managers drop folders as "file:///path/"; the layers above add
// their own separator.
std::string firstLocalPath(const QMimeData* data) {
    if (!data || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return QDir::cleanPath(url.toLocalFile()).toStdString();
        }
    }
    return {};
}

}  // namespace

QSurfaceFormat surfaceFormat(const GLContextAttributes& attributes) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(attributes.red);
    format.setGreenBufferSize(attributes.green);
    format.setBlueBufferSize(attributes.blue);
    format.setAlphaBufferSize(attributes.alpha);
    format.setDepthBufferSize(attributes.depth);
    format.setStencilBufferSize(attributes.stencil);
    format.setSamples(attributes.samples > 0 ? attributes.samples : -1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

GLArea::GLArea(QtWindow& owner) : _owner(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Frames are drawn from the frame callback, outside paintGL: the
    // framebuffer must keep them until they are composed.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

QSize GLArea::sizeHint() const {
    return _preferred.isValid() ? _preferred : QOpenGLWidget::sizeHint();
}

void GLArea::setPreferredSize(const QSize& size) {
    _preferred = size;
    updateGeometry();
}

void GLArea::resizeGL(int width, int height) {
    if (_owner.callbacks().resized) {
        const double ratio = _owner.pixelRatio();
        _owner.callbacks().resized(static_cast<int>(std::lround(width * ratio)),
                                   static_cast<int>(std::lround(height * ratio)));
    }
}

void GLArea::mousePressEvent(QMouseEvent* event) {
    if (_owner.callbacks().mousePressed) {
        const QPointF at = event->position() * _owner.pixelRatio();
        _owner.callbacks().mousePressed(buttonOf(event->button()), at.x(), at.y());
    }
}

void GLArea::mouseReleaseEvent(QMouseEvent* event) {
    if (_owner.callbacks().mouseReleased) {
        const QPointF at = event->position() * _owner.pixelRatio();
        _owner.callbacks().mouseReleased(buttonOf(event->button()), at.x(), at.y());
    }
}

void GLArea::mouseMoveEvent(QMouseEvent* event) {
    if (_owner.callbacks().mouseMoved) {
        const QPointF at = event->position() * _owner.pixelRatio();
        _owner.callbacks().mouseMoved(at.x(), at.y());
    }
}

void GLArea::wheelEvent(QWheelEvent* event) {
    // One notch of a wheel is 120 eighths of a degree.
    const QPoint angle = event->angleDelta();
    if (_owner.callbacks().scrolled && !angle.isNull()) {
        _owner.callbacks().scrolled(angle.x() / 120.0, angle.y() / 120.0);
    }
    event->accept();
}

void GLArea::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        return;
    }
    if (_owner.callbacks().keyPressed) {
        _owner.callbacks().keyPressed(event->key());
    }
    const QString text = event->text();
    if (_owner.callbacks().textEntered && !text.isEmpty() && text.at(0).isPrint()) {
        _owner.callbacks().textEntered(text.toStdString());
    }
}

void GLArea::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && _owner.callbacks().keyReleased) {
        _owner.callbacks().keyReleased(event->key());
    }
}

MainWindow::MainWindow(QtWindow& owner) : _owner(owner) {}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (_owner.acceptClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!firstLocalPath(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::string path = firstLocalPath(event->mimeData());
    if (path.empty()) {
        return;
    }
    event->acceptProposedAction();
    if (_owner.callbacks().fileDropped) {
        _owner.callbacks().fileDropped(path);
    }
}

QtWindow::QtWindow(const WindowOptions& options)
    : _window(std::make_unique<MainWindow>(*this)), _resizable(options.resizable) {
    _area = new GLArea(*this);
    _area->setFormat(surfaceFormat(options.context));
    _window->setCentralWidget(_area);
    if (!_resizable) {
        _window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    setTitle(options.title);
    setContentSize(options.width, options.height);
}

QtWindow::~QtWindow() = default;

void QtWindow::setCallbacks(WindowCallbacks callbacks) {
    _callbacks = std::move(callbacks);
}

void QtWindow::setTitle(const std::string& title) {
    _window->setWindowTitle(QString::fromStdString(title));
}

std::string QtWindow::title() const {
    return _window->windowTitle().toStdString();
}

void QtWindow::setContentSize(int width, int height) {
    const QSize size(std::max(width, 1), std::max(height, 1));
    _area->setPreferredSize(size);
    if (_resizable) {
        _area->setMinimumSize(1, 1);
        _area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        _area->setFixedSize(size);
    }
    _window->layout()->activate();
    _window->resize(_window->sizeHint());
}

Size QtWindow::contentSize() const {
    return {_area->width(), _area->height()};
}

Size QtWindow::framebufferSize() const {
    const double ratio = pixelRatio();
    return {static_cast<int>(std::lround(_area->width() * ratio)),
            static_cast<int>(std::lround(_area->height() * ratio))};
}

Point QtWindow::position() const {
    return {_window->x(), _window->y()};
}

void QtWindow::setPosition(int left, int top) {
    _window->move(left, top);
}

void QtWindow::setAcceptsDrops(bool accepts) {
    _window->setAcceptDrops(accepts);
}

void QtWindow::setCursorVisible(bool visible) {
    if (visible) {
        _area->unsetCursor();
    } else {
        _area->setCursor(Qt::BlankCursor);
    }
}

bool QtWindow::makeCurrent() {
    if (_closed || !_area->context() || !_area->context()->isValid()) {
        return false;
    }
    _area->makeCurrent();
    return QOpenGLContext::currentContext() == _area->context();
}

void QtWindow::doneCurrent() {
    if (_area->context()) {
        _area->doneCurrent();
    }
}

unsigned QtWindow::defaultFramebuffer() const {
    return _area->defaultFramebufferObject();
}

void QtWindow::swapBuffers() {
    _area->update();
}

void QtWindow::close() {
    _closing = true;
    if (!_closed) {
        _window->close();
    }
}

bool QtWindow::isOpen() const {
    return !_closed;
}

MenuBar& QtWindow::menuBar() {
    if (!_menuBar) {
        _menuBar = std::make_unique<QtMenuBar>(_window->menuBar());
    }
    return *_menuBar;
}

bool QtWindow::show() {
    _window->show();
    return _area->context() && _area->context()->isValid();
}

void QtWindow::setClosedHook(std::function<void()> hook) {
    _closedHook = std::move(hook);
}

double QtWindow::pixelRatio() const {
    return _area->devicePixelRatioF();
}

bool QtWindow::acceptClose() {
    if (_closed) {
        return true;
    }
    if (!_closing && _callbacks.closeRequested) {
        _callbacks.closeRequested();
        // The listener may have closed the window itself.
        if (!_closing) {
            return false;
        }
    }
    _closing = true;
    _closed = true;
    if (_closedHook) {
        _closedHook();
    }
    return true;
}

}  // namespace qt
}  // namespace platform
