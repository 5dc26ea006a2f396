#pragma once
#include <memory>

#include "desktop/Desktop.h"
#include "desktop/fake/FakeEventLoop.h"
#include "desktop/fake/FakeServices.h"
#include "desktop/fake/FakeWindow.h"

namespace desktop {
namespace fake {

// A whole desktop of fakes, for tests of the GL view and the simulator.
class FakeDesktop : public Desktop {
public:
    Window* createWindow(const WindowOptions& options) override;
    Window* mainWindow() override { return window.get(); }

    EventLoop& eventLoop() override { return loop; }
    desktop::MessageBox& messageBox() override { return messages; }
    FileDialog& fileDialog() override { return files; }
    Clipboard& clipboard() override { return clipboardText; }
    Screen& screen() override { return display; }
    Process& process() override { return processes; }
    Console& console() override { return terminal; }
    UiLanguage& uiLanguage() override { return language; }
    NetworkAdapters& networkAdapters() override { return adapters; }
    UrlOpener& urlOpener() override { return urls; }

    // False makes createWindow fail as it does without an OpenGL context.
    bool windowSucceeds = true;
    std::unique_ptr<FakeWindow> window;
    FakeEventLoop loop;
    FakeMessageBox messages;
    FakeFileDialog files;
    FakeClipboard clipboardText;
    FakeScreen display;
    FakeProcess processes;
    FakeConsole terminal;
    FakeUiLanguage language;
    FakeNetworkAdapters adapters;
    FakeUrlOpener urls;
};

}  // namespace fake
}  // namespace desktop
