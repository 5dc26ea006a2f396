#pragma once
#include "simulator/player/PlayerMessageBoxServiceProtocol.h"

namespace desktop {
class MessageBox;
}

namespace player {

// Message boxes of the desktop over the main window.
class PlayerMessageBoxServiceWin : public PlayerMessageBoxServiceProtocol {
public:
    // Null boxes answer OK without showing anything.
    explicit PlayerMessageBoxServiceWin(desktop::MessageBox* messageBox) : _messageBox(messageBox) {}

    int32_t showMessageBox(const std::string& title, const std::string& message, int32_t buttons) override;

private:
    desktop::MessageBox* _messageBox;
};

}  // namespace player
