#include "simulator/player/PlayerWin.h"

#include <utility>

#include "engine/base/Log.h"
#include "desktop/Desktop.h"
#include "desktop/Window.h"

namespace player {

namespace {

PlayerServiceMakers& serviceMakers() {
    static PlayerServiceMakers makers;
    return makers;
}

template <class Service>
void deleteService(Service*& service) {
    delete static_cast<PlayerServiceProtocol*>(service);
    service = nullptr;
}

}  // namespace

void PlayerWin::setServiceMakers(PlayerServiceMakers makers) {
    serviceMakers() = std::move(makers);
}

PlayerWin* PlayerWin::createForWindow(desktop::Window* window, desktop::Desktop* desktop) {
    PlayerWin* player = new PlayerWin(window, desktop ? desktop : desktop::Desktop::getInstance());
    player->createServices();
    return player;
}

PlayerWin::PlayerWin(desktop::Window* window, desktop::Desktop* desktop) : _window(window), _desktop(desktop) {}

PlayerWin::~PlayerWin() {
    deleteService(_menuService);
    deleteService(_messageBoxService);
    deleteService(_fileDialogService);
    deleteService(_editBoxService);
    deleteService(_taskService);
}

void PlayerWin::createServices() {
    DUROZ_ASSERT(_menuService == nullptr, "CAN'T INITIALIZATION SERVICES MORE THAN ONCE");
    if (_menuService) {
        return;
    }
    _menuService = new PlayerMenuServiceWin(_window ? &_window->menuBar() : nullptr);
    _messageBoxService = new PlayerMessageBoxServiceWin(_desktop ? &_desktop->messageBox() : nullptr);
    _fileDialogService = new PlayerFileDialogServiceWin(_desktop ? &_desktop->fileDialog() : nullptr);
    const PlayerServiceMakers& makers = serviceMakers();
    _editBoxService = makers.editBox ? makers.editBox(_window) : nullptr;
    _taskService = makers.task ? makers.task(_window) : nullptr;
}

}  // namespace player
