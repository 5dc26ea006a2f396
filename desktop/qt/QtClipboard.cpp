#include "desktop/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace desktop {
namespace qt {

void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtClipboard::text() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

}  // namespace qt
}  // namespace desktop
