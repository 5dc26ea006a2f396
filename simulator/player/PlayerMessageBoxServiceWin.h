#pragma once
#include "simulator/player/PlayerMessageBoxServiceProtocol.h"

namespace platform {
class MessageBox;
}

namespace player {

// Message boxes of the desktop over the main window.
class PlayerMessageBoxServiceWin : public PlayerMessageBoxServiceProtocol {
public:
    // Null boxes answer OK without showing anything.
    explicit PlayerMessageBoxServiceWin(platform::MessageBox* messageBox) : _messageBox(messageBox) {}

    int32_t showMessageBox(const std::string& title, const std::string& message, int32_t buttons) override;

private:
    platform::MessageBox* _messageBox;
};

}  // namespace player
