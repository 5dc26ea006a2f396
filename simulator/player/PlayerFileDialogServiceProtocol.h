#pragma once
#include <string>
#include <vector>

#include "simulator/player/PlayerServiceProtocol.h"

namespace player {

// Modal file and folder choosers; a cancelled dialog answers empty. A filter
// is groups joined by ";", each a description, "|" and its extensions, or
// the extensions alone, the extensions joined by ",":
// "Images|*.png,*.jpg;Scripts|*.lua".
class PlayerFileDialogServiceProtocol : public PlayerServiceProtocol {
public:
    virtual std::string openSingleFile(const std::string& title, const std::string& directory,
                                       const std::string& filter) = 0;
    virtual std::vector<std::string> openFileList(const std::string& title, const std::string& directory,
                                                  const std::string& filter) = 0;
    virtual std::string saveFile(const std::string& title, const std::string& path) = 0;
    virtual std::string chooseDirectory(const std::string& title, const std::string& directory) = 0;
};

}  // namespace player
