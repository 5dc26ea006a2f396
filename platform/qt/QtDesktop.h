#pragma once
#include <memory>

#include <QApplication>

#include "platform/Desktop.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtNetworkAdapters.h"
#include "platform/qt/QtProcess.h"
#include "platform/qt/QtScreen.h"
#include "platform/qt/QtUiLanguage.h"
#include "platform/qt/QtUrlOpener.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/TerminalConsole.h"

namespace platform {
namespace qt {

// The desktop on Qt Widgets. Makes the QApplication unless one exists; the
// process ends its event loop through EventLoop::quit or by closing the
// main window, never because the last window went away by itself.
class QtDesktop : public Desktop {
public:
    QtDesktop(int& argc, char** argv);
    ~QtDesktop() override;

    Window* createWindow(const WindowOptions& options) override;
    Window* mainWindow() override;

    EventLoop& eventLoop() override { return _eventLoop; }
    platform::MessageBox& messageBox() override { return _messageBox; }
    FileDialog& fileDialog() override { return _fileDialog; }
    Clipboard& clipboard() override { return _clipboard; }
    Screen& screen() override { return _screen; }
    Process& process() override { return _process; }
    Console& console() override { return _console; }
    UiLanguage& uiLanguage() override { return _uiLanguage; }
    NetworkAdapters& networkAdapters() override { return _networkAdapters; }
    UrlOpener& urlOpener() override { return _urlOpener; }

private:
    QWidget* windowWidget() const;

    std::unique_ptr<QApplication> _ownApplication;
    QtEventLoop _eventLoop;
    std::unique_ptr<QtWindow> _window;
    QtMessageBox _messageBox;
    QtFileDialog _fileDialog;
    QtClipboard _clipboard;
    QtScreen _screen;
    QtProcess _process;
    TerminalConsole _console;
    QtUiLanguage _uiLanguage;
    QtNetworkAdapters _networkAdapters;
    QtUrlOpener _urlOpener;
};

}  // namespace qt
}  // namespace platform
