#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "simulator/player/PlayerEditBoxServiceProtocol.h"
#include "simulator/player/PlayerFileDialogServiceWin.h"
#include "simulator/player/PlayerMenuServiceWin.h"
#include "simulator/player/PlayerMessageBoxServiceWin.h"
#include "simulator/player/PlayerProtocol.h"
#include "simulator/player/PlayerTaskServiceProtocol.h"

namespace desktop {
class Desktop;
class Window;
}  // namespace desktop

namespace player {

// Makes the services that need more than the desktop's plain services: the
// edit box lays controls over the GL view, the task service runs on the
// engine's scheduler. A maker left empty leaves its service null.
struct PlayerServiceMakers {
    std::function<PlayerEditBoxServiceProtocol*(desktop::Window* window)> editBox;
    std::function<PlayerTaskServiceProtocol*(desktop::Window* window)> task;
};

// The desktop player over the simulator window and the desktop's services.
// The Ref base stays first, as on every reference-counted class; nothing
// retains the player.
class PlayerWin : public duroz2d::Ref, public PlayerProtocol {
public:
    // The makers that createServices uses from now on.
    static void setServiceMakers(PlayerServiceMakers makers);

    // Makes the player the instance and creates its services on the window,
    // whose menu bar shows the menus. The window and the desktop (the
    // installed one when null) outlive the player.
    static PlayerWin* createForWindow(desktop::Window* window, desktop::Desktop* desktop = nullptr);

    ~PlayerWin() override;

    // Once only; a second call is refused with an assertion.
    void createServices();

    PlayerFileDialogServiceProtocol* getFileDialogService() override { return _fileDialogService; }
    PlayerMessageBoxServiceProtocol* getMessageBoxService() override { return _messageBoxService; }
    PlayerMenuServiceProtocol* getMenuService() override { return _menuService; }
    PlayerEditBoxServiceProtocol* getEditBoxService() override { return _editBoxService; }
    PlayerTaskServiceProtocol* getTaskService() override { return _taskService; }

    desktop::Window* getWindow() const { return _window; }

private:
    PlayerWin(desktop::Window* window, desktop::Desktop* desktop);

    PlayerMenuServiceWin* _menuService = nullptr;
    PlayerMessageBoxServiceWin* _messageBoxService = nullptr;
    PlayerFileDialogServiceWin* _fileDialogService = nullptr;
    PlayerEditBoxServiceProtocol* _editBoxService = nullptr;
    PlayerTaskServiceProtocol* _taskService = nullptr;
    desktop::Window* _window;
    desktop::Desktop* _desktop;
};
DUROZ_REF_AT_OFFSET_ZERO(PlayerWin);

}  // namespace player
