#pragma once
#include <memory>

#include <QApplication>

#include "desktop/Desktop.h"
#include "desktop/qt/QtClipboard.h"
#include "desktop/qt/QtEventLoop.h"
#include "desktop/qt/QtFileDialog.h"
#include "desktop/qt/QtMessageBox.h"
#include "desktop/posix/PosixNetworkAdapters.h"
#include "desktop/qt/QtProcess.h"
#include "desktop/qt/QtScreen.h"
#include "desktop/qt/QtUiLanguage.h"
#include "desktop/qt/QtUrlOpener.h"
#include "desktop/qt/QtWindow.h"
#include "desktop/qt/TerminalConsole.h"

namespace desktop {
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
    desktop::MessageBox& messageBox() override { return _messageBox; }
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
    posix::PosixNetworkAdapters _networkAdapters;
    QtUrlOpener _urlOpener;
};

}  // namespace qt
}  // namespace desktop
