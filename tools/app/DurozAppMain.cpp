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

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "services/AppDelegate.h"
#include "simulator/ConfigJsonReader.h"

namespace {

bool g_scriptFailed = false;

// Every log line to standard output; a script error marks the run failed.
void logToStandardOutput(const std::string& line) {
    if (line.compare(0, 11, "[LUA ERROR]") == 0) {
        g_scriptFailed = true;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--frames N] PROJECT_DIR\n", program);
    return 2;
}

bool parseFrames(const char* text, long* frames) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 1000000) {
        return false;
    }
    *frames = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 60;
    const char* project = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--frames" && i + 1 < argc) {
            if (!parseFrames(argv[++i], &frames)) {
                return usage(argv[0]);
            }
        } else if (!project && argument.compare(0, 2, "--") != 0) {
            project = argv[i];
        } else {
            return usage(argv[0]);
        }
    }
    if (!project) {
        return usage(argv[0]);
    }

    using namespace duroz2d;
    setLogSink(logToStandardOutput);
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
    return g_scriptFailed ? 1 : 0;
}
