// duroz-simulator [PROJECT_DIR] [-workdir DIR] [-entry FILE] [-resolution WxH] ...
//
// The desktop simulator: runs a game project in a window until the window
// closes, the File menu's Exit is chosen or the game ends the director.
#include <memory>
#include <string>
#include <vector>

#include "bindings/ModuleRegistrars.h"
#include "desktop/Desktop.h"
#include "services/AppDelegate.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/SimulatorWin.h"

int main(int argc, char** argv) {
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
