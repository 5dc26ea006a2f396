#include "simulator/ExecutablePath.h"

#include <filesystem>
#include <system_error>

#include "desktop/Desktop.h"
#include "simulator/ProjectConfig.h"

std::string executablePath() {
    if (desktop::Desktop* desktop = desktop::Desktop::getInstance()) {
        return desktop->process().executablePath();
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string executableDirectory() {
    std::string path = executablePath();
    normalizePathSeparators(path);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
