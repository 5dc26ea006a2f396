// duroz-simulator [PROJECT_DIR] [-workdir DIR] [-entry FILE] [-resolution WxH] ...
//
// The desktop simulator: runs a game project in a window until the window
// closes, the File menu's Exit is chosen or the game ends the director.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "platform/Desktop.h"
#include "simulator/SimulatorWin.h"

int main(int argc, char** argv) {
    std::unique_ptr<platform::Desktop> desktop = platform::createDesktop(argc, argv);
    platform::Desktop::setInstance(desktop.get());
    SimulatorWin* simulator = SimulatorWin::getInstance();
    simulator->setCommandLine(std::vector<std::string>(argv, argv + argc));
    simulator->setApplicationMaker([] { return std::make_unique<duroz2d::Application>(); });
    return simulator->runSimulator();
}
