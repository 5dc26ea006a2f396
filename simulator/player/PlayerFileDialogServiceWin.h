#pragma once
#include <vector>

#include "desktop/FileDialog.h"
#include "simulator/player/PlayerFileDialogServiceProtocol.h"

namespace player {

// File and folder choosers of the desktop over the main window.
class PlayerFileDialogServiceWin : public PlayerFileDialogServiceProtocol {
public:
    // Null dialogs answer as if cancelled.
    explicit PlayerFileDialogServiceWin(desktop::FileDialog* dialog) : _dialog(dialog) {}

    std::string openSingleFile(const std::string& title, const std::string& directory,
                               const std::string& filter) override;
    std::vector<std::string> openFileList(const std::string& title, const std::string& directory,
                                          const std::string& filter) override;
    std::string saveFile(const std::string& title, const std::string& path) override;
    std::string chooseDirectory(const std::string& title, const std::string& directory) override;

    // The dialog's file-type list of a filter; "All Files" with "*.*" for an
    // empty one. Empty groups offer nothing.
    static std::vector<desktop::FileFilter> buildFilters(const std::string& filter);

    // The filter as the dialog's list of pairs: for each ";"-group (empty
    // ones and a last one after a trailing ";" included) the description,
    // " (", the extensions, ")" and a zero, then the extensions and a zero,
    // with "," made ";" in the extensions; one more zero ends the list. An
    // empty filter lists "All Files (*.*)" with "*.*".
    static std::string buildFilterString(const std::string& filter);

private:
    desktop::FileDialog* _dialog;
};

}  // namespace player
