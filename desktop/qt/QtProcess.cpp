#include "desktop/qt/QtProcess.h"

#include <filesystem>
#include <system_error>

#include <QProcess>
#include <QStringList>

#include "desktop/posix/PosixChildProcess.h"

namespace desktop {
namespace qt {

bool QtProcess::startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    return QProcess::startDetached(QString::fromStdString(program), list);
}

std::unique_ptr<ChildProcess> QtProcess::createChildProcess() {
    return std::make_unique<PosixChildProcess>();
}

std::string QtProcess::executablePath() const {
    // Works before any QCoreApplication exists, unlike applicationFilePath.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string QtProcess::currentDirectory() const {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

bool QtProcess::setCurrentDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

}  // namespace qt
}  // namespace desktop
