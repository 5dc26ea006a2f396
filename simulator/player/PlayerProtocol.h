#pragma once
#include <cstdint>

namespace player {

class PlayerEditBoxServiceProtocol;
class PlayerFileDialogServiceProtocol;
class PlayerMenuServiceProtocol;
class PlayerMessageBoxServiceProtocol;
class PlayerTaskServiceProtocol;

// Three values kept for whoever launches a player; nothing reads them.
struct PlayerLaunchSettings {
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
};

// The process's one player: hands out the desktop services of the
// simulator window.
class PlayerProtocol {
public:
    // Null before a player exists.
    static PlayerProtocol* getInstance();
    static void destroyInstance();

    virtual ~PlayerProtocol();

    virtual PlayerFileDialogServiceProtocol* getFileDialogService() = 0;
    virtual PlayerMessageBoxServiceProtocol* getMessageBoxService() = 0;
    virtual PlayerMenuServiceProtocol* getMenuService() = 0;
    virtual PlayerEditBoxServiceProtocol* getEditBoxService() = 0;
    virtual PlayerTaskServiceProtocol* getTaskService() = 0;

    void setLaunchSettings(const PlayerLaunchSettings& settings) { _settings = settings; }
    PlayerLaunchSettings getLaunchSettings() const { return _settings; }

protected:
    // A second player is refused with an assertion and never becomes the
    // instance.
    PlayerProtocol();
    PlayerProtocol(const PlayerProtocol&) = delete;
    PlayerProtocol& operator=(const PlayerProtocol&) = delete;

private:
    PlayerLaunchSettings _settings;
};

}  // namespace player
