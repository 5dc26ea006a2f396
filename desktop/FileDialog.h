#pragma once
#include <string>
#include <vector>

namespace desktop {

// One entry of a dialog's file-type list: "Images" with "*.png" and "*.jpg".
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// Modal file and folder choosers over the main window. Paths are UTF-8 and
// absolute; a cancelled dialog answers empty. An empty directory opens in the
// process's current directory; an empty filter list offers all files.
class FileDialog {
public:
    virtual ~FileDialog() = default;

    virtual std::string openFile(const std::string& title, const std::string& directory,
                                 const std::vector<FileFilter>& filters) = 0;
    virtual std::vector<std::string> openFiles(const std::string& title, const std::string& directory,
                                               const std::vector<FileFilter>& filters) = 0;
    // path proposes the file name (and folder) to save as.
    virtual std::string saveFile(const std::string& title, const std::string& path) = 0;
    virtual std::string chooseDirectory(const std::string& title, const std::string& directory) = 0;
};

}  // namespace desktop
