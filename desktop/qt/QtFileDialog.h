#pragma once
#include <QString>

#include "desktop/FileDialog.h"
#include "desktop/qt/ParentWidget.h"

namespace desktop {
namespace qt {

// "Images (*.png *.jpg);;Scripts (*.lua)"; all files for an empty list.
QString nameFilters(const std::vector<FileFilter>& filters);

class QtFileDialog : public FileDialog {
public:
    explicit QtFileDialog(ParentWidget parent);

    std::string openFile(const std::string& title, const std::string& directory,
                         const std::vector<FileFilter>& filters) override;
    std::vector<std::string> openFiles(const std::string& title, const std::string& directory,
                                       const std::vector<FileFilter>& filters) override;
    std::string saveFile(const std::string& title, const std::string& path) override;
    std::string chooseDirectory(const std::string& title, const std::string& directory) override;

private:
    ParentWidget _parent;
};

}  // namespace qt
}  // namespace desktop
