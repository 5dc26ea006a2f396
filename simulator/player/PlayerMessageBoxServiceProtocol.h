#pragma once
#include <cstdint>
#include <string>

#include "simulator/player/PlayerServiceProtocol.h"

namespace player {

// Modal message boxes. Buttons: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes,
// No and Cancel (anything else is OK). Results: 0 OK, 1 Cancel, 2 Yes, 3 No.
class PlayerMessageBoxServiceProtocol : public PlayerServiceProtocol {
public:
    enum Buttons : int32_t { kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsYesNo = 2, kButtonsYesNoCancel = 3 };
    enum Result : int32_t { kResultOk = 0, kResultCancel = 1, kResultYes = 2, kResultNo = 3 };

    virtual int32_t showMessageBox(const std::string& title, const std::string& message, int32_t buttons) = 0;
};

}  // namespace player
