#pragma once
#include <memory>

#include "desktop/Clipboard.h"
#include "desktop/Console.h"
#include "desktop/EventLoop.h"
#include "desktop/FileDialog.h"
#include "desktop/MessageBox.h"
#include "desktop/NetworkAdapters.h"
#include "desktop/Process.h"
#include "desktop/Screen.h"
#include "desktop/UiLanguage.h"
#include "desktop/UrlOpener.h"
#include "desktop/Window.h"

namespace desktop {

// Every desktop service of the process, behind one object: the real desktop
// in the simulator, a recording fake in tests. There is one main window.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The desktop the engine's GL view and the simulator use; null until one
    // is installed. The caller keeps ownership.
    static Desktop* getInstance();
    static void setInstance(Desktop* desktop);

    // Creates and shows the main window with a current GL context; null when
    // there is already one, or when no OpenGL 2.1 context can be had.
    virtual Window* createWindow(const WindowOptions& options) = 0;
    // Null before createWindow succeeded.
    virtual Window* mainWindow() = 0;

    virtual EventLoop& eventLoop() = 0;
    virtual MessageBox& messageBox() = 0;
    virtual FileDialog& fileDialog() = 0;
    virtual Clipboard& clipboard() = 0;
    virtual Screen& screen() = 0;
    virtual Process& process() = 0;
    virtual Console& console() = 0;
    virtual UiLanguage& uiLanguage() = 0;
    virtual NetworkAdapters& networkAdapters() = 0;
    virtual UrlOpener& urlOpener() = 0;
};

// The real desktop. argc and argv are the program's own and must outlive the
// desktop; the desktop reads the options the window system takes from them.
std::unique_ptr<Desktop> createDesktop(int& argc, char** argv);

}  // namespace desktop
