#include "desktop/fake/FakeServices.h"

#include <algorithm>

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

bool FakeChildProcess::start(const std::string& program, const std::vector<std::string>& arguments) {
    _script->program = program;
    _script->arguments = arguments;
    _script->started = _script->startSucceeds;
    return _script->startSucceeds;
}

size_t FakeChildProcess::readAvailable(std::string& into, size_t maxBytes) {
    const size_t n = std::min(maxBytes, _script->output.size());
    into.append(_script->output, 0, n);
    _script->output.erase(0, n);
    return n;
}

bool FakeChildProcess::poll(int* exitCode) {
    if (_script->ended && exitCode) {
        *exitCode = _script->exitCode;
    }
    return _script->ended;
}

void FakeChildProcess::kill() {
    if (isRunning()) {
        _script->killed = true;
        _script->ended = true;
        _script->exitCode = 128 + 9;
    }
}

std::unique_ptr<ChildProcess> FakeProcess::createChildProcess() {
    std::shared_ptr<FakeChildProcess::Script> script =
        nextChild ? std::move(nextChild) : std::make_shared<FakeChildProcess::Script>();
    nextChild.reset();
    children.push_back(script);
    return std::make_unique<FakeChildProcess>(script);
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
