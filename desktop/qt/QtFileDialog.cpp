#include "desktop/qt/QtFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace desktop {
namespace qt {

namespace {

QString startIn(const std::string& directory) {
    return directory.empty() ? QDir::currentPath() : QString::fromStdString(directory);
}

}  // namespace

QString nameFilters(const std::vector<FileFilter>& filters) {
    QStringList entries;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const std::string& pattern : filter.patterns) {
            patterns << QString::fromStdString(pattern);
        }
        entries << QString::fromStdString(filter.description) + " (" + patterns.join(' ') + ")";
    }
    return entries.isEmpty() ? QStringLiteral("All Files (*)") : entries.join(";;");
}

QtFileDialog::QtFileDialog(ParentWidget parent) : _parent(parent ? std::move(parent) : noParent) {}

std::string QtFileDialog::openFile(const std::string& title, const std::string& directory,
                                   const std::vector<FileFilter>& filters) {
    return QFileDialog::getOpenFileName(_parent(), QString::fromStdString(title),
                                        startIn(directory), nameFilters(filters))
        .toStdString();
}

std::vector<std::string> QtFileDialog::openFiles(const std::string& title, const std::string& directory,
                                                 const std::vector<FileFilter>& filters) {
    const QStringList chosen = QFileDialog::getOpenFileNames(
        _parent(), QString::fromStdString(title), startIn(directory), nameFilters(filters));
    std::vector<std::string> paths;
    for (const QString& path : chosen) {
        paths.push_back(path.toStdString());
    }
    return paths;
}

std::string QtFileDialog::saveFile(const std::string& title, const std::string& path) {
    return QFileDialog::getSaveFileName(_parent(), QString::fromStdString(title),
                                        QString::fromStdString(path), nameFilters({}))
        .toStdString();
}

std::string QtFileDialog::chooseDirectory(const std::string& title, const std::string& directory) {
    return QFileDialog::getExistingDirectory(_parent(), QString::fromStdString(title),
                                             startIn(directory))
        .toStdString();
}

}  // namespace qt
}  // namespace desktop
