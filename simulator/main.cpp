// duroz-simulator [PROJECT_DIR] [-workdir DIR] [-entry FILE] [-resolution WxH] ...
//
// The desktop simulator: runs a game project in a window until the window
// closes, the File menu's Exit is chosen or the game ends the director.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bindings/ModuleRegistrars.h"
#include "desktop/Desktop.h"
#include "services/AppDelegate.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/SimulatorWin.h"

namespace {

const char* const kUsage =
    "usage: duroz-simulator [PROJECT_DIR] [options]\n"
    "Runs the game project in PROJECT_DIR (relative or absolute: config.json, src/engine.lua, res/)\n"
    "in a window. Options win over the project's config.json:\n"
    "  -workdir DIR              the project folder\n"
    "  -entry FILE               the entry named in restarts (the game starts from engine.lua)\n"
    "  -resolution WxH           the view size\n"
    "  -portrait, -landscape     the orientation\n"
    "  -scale S                  the zoom of the window (0.5 for 50 %)\n"
    "  -position X,Y             where the window opens\n"
    "  -write-debug-log FILE     a copy of every log line in FILE\n"
    "  -console disable          no log lines on the terminal\n"
    "  -retina-display           a frame of the screen's scale instead of a zoom\n"
    "  -search-path A;B          search paths after the project's\n"
    "  -first-search-path A;B    search paths before the project's\n"
    "  --help                    this text\n"
    "F5 in the window starts the project again; closing the window, File > Exit or Ctrl+C ends it.\n";

bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-help") == 0 ||
            std::strcmp(argv[i], "-h") == 0) {
            return true;
        }
    }
    return false;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The window needs a display server, unless Qt was told to use a platform
// that draws without one.
bool hasDisplay() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"); }

}  // namespace

int main(int argc, char** argv) {
    if (asksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!hasDisplay()) {
        std::fputs("no display: set DISPLAY or run under xvfb-run\n", stderr);
        return 1;
    }
    duroz2d::installBindingRegistrars();
    std::unique_ptr<desktop::Desktop> desktop = desktop::createDesktop(argc, argv);
    desktop::Desktop::setInstance(desktop.get());
    SimulatorWin* simulator = SimulatorWin::getInstance();
    simulator->setCommandLine(std::vector<std::string>(argv, argv + argc));
    // Made once the project's "config.json" has been read: its scripts are
    // enciphered with the key and sign it names.
    simulator->setApplicationMaker([]() -> std::unique_ptr<duroz2d::Application> {
        auto delegate = std::make_unique<AppDelegate>();
        delegate->setScriptCipherSettings(ConfigJsonReader::getInstance()->getScriptCipher());
        return delegate;
    });
    return simulator->runSimulator();
}
