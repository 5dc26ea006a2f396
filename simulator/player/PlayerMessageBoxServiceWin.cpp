#include "simulator/player/PlayerMessageBoxServiceWin.h"

#include "engine/base/Log.h"
#include "platform/MessageBox.h"

namespace player {

namespace {

platform::MessageButtons buttonsFor(int32_t buttons) {
    switch (buttons) {
    case PlayerMessageBoxServiceProtocol::kButtonsOkCancel:
        return platform::MessageButtons::OkCancel;
    case PlayerMessageBoxServiceProtocol::kButtonsYesNo:
        return platform::MessageButtons::YesNo;
    case PlayerMessageBoxServiceProtocol::kButtonsYesNoCancel:
        return platform::MessageButtons::YesNoCancel;
    default:
        return platform::MessageButtons::Ok;
    }
}

int32_t resultFor(platform::MessageResult result) {
    switch (result) {
    case platform::MessageResult::Cancel:
        return PlayerMessageBoxServiceProtocol::kResultCancel;
    case platform::MessageResult::Yes:
        return PlayerMessageBoxServiceProtocol::kResultYes;
    case platform::MessageResult::No:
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
