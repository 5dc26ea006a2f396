// duroz-app [--frames N] PROJECT_DIR
//
// Launches a game project headless, the way the application launches it:
// the project's "config.json" gives the view size and the script cipher,
// the project directory is the resource root, and the application delegate
// puts the script side together and runs "engine.lua". Then N frames of
// 1/60 s run (default 60), fewer when a script ends the game engine. Lua
// print and the engine log go to standard output.
//
// Exits 0, or 1 when a script error was reported; 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bindings/ModuleRegistrars.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/host/GLViewImpl.h"
#include "services/AppDelegate.h"
#include "simulator/ConfigJsonReader.h"
#include "tools/common/HeadlessTool.h"

int main(int argc, char** argv) {
    duroz2d::tools::HeadlessArguments arguments;
    if (!duroz2d::tools::parseHeadlessArguments(argc, argv, 60, "PROJECT_DIR", &arguments)) {
        return 2;
    }
    const long frames = arguments.frames;
    const char* project = arguments.target;

    using namespace duroz2d;
    tools::logToStandardOutput();
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(project, error);
    if (error || !std::filesystem::is_directory(root, error)) {
        std::fprintf(stderr, "duroz-app: no project directory %s\n", project);
        return 1;
    }
    FileUtils::getInstance()->setDefaultResourceRootPath(root.string() + "/");

    ConfigJsonReader config;
    config.loadConfigJson((root / "config.json").string());
    Director* director = Director::getInstance();
    const Size frame = config.getInitViewSize();
    GLView* view = GLViewImpl::createHeadless("duroz-app", config.isLandscape() ? frame : Size(frame.height, frame.width));
    director->setOpenGLView(view);

    installBindingRegistrars();
    AppDelegate app;
    app.setScriptCipherSettings(config.getScriptCipher());
    app.prepareGLContextAttrs();
    app.onLaunch();
    const float frameTime = 1.0f / 60;
    for (long i = 0; i < frames && !director->isEndRequested(); ++i) {
        director->stepFrame(frameTime);
    }
    // The scenes leave before the run stops.
    director->end();
    director->mainLoop();
    std::fflush(stdout);
    return tools::scriptErrorLogged() ? 1 : 0;
}
