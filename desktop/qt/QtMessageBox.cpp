#include "desktop/qt/QtMessageBox.h"

namespace desktop {
namespace qt {

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

MessageResult resultOf(MessageButtons buttons, int pressed) {
    switch (pressed) {
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        case QMessageBox::Ok:
            return MessageResult::Ok;
        default:
            break;
    }
    // Esc or the close box.
    const bool cancels = buttons == MessageButtons::OkCancel || buttons == MessageButtons::YesNoCancel;
    if (cancels) {
        return MessageResult::Cancel;
    }
    return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
}

QtMessageBox::QtMessageBox(ParentWidget parent) : _parent(parent ? std::move(parent) : noParent) {}

MessageResult QtMessageBox::show(const std::string& title, const std::string& text, MessageButtons buttons) {
    const QMessageBox::Icon icon = buttons == MessageButtons::Ok ? QMessageBox::Information : QMessageBox::Question;
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), standardButtons(buttons),
                    _parent());
    return resultOf(buttons, box.exec());
}

void QtMessageBox::showAbout(const std::string& title, const std::string& text) {
    QMessageBox::about(_parent(), QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace qt
}  // namespace desktop
