#include "desktop/qt/QtWindow.h"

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
#include <QWidget>
#include <QWheelEvent>

#include "desktop/KeyCodes.h"
#include "desktop/qt/QtMenuBar.h"
#include "desktop/qt/QtTextEntry.h"

namespace desktop {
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
static_assert(key::SysReq == Qt::Key_SysReq && key::Clear == Qt::Key_Clear && key::Search == Qt::Key_Search);
static_assert(key::SuperLeft == Qt::Key_Super_L && key::SuperRight == Qt::Key_Super_R);
static_assert(key::HyperLeft == Qt::Key_Hyper_L && key::HyperRight == Qt::Key_Hyper_R);
static_assert(key::AltGr == Qt::Key_AltGr && key::Sterling == Qt::Key_sterling && key::Yen == Qt::Key_yen);
static_assert(key::MiddleDot == Qt::Key_periodcentered);
static_assert(key::ShiftFlag == Qt::ShiftModifier && key::KeypadFlag == Qt::KeypadModifier);

namespace {

// X11 key symbols of the right-hand modifier keys, which Qt reports with
// the same key as the left-hand ones.
constexpr quint32 kShiftRightSym = 0xffe2;
constexpr quint32 kControlRightSym = 0xffe4;
constexpr quint32 kAltRightSym = 0xffea;

// The key of a key event with the flags of desktop/KeyCodes.h.
int desktopKeyOf(const QKeyEvent* event) {
    int code = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier) {
        code |= key::ShiftFlag;
    }
    if (modifiers & Qt::KeypadModifier) {
        code |= key::KeypadFlag;
    }
    const quint32 sym = event->nativeVirtualKey();
    if ((event->key() == Qt::Key_Shift && sym == kShiftRightSym) ||
        (event->key() == Qt::Key_Control && sym == kControlRightSym) ||
        (event->key() == Qt::Key_Alt && sym == kAltRightSym)) {
        code |= key::RightSideFlag;
    }
    return code;
}

}  // namespace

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
    setSurfaceType(QSurface::OpenGLSurface);
}

bool GLArea::event(QEvent* event) {
    // Drops over the GL area land on this native window, not on the main
    // window's widgets.
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (_owner.acceptsDropOf(drag->mimeData())) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (_owner.acceptsDropOf(drop->mimeData())) {
                drop->acceptProposedAction();
                _owner.drop(drop->mimeData());
            }
            return true;
        }
        default:
            return QWindow::event(event);
    }
}

bool GLArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        keyReleaseEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWindow::eventFilter(watched, event);
}

void GLArea::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    _owner.reportSize();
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

// A held key repeats its press as the desktop repeats it; it is released
// once, when it goes up.
void GLArea::keyPressEvent(QKeyEvent* event) {
    if (_owner.callbacks().keyPressed) {
        _owner.callbacks().keyPressed(desktopKeyOf(event));
    }
    const QString text = event->text();
    if (_owner.callbacks().textEntered && !text.isEmpty() && text.at(0).isPrint()) {
        _owner.callbacks().textEntered(text.toStdString());
    }
}

void GLArea::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && _owner.callbacks().keyReleased) {
        _owner.callbacks().keyReleased(desktopKeyOf(event));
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
    if (_owner.acceptsDropOf(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!_owner.acceptsDropOf(event->mimeData())) {
        return;
    }
    event->acceptProposedAction();
    _owner.drop(event->mimeData());
}

QtWindow::QtWindow(const WindowOptions& options)
    : _window(std::make_unique<MainWindow>(*this)), _resizable(options.resizable) {
    _area = new GLArea(*this);
    _area->setFormat(surfaceFormat(options.context));
    _container = QWidget::createWindowContainer(_area, _window.get());
    _container->setFocusPolicy(Qt::StrongFocus);
    // The GL window covers the container: the main window's backing store
    // need not paint its background there, which would keep a whole
    // window's worth of pixels resident for nothing shown.
    _container->setAttribute(Qt::WA_OpaquePaintEvent);
    _container->installEventFilter(_area);
    _window->setCentralWidget(_container);
    if (!_resizable) {
        _window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    setTitle(options.title);
    setContentSize(options.width, options.height);
    _textEntry = std::make_unique<QtTextEntry>(_window.get(), _container);
}

QtWindow::~QtWindow() {
    if (_context && QOpenGLContext::currentContext() == _context.get()) {
        _context->doneCurrent();
    }
    _context.reset();
}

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
    if (_resizable) {
        // Pinned while the main window takes its new size, then let go.
        _container->setFixedSize(size);
        _window->layout()->activate();
        _window->resize(_window->sizeHint());
        _container->setMinimumSize(1, 1);
        _container->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        _container->setFixedSize(size);
        _window->layout()->activate();
        _window->resize(_window->sizeHint());
    }
    // The native window follows later; the listener hears the size now.
    reportSize();
}

Size QtWindow::contentSize() const {
    return {_container->width(), _container->height()};
}

Size QtWindow::framebufferSize() const {
    const double ratio = pixelRatio();
    return {static_cast<int>(std::lround(_container->width() * ratio)),
            static_cast<int>(std::lround(_container->height() * ratio))};
}

Point QtWindow::position() const {
    return {_window->x(), _window->y()};
}

void QtWindow::setPosition(int left, int top) {
    _window->move(left, top);
}

void QtWindow::setAcceptsDrops(bool accepts) {
    _acceptsDrops = accepts;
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
    if (_closed || !_context || !_context->isValid() || !_area->handle()) {
        return false;
    }
    // Already current here: making it current again would have the GL ask
    // the server for the window's size once more.
    if (QOpenGLContext::currentContext() == _context.get() && _context->surface() == _area) {
        return true;
    }
    return _context->makeCurrent(_area);
}

void QtWindow::doneCurrent() {
    if (_context && QOpenGLContext::currentContext() == _context.get()) {
        _context->doneCurrent();
    }
}

unsigned QtWindow::defaultFramebuffer() const {
    return _context ? _context->defaultFramebufferObject() : 0;
}

void QtWindow::swapBuffers() {
    // A window not on screen has nothing to present to.
    if (_context && _area->isExposed()) {
        _context->swapBuffers(_area);
    }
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
    _area->create();
    if (!_context) {
        _context = std::make_unique<QOpenGLContext>();
        _context->setFormat(_area->requestedFormat());
        _context->create();
    }
    return _context->isValid() && _area->handle();
}

void QtWindow::setClosedHook(std::function<void()> hook) {
    _closedHook = std::move(hook);
}

double QtWindow::pixelRatio() const {
    return _area->devicePixelRatio();
}

bool QtWindow::acceptsDropOf(const QMimeData* data) const {
    return _acceptsDrops && !firstLocalPath(data).empty();
}

void QtWindow::drop(const QMimeData* data) {
    const std::string path = firstLocalPath(data);
    if (!path.empty() && _callbacks.fileDropped) {
        _callbacks.fileDropped(path);
    }
}

void QtWindow::reportSize() {
    if (!_callbacks.resized) {
        return;
    }
    const Size size = framebufferSize();
    if (size.width == _reported.width && size.height == _reported.height) {
        return;
    }
    _reported = size;
    _callbacks.resized(size.width, size.height);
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

TextEntry& QtWindow::textEntry() {
    return *_textEntry;
}

}  // namespace qt
}  // namespace desktop
