#include "platform/qt/QtDesktop.h"

#include <QSurfaceFormat>

namespace platform {
namespace qt {

namespace {

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
    if (QApplication::instance()) {
        return nullptr;
    }
    // The window composes the GL area with contexts made from the default
    // format; it must be set before the application exists.
    QSurfaceFormat::setDefaultFormat(surfaceFormat(GLContextAttributes{}));
    auto application = std::make_unique<QApplication>(argc, argv);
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

}  // namespace platform
