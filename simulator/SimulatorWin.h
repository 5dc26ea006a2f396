#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simulator/ProjectConfig.h"

namespace duroz2d {
class Application;
class EventCustom;
class EventListenerCustom;
class GLViewImpl;
}  // namespace duroz2d

namespace desktop {
class Window;
}

namespace player {
class PlayerMenuItem;
}

// The zoom that makes the view look its size on a screen of this many dots
// per inch: 1.0 below 120, 1.25 below 144, 1.5 below 192, else 2.0.
float screenScaleForDpi(int dpi);

// Red, green, blue and alpha 8 bits, depth 24, stencil 8: the context the
// simulator's view asks for.
void applySimulatorGLContextAttrs();

// The simulator window and its start-up: the project configuration from the
// command line and "config.json", the engine's GL view in a window with the
// simulator's menus, and the main loop. Menu clicks and dropped folders
// become "APP.EVENT" and "APP.EVENT.DROP" events; a new view size, a new
// orientation, F5 and Refresh start a new simulator on the changed project
// and end this one. Everything runs on the main thread over the installed
// desktop (desktop::Desktop).
class SimulatorWin {
public:
    // Makes the application delegate; the engine takes the new object as
    // its application instance.
    using ApplicationMaker = std::function<std::unique_ptr<duroz2d::Application>()>;

    static constexpr const char* kViewNamePrefix = "Duroz Simulator - ";
    static constexpr float kFrameInterval = 1.0f / 60.0f;

    // The process's simulator, created on first use and never destroyed.
    static SimulatorWin* getInstance();

    // Tests make their own; the process uses getInstance.
    SimulatorWin();
    virtual ~SimulatorWin();
    SimulatorWin(const SimulatorWin&) = delete;
    SimulatorWin& operator=(const SimulatorWin&) = delete;

    virtual void closeSimulator();
    // Starts a new simulator on this project at the window's place, then
    // ends this one.
    virtual void restartSimulator();
    virtual void openNewPlayerWithCurrentProject();
    // Starts a new simulator process on the configuration; this one goes on.
    virtual void openNewPlayerWithProjectConfig(const ProjectConfig& config);
    virtual void switchToProjectConfig(const ProjectConfig& config);
    virtual int getWindowLeft();
    virtual int getWindowTop();

    // The program's arguments as UTF-8 bytes, program name first.
    void setCommandLine(std::vector<std::string> args) { _args = std::move(args); }
    void setApplicationMaker(ApplicationMaker maker) { _makeApplication = std::move(maker); }

    // The start-up road, then the engine's main loop; its result. 1 when no
    // window could be opened. SIGTERM and SIGINT end the run as Exit does.
    int runSimulator();
    // The start-up road up to the main loop: false when no window could be
    // opened.
    bool prepareSimulator();
    // The first reading: the command line only to find "config.json", whose
    // ports, view size, orientation and entry go into the project.
    void loadProjectConfig(ProjectConfig& project);

    std::string getExecutablePath() const;
    std::string getExecutableDir() const;

    // The File, View and Help menus, and the listeners of their events.
    void buildMenus();
    void handleAppEvent(duroz2d::EventCustom* event);
    void handleDropEvent(duroz2d::EventCustom* event);
    // Positive scales only reach the project; the view takes it either way.
    void applyFrameScale(float frameScale);

    // The window's events, before the GL view sees them: a menu item chosen,
    // a file or folder dropped, a key pressed. Each is what the window
    // reports; tests call them to play the user.
    void onMenuItemChosen(player::PlayerMenuItem* item);
    void onFileDropped(const std::string& path);
    void onKeyPressed(int key);
    // One line into the debug log, flushed; nothing while no log is open.
    void appendDebugLogLine(const std::string& text);
    void showAboutDialog();

    ProjectConfig& getProject() { return _project; }
    desktop::Window* getMainWindow() const { return _mainWindow; }
    bool isDebugLogOpen() const { return _debugLog != nullptr; }

private:
    std::vector<std::string> commandLine() const;
    void readCommandLine(ProjectConfig& project) const;
    void installTerminationHandlers();
    void openConsoleAndDebugLog();
    void installLogSink();
    float readScreenScale() const;
    bool createView(float screenScale);
    // Says when the configured entry is not the script that runs.
    void noteTheScriptThatRuns() const;
    // Puts the simulator's handling in front of what the window calls; the
    // GL view still hears every event after it.
    void installWindowHandlers();
    void dispatchAppEvent(const std::string& name, int32_t kind, const std::string& payload, void* userData);
    void applyViewScaleItem(player::PlayerMenuItem* item, const std::string& menuId);
    void applyViewSizeItem(const std::string& menuId);

    ProjectConfig _project;
    desktop::Window* _mainWindow = nullptr;
    std::unique_ptr<duroz2d::Application> _application;
    std::FILE* _debugLog = nullptr;
    std::mutex _debugLogMutex;

    std::vector<std::string> _args;
    ApplicationMaker _makeApplication;
    bool _logSinkInstalled = false;
    duroz2d::EventListenerCustom* _menuListener = nullptr;  // retained
    duroz2d::EventListenerCustom* _dropListener = nullptr;  // retained
    std::vector<player::PlayerMenuItem*> _scaleItems;
};
