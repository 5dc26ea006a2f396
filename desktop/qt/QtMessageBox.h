#pragma once
#include <QMessageBox>

#include "desktop/MessageBox.h"
#include "desktop/qt/ParentWidget.h"

namespace desktop {
namespace qt {

// The Qt buttons a box offers, and what a pressed (or closing) button answers.
QMessageBox::StandardButtons standardButtons(MessageButtons buttons);
MessageResult resultOf(MessageButtons buttons, int pressed);

class QtMessageBox : public desktop::MessageBox {
public:
    explicit QtMessageBox(ParentWidget parent);

    MessageResult show(const std::string& title, const std::string& text, MessageButtons buttons) override;
    void showAbout(const std::string& title, const std::string& text) override;

private:
    ParentWidget _parent;
};

}  // namespace qt
}  // namespace desktop
