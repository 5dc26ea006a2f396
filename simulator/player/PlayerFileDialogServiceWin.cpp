#include "simulator/player/PlayerFileDialogServiceWin.h"

#include "simulator/ProjectConfig.h"

namespace player {

std::vector<desktop::FileFilter> PlayerFileDialogServiceWin::buildFilters(const std::string& filter) {
    if (filter.empty()) {
        return {{"All Files", {"*.*"}}};
    }
    std::vector<desktop::FileFilter> filters;
    for (const std::string& group : splitByDelimiter(filter, ';')) {
        if (group.empty()) {
            continue;
        }
        const size_t bar = group.find('|');
        const std::string description = group.substr(0, bar);
        const std::string extensions = bar == std::string::npos ? group : group.substr(bar + 1);
        std::vector<std::string> patterns;
        for (const std::string& pattern : splitByDelimiter(extensions.substr(0, extensions.find('|')), ',')) {
            if (!pattern.empty()) {
                patterns.push_back(pattern);
            }
        }
        filters.push_back({description, patterns});
    }
    return filters;
}

std::string PlayerFileDialogServiceWin::buildFilterString(const std::string& filter) {
    const char zero = '\0';
    if (filter.empty()) {
        return std::string("All Files (*.*)") + zero + "*.*" + zero + zero;
    }
    std::string list;
    size_t start = 0;
    while (true) {
        const size_t end = filter.find(';', start);
        const std::string group = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t bar = group.find('|');
        const std::string description = bar == std::string::npos ? group : group.substr(0, bar);
        std::string extensions = bar == std::string::npos ? group : group.substr(bar + 1);
        extensions = extensions.substr(0, extensions.find('|'));
        for (char& c : extensions) {
            if (c == ',') {
                c = ';';
            }
        }
        list += description + " (" + extensions + ")" + zero + extensions + zero;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return list + zero;
}

std::string PlayerFileDialogServiceWin::openSingleFile(const std::string& title, const std::string& directory,
                                                       const std::string& filter) {
    return _dialog ? _dialog->openFile(title, directory, buildFilters(filter)) : std::string();
}

std::vector<std::string> PlayerFileDialogServiceWin::openFileList(const std::string& title,
                                                                  const std::string& directory,
                                                                  const std::string& filter) {
    return _dialog ? _dialog->openFiles(title, directory, buildFilters(filter)) : std::vector<std::string>();
}

std::string PlayerFileDialogServiceWin::saveFile(const std::string& title, const std::string& path) {
    return _dialog ? _dialog->saveFile(title, path) : std::string();
}

std::string PlayerFileDialogServiceWin::chooseDirectory(const std::string& title, const std::string& directory) {
    return _dialog ? _dialog->chooseDirectory(title, directory) : std::string();
}

}  // namespace player
