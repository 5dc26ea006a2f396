#include "desktop/qt/QtDesktop.h"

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

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
    if (QApplication::instance()) {
        return nullptr;
    }
    keepFrameMemory();
    // Qt's font database then finds the configuration the engine shares.
    loadFontConfiguration();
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

}  // namespace desktop
