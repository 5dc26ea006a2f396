#include "simulator/player/PlayerMessageBoxServiceWin.h"

#include "engine/base/Log.h"
#include "desktop/MessageBox.h"

namespace player {

namespace {

desktop::MessageButtons buttonsFor(int32_t buttons) {
    switch (buttons) {
    case PlayerMessageBoxServiceProtocol::kButtonsOkCancel:
        return desktop::MessageButtons::OkCancel;
    case PlayerMessageBoxServiceProtocol::kButtonsYesNo:
        return desktop::MessageButtons::YesNo;
    case PlayerMessageBoxServiceProtocol::kButtonsYesNoCancel:
        return desktop::MessageButtons::YesNoCancel;
    default:
        return desktop::MessageButtons::Ok;
    }
}

int32_t resultFor(desktop::MessageResult result) {
    switch (result) {
    case desktop::MessageResult::Cancel:
        return PlayerMessageBoxServiceProtocol::kResultCancel;
    case desktop::MessageResult::Yes:
        return PlayerMessageBoxServiceProtocol::kResultYes;
    case desktop::MessageResult::No:
        return PlayerMessageBoxServiceProtocol::kResultNo;
    default:
        return PlayerMessageBoxServiceProtocol::kResultOk;
    }
}

}  // namespace

int32_t PlayerMessageBoxServiceWin::showMessageBox(const std::string& title, const std::string& message,
                                                   int32_t buttons) {
    duroz2d::log("PlayerMessageBoxServiceWin::showMessageBox() - title = %s, message = %s", title.c_str(),
                 message.c_str());
    const int32_t result =
        _messageBox ? resultFor(_messageBox->show(title, message, buttonsFor(buttons))) : kResultOk;
    duroz2d::log("PlayerMessageBoxServiceWin::showMessageBox() - result = %d", result);
    return result;
}

}  // namespace player
