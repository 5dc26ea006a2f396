#include "desktop/qt/QtScreen.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace desktop {
namespace qt {

QtScreen::QtScreen(ParentWidget window) : _window(window ? std::move(window) : noParent) {}

int QtScreen::logicalDpi() const {
    QWidget* window = _window();
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 0;
}

}  // namespace qt
}  // namespace desktop
