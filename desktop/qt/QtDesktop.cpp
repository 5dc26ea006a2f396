#include "desktop/qt/QtDesktop.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QSurfaceFormat>

#include "desktop/FontConfiguration.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace desktop {
namespace qt {

namespace {

// A software GL takes blocks for each frame's work and gives them back at
// its end; by default the C library then hands the top of the heap to the
// system and faults it back in on the next frame, page by page. A frame's
// worth is kept instead.
void keepFrameMemory() {
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_TOP_PAD, kKeptBytes / 4);
#endif
}

// A standard icon of the style, read from its file when first drawn.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which) : _style(style), _which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredStandardIcon(_style, _which); }

private:
    const QIcon& icon() {
        if (!_read) {
            _icon = _style->standardIcon(_which);
            _read = true;
        }
        return _icon;
    }

    const QStyle* _style;
    QStyle::StandardPixmap _which;
    QIcon _icon;
    bool _read = false;
};

// The platform's style, but for the icons of a toolbar's or menu bar's
// extension button, which every menu bar asks for when it is made and shows
// only when its menus do not fit: reading them would load every image
// format plugin Qt has at start-up.
class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        const bool extension = which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
        if (extension && !option) {
            return QIcon(new DeferredStandardIcon(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// Qt's accessibility bridge asks the session bus whether assistive
// technology is on, and where a session has no bus (a display server of
// its own, as in tests and CI) the D-Bus library would try to start one:
// there, no bus is asked for.
void useNoSessionBusWhereThereIsNone() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status;
    if (runtime && stat((std::string(runtime) + "/bus").c_str(), &status) == 0) {
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
    if (QApplication::instance()) {
        return nullptr;
    }
    keepFrameMemory();
    // Qt's font database then finds the configuration the engine shares.
    loadFontConfiguration();
    useNoSessionBusWhereThereIsNone();
    // The window composes the GL area with contexts made from the default
    // format; it must be set before the application exists.
    QSurfaceFormat::setDefaultFormat(surfaceFormat(GLContextAttributes{}));
    auto application = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    return application;
}

}  // namespace

QtDesktop::QtDesktop(int& argc, char** argv)
    : _ownApplication(makeApplication(argc, argv)),
      _messageBox([this]() { return windowWidget(); }),
      _fileDialog([this]() { return windowWidget(); }),
      _screen([this]() { return windowWidget(); }) {}

QtDesktop::~QtDesktop() {
    _window.reset();
}

Window* QtDesktop::createWindow(const WindowOptions& options) {
    if (_window) {
        return nullptr;
    }
    auto window = std::make_unique<QtWindow>(options);
    window->setClosedHook([this]() { _eventLoop.quit(0); });
    if (!window->show() || !window->makeCurrent()) {
        return nullptr;
    }
    _window = std::move(window);
    return _window.get();
}

Window* QtDesktop::mainWindow() {
    return _window.get();
}

QWidget* QtDesktop::windowWidget() const {
    return _window ? _window->widget() : nullptr;
}

}  // namespace qt

std::unique_ptr<Desktop> createDesktop(int& argc, char** argv) {
    return std::make_unique<qt::QtDesktop>(argc, argv);
}

}  // namespace desktop
