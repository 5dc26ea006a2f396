#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Clipboard.h"
#include "desktop/Console.h"
#include "desktop/FileDialog.h"
#include "desktop/MessageBox.h"
#include "desktop/NetworkAdapters.h"
#include "desktop/Process.h"
#include "desktop/Screen.h"
#include "desktop/UiLanguage.h"
#include "desktop/UrlOpener.h"

// Recording stand-ins for the small desktop services: each keeps the calls
// it saw in public fields and answers with what the test put there.
namespace desktop {
namespace fake {

class FakeMessageBox : public desktop::MessageBox {
public:
    struct Shown {
        std::string title;
        std::string text;
        MessageButtons buttons;
    };

    MessageResult show(const std::string& title, const std::string& text, MessageButtons buttons) override;
    void showAbout(const std::string& title, const std::string& text) override;

    // Answers in order; Ok once they are used up.
    std::deque<MessageResult> answers;
    std::vector<Shown> shown;
    std::vector<Shown> abouts;
};

class FakeFileDialog : public FileDialog {
public:
    struct Asked {
        std::string kind;  // "openFile", "openFiles", "saveFile" or "chooseDirectory"
        std::string title;
        std::string path;  // the directory or the proposed file
        std::vector<FileFilter> filters;
    };

    std::string openFile(const std::string& title, const std::string& directory,
                         const std::vector<FileFilter>& filters) override;
    std::vector<std::string> openFiles(const std::string& title, const std::string& directory,
                                       const std::vector<FileFilter>& filters) override;
    std::string saveFile(const std::string& title, const std::string& path) override;
    std::string chooseDirectory(const std::string& title, const std::string& directory) override;

    // Answers in order, each the chosen paths; cancelled (empty) once used up.
    std::deque<std::vector<std::string>> answers;
    std::vector<Asked> asked;

private:
    std::vector<std::string> answer(Asked question);
};

class FakeClipboard : public Clipboard {
public:
    void setText(const std::string& text) override { texts.push_back(text); }
    std::string text() const override { return texts.empty() ? std::string() : texts.back(); }

    std::vector<std::string> texts;
};

class FakeScreen : public Screen {
public:
    int logicalDpi() const override { return dpi; }

    int dpi = 96;
};

// A child that records how it was started and plays what the test put in
// its script: the output, then the end with the exit code once `ended`.
class FakeChildProcess : public ChildProcess {
public:
    struct Script {
        bool startSucceeds = true;
        std::string output;
        bool ended = false;
        int exitCode = 0;
        // Filled by the child.
        std::string program;
        std::vector<std::string> arguments;
        bool started = false;
        bool killed = false;
    };

    explicit FakeChildProcess(std::shared_ptr<Script> script) : _script(std::move(script)) {}

    bool start(const std::string& program, const std::vector<std::string>& arguments) override;
    size_t readAvailable(std::string& into, size_t maxBytes) override;
    bool poll(int* exitCode) override;
    void kill() override;
    bool isRunning() const override { return _script->started && !_script->ended; }

private:
    std::shared_ptr<Script> _script;
};

class FakeProcess : public Process {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
    };

    // Every child made, with its script (a fresh one when the test put none
    // in nextChild).
    std::unique_ptr<ChildProcess> createChildProcess() override;
    std::shared_ptr<FakeChildProcess::Script> nextChild;
    std::vector<std::shared_ptr<FakeChildProcess::Script>> children;

    bool startDetached(const std::string& program, const std::vector<std::string>& arguments) override;
    std::string executablePath() const override { return executable; }
    std::string currentDirectory() const override { return directory; }
    bool setCurrentDirectory(const std::string& path) override;

    std::vector<Started> started;
    bool startSucceeds = true;
    bool changeDirectorySucceeds = true;
    std::string executable = "/opt/duroz/bin/simulator";
    std::string directory = "/";
};

class FakeConsole : public Console {
public:
    bool attach() override;

    bool terminal = false;
    int attaches = 0;
};

class FakeUiLanguage : public UiLanguage {
public:
    std::vector<std::string> preferredLanguages() const override { return languages; }

    std::vector<std::string> languages{"en-US", "en"};
};

class FakeNetworkAdapters : public NetworkAdapters {
public:
    std::optional<HardwareAddress> firstHardwareAddress() const override { return address; }

    // A locally administered address, never a real adapter's.
    std::optional<HardwareAddress> address = HardwareAddress{0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
};

class FakeUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;

    std::vector<std::string> opened;
    bool opens = true;
};

}  // namespace fake
}  // namespace desktop
