#include "desktop/fake/FakeServices.h"

namespace desktop {
namespace fake {

MessageResult FakeMessageBox::show(const std::string& title, const std::string& text, MessageButtons buttons) {
    shown.push_back({title, text, buttons});
    if (answers.empty()) {
        return MessageResult::Ok;
    }
    const MessageResult result = answers.front();
    answers.pop_front();
    return result;
}

void FakeMessageBox::showAbout(const std::string& title, const std::string& text) {
    abouts.push_back({title, text, MessageButtons::Ok});
}

std::vector<std::string> FakeFileDialog::answer(Asked question) {
    asked.push_back(std::move(question));
    if (answers.empty()) {
        return {};
    }
    std::vector<std::string> chosen = std::move(answers.front());
    answers.pop_front();
    return chosen;
}

std::string FakeFileDialog::openFile(const std::string& title, const std::string& directory,
                                     const std::vector<FileFilter>& filters) {
    const std::vector<std::string> chosen = answer({"openFile", title, directory, filters});
    return chosen.empty() ? std::string() : chosen.front();
}

std::vector<std::string> FakeFileDialog::openFiles(const std::string& title, const std::string& directory,
                                                   const std::vector<FileFilter>& filters) {
    return answer({"openFiles", title, directory, filters});
}

std::string FakeFileDialog::saveFile(const std::string& title, const std::string& path) {
    const std::vector<std::string> chosen = answer({"saveFile", title, path, {}});
    return chosen.empty() ? std::string() : chosen.front();
}

std::string FakeFileDialog::chooseDirectory(const std::string& title, const std::string& directory) {
    const std::vector<std::string> chosen = answer({"chooseDirectory", title, directory, {}});
    return chosen.empty() ? std::string() : chosen.front();
}

bool FakeProcess::startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    started.push_back({program, arguments});
    return startSucceeds;
}

bool FakeProcess::setCurrentDirectory(const std::string& path) {
    if (changeDirectorySucceeds) {
        directory = path;
    }
    return changeDirectorySucceeds;
}

bool FakeConsole::attach() {
    ++attaches;
    return terminal;
}

bool FakeUrlOpener::open(const std::string& url) {
    opened.push_back(url);
    return opens;
}

}  // namespace fake
}  // namespace desktop
