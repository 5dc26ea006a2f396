#include "desktop/qt/QtTextEntry.h"

#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace desktop {
namespace qt {

namespace {

// The window paints no background under the GL area (see QtWindow): a
// control shown over the area fills its own rectangle with the window's
// background, as the window did under it.
void makeNativeAndHidden(QWidget* control) {
    control->setAttribute(Qt::WA_NativeWindow);
    control->setAutoFillBackground(true);
    control->setBackgroundRole(QPalette::Window);
    control->hide();
}

}  // namespace

QtTextEntry::QtTextEntry(QWidget* window, QWidget* area)
    : _window(window), _area(area), _single(new QLineEdit(window)), _multi(new QPlainTextEdit(window)) {
    makeNativeAndHidden(_single);
    makeNativeAndHidden(_multi);
    _multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QWidget* QtTextEntry::control(TextEntryKind kind) const {
    return kind == TextEntryKind::SingleLine ? static_cast<QWidget*>(_single) : static_cast<QWidget*>(_multi);
}

void QtTextEntry::show(TextEntryKind kind, int x, int y, int width, int height) {
    QWidget* shown = control(kind);
    const QPoint origin = _area ? _area->geometry().topLeft() : QPoint();
    shown->setGeometry(origin.x() + x, origin.y() + y, width, height);
    shown->show();
    shown->raise();
    shown->setFocus(Qt::OtherFocusReason);
}

bool QtTextEntry::setFont(const std::string& face, int pixelHeight) {
    clearFont();
    const QString family = QString::fromStdString(face);
    if (face.empty() || !QFontDatabase::families().contains(family, Qt::CaseInsensitive) || pixelHeight <= 0) {
        return false;
    }
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    _single->setFont(font);
    _multi->setFont(font);
    _face = face;
    _pixelHeight = pixelHeight;
    return true;
}

void QtTextEntry::clearFont() {
    _single->setFont(QFont());
    _multi->setFont(QFont());
    _face.clear();
    _pixelHeight = 0;
}

int QtTextEntry::dotsPerInchY() const {
    return _window->logicalDpiY();
}

TextEntryState QtTextEntry::state(TextEntryKind kind) const {
    const QWidget* shown = control(kind);
    const QPoint origin = _area ? _area->geometry().topLeft() : QPoint();
    TextEntryState state;
    state.visible = shown->isVisible();
    state.focused = shown->hasFocus();
    state.x = shown->x() - origin.x();
    state.y = shown->y() - origin.y();
    state.width = shown->width();
    state.height = shown->height();
    state.fontFace = _face;
    state.fontPixelHeight = _pixelHeight;
    return state;
}

}  // namespace qt
}  // namespace desktop
