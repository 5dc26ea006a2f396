#include "simulator/SimulatorWin.h"

#include <rapidjson/document.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/host/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/host/GLViewImpl.h"
#include "desktop/Desktop.h"
#include "desktop/KeyCodes.h"
#include "desktop/Window.h"
#include "simulator/AppEvent.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/DeviceIdentity.h"
#include "simulator/ExecutablePath.h"
#include "simulator/LanguageTable.h"
#include "simulator/ScreenSizeCatalog.h"
#include "simulator/player/PlayerMenuServiceWin.h"
#include "simulator/player/PlayerEditBoxServiceWin.h"
#include "simulator/player/PlayerTaskServiceWin.h"
#include "simulator/player/PlayerWin.h"
#include "simulator/runtime/RuntimeEngine.h"

namespace {

SimulatorWin* g_simulator = nullptr;

// Set by SIGTERM or SIGINT, read by the frame: the run ends the way Exit
// ends it, so the scenes leave and the game hears its end.
volatile std::sig_atomic_t g_terminationRequested = 0;

void onTerminationSignal(int) { g_terminationRequested = 1; }

constexpr int kOrder = player::PlayerMenuServiceProtocol::kAppendOrder;
constexpr const char* kViewSizeItemPrefix = "VIEWSIZE_ITEM_MENU_";
constexpr const char* kViewScaleItemPrefix = "VIEW_SCALE_MENU_";
constexpr int kViewScales[] = {100, 75, 50, 25};
// The script the application starts every game from.
constexpr const char* kEntryScript = "engine.lua";

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string translated(const char* english) {
    return LanguageTable::getInstance()->translate(DeviceIdentity::getInstance()->getLanguage(), english);
}

player::PlayerMenuServiceWin* menuService() {
    player::PlayerProtocol* player = player::PlayerProtocol::getInstance();
    return player ? static_cast<player::PlayerMenuServiceWin*>(player->getMenuService()) : nullptr;
}

desktop::Desktop* currentDesktop() { return desktop::Desktop::getInstance(); }

// The edit box lays its controls over the window's GL view; tasks run the
// desktop's child processes on the engine's scheduler.
void installPlayerServiceMakers() {
    player::PlayerServiceMakers makers;
    makers.editBox = [](desktop::Window* window) { return new player::PlayerEditBoxServiceWin(window); };
    makers.task = [](desktop::Window*) {
        desktop::Desktop* shell = currentDesktop();
        return new player::PlayerTaskServiceWin(shell ? &shell->process() : nullptr);
    };
    player::PlayerWin::setServiceMakers(std::move(makers));
}

}  // namespace

float screenScaleForDpi(int dpi) {
    if (dpi >= 192) {
        return 2.0f;
    }
    if (dpi >= 144) {
        return 1.5f;
    }
    if (dpi >= 120) {
        return 1.25f;
    }
    return 1.0f;
}

void applySimulatorGLContextAttrs() {
    duroz2d::GLContextAttrs attrs{8, 8, 8, 8, 24, 8, 0};
    duroz2d::GLView::setGLContextAttrs(attrs);
}

SimulatorWin* SimulatorWin::getInstance() {
    if (!g_simulator) {
        g_simulator = new SimulatorWin();
    }
    return g_simulator;
}

SimulatorWin::SimulatorWin() = default;

SimulatorWin::~SimulatorWin() {
    duroz2d::EventDispatcher* dispatcher = duroz2d::Director::getInstance()->getEventDispatcher();
    auto remove = [dispatcher](duroz2d::EventListenerCustom*& listener) {
        if (listener) {
            dispatcher->removeEventListener(listener);
            listener->release();
            listener = nullptr;
        }
    };
    remove(_menuListener);
    remove(_dropListener);
    duroz2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    if (player::PlayerMenuServiceWin* menus = menuService()) {
        menus->setItemClickHandler({});
    }
    if (_mainWindow) {
        _mainWindow->setCallbacks({});
    }
    if (_logSinkInstalled) {
        duroz2d::setLogSink({});
    }
    if (_debugLog) {
        std::fclose(_debugLog);
        _debugLog = nullptr;
    }
    _application.reset();
}

// ---- Start-up ----

std::vector<std::string> SimulatorWin::commandLine() const {
    if (!_args.empty()) {
        return _args;
    }
    return {getExecutablePath()};
}

// A first argument that is no option names the project directory, relative
// to the working directory or absolute, whatever follows it; a "-workdir"
// option after it still wins.
void SimulatorWin::readCommandLine(ProjectConfig& project) const {
    const std::vector<std::string> args = commandLine();
    if (args.size() >= 2) {
        if (!args[1].empty() && !startsWith(args[1], "-")) {
            project.setProjectDir(args[1]);
        }
        project.applyCommandLineArgs(args);
    }
}

void SimulatorWin::loadProjectConfig(ProjectConfig& project) {
    ProjectConfig first;
    readCommandLine(first);
    duroz2d::FileUtils::getInstance()->setDefaultResourceRootPath(first.getProjectDir());
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    reader->loadConfigJson(first.getProjectDir() + "config.json");
    project.setConsolePort(reader->getConsolePort());
    project.setUploadPort(reader->getUploadPort());
    project.setFrameSize(reader->getInitViewSize());
    if (reader->isLandscape()) {
        project.turnFrameToLandscape();
    } else {
        project.turnFrameToPortrait();
    }
    project.setScriptFile(reader->getEntryFile());
}

int SimulatorWin::runSimulator() {
    if (!prepareSimulator()) {
        return 1;
    }
    installTerminationHandlers();
    duroz2d::Application* application = duroz2d::Application::getInstance();
    return application ? application->run() : 1;
}

bool SimulatorWin::prepareSimulator() {
    loadProjectConfig(_project);
    // Read again so that options win over "config.json", and the project
    // found there is the one that runs.
    readCommandLine(_project);
    const std::vector<std::string> args = commandLine();
    if (args.size() == 2 && !startsWith(args[1], "/")) {
        if (_project.getProjectDir().empty()) {
            _project.setProjectDir(args[1]);
        }
        _project.setDebuggerType(ProjectConfig::kDebuggerCodeIde);
    }
    // A project that is not there is a mistyped path, not an empty game.
    std::error_code error;
    if (!_project.getProjectDir().empty() && !std::filesystem::is_directory(_project.getProjectDir(), error)) {
        duroz2d::log("project directory %s does not exist", _project.getProjectDir().c_str());
        return false;
    }
    if (_makeApplication) {
        _application = _makeApplication();
    }
    RuntimeEngine::getInstance()->applyProjectConfig(_project);
    openConsoleAndDebugLog();

    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    if (desktop::Desktop* shell = currentDesktop()) {
        shell->process().setCurrentDirectory(_project.getProjectDir());
    }
    files->setDefaultResourceRootPath(_project.getProjectDir());
    files->setWritablePath(_project.getExpandedWritablePath());

    if (!createView(readScreenScale())) {
        return false;
    }
    installPlayerServiceMakers();
    player::PlayerWin::createForWindow(_mainWindow, currentDesktop());
    _mainWindow->setAcceptsDrops(true);

    duroz2d::Director::getInstance()->setAnimationInterval(kFrameInterval);
    if (!_project.getProjectDir().empty()) {
        applyFrameScale(_project.getFrameScale());
    }
    const duroz2d::Vec2 offset = _project.getWindowOffset();
    if (offset.x != 0 && offset.y != 0) {
        _mainWindow->setPosition(static_cast<int>(offset.x), static_cast<int>(offset.y));
    }
    files->addSearchPath(getExecutableDir());
    buildMenus();
    files->setPopupNotify(false);
    _project.logSummary();
    noteTheScriptThatRuns();
    installWindowHandlers();
    return true;
}

// The application always starts the game from "engine.lua", found through
// the search paths; an entry configured under another name is only passed
// on to restarts, and the developer should not think it runs.
void SimulatorWin::noteTheScriptThatRuns() const {
    // With no entry configured the script file is the project folder itself.
    const std::string entry = _project.getExpandedScriptFile();
    const std::string name = std::filesystem::path(entry).filename().string();
    if (!name.empty() && name != kEntryScript) {
        duroz2d::log("the configured entry %s does not run: the game starts from \"%s\" in the search paths",
                     entry.c_str(), kEntryScript);
    }
}

void SimulatorWin::installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    duroz2d::Director::getInstance()->getScheduler()->schedulePerFrame(
        [this](float) {
            if (g_terminationRequested) {
                g_terminationRequested = 0;
                closeSimulator();
            }
        },
        this, 0, false);
}

void SimulatorWin::openConsoleAndDebugLog() {
    if (_project.isConsoleShown() && currentDesktop()) {
        currentDesktop()->console().attach();
    }
    if (_project.isDebugLogWritten()) {
        const std::string path = _project.resolveDebugLogPath();
        _debugLog = std::fopen(path.c_str(), "w");
        if (!_debugLog) {
            duroz2d::log("Cannot create debug log file %s", path.c_str());
        }
    }
    installLogSink();
}

// Every engine line reaches the terminal only when the console is on, and
// the debug log whenever one is open, as lines sent to the window would.
void SimulatorWin::installLogSink() {
    if (!_debugLog && _project.isConsoleShown()) {
        return;  // the engine's own standard output is the console
    }
    const bool toTerminal = _project.isConsoleShown();
    _logSinkInstalled = true;
    duroz2d::setLogSink([this, toTerminal](const std::string& line) {
        if (toTerminal) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        appendDebugLogLine(line);
    });
}

float SimulatorWin::readScreenScale() const {
    const int dpi = currentDesktop() ? currentDesktop()->screen().logicalDpi() : 0;
    const float scale = screenScaleForDpi(dpi);
    duroz2d::log("SCREEN DPI = %d, SCREEN SCALE = %0.2f", dpi, scale);
    return scale;
}

bool SimulatorWin::createView(float screenScale) {
    duroz2d::Size frameSize = _project.getFrameSize();
    float frameZoomFactor = screenScale;
    if (_project.isRetinaDisplay()) {
        frameSize.width *= screenScale;
        frameSize.height *= screenScale;
        frameZoomFactor = 1.0f;
    }
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    reader->setInitViewSize(frameSize);
    const std::string viewName = kViewNamePrefix + reader->getName();

    applySimulatorGLContextAttrs();
    // The window follows the project's resize option; a resized window
    // gives the view a new frame.
    duroz2d::GLViewImpl* view =
        duroz2d::GLViewImpl::createWithRect(viewName, duroz2d::Rect(0, 0, frameSize.width, frameSize.height),
                                            frameZoomFactor, _project.isWindowResizable());
    _mainWindow = view ? view->getWindow() : nullptr;
    if (!_mainWindow) {
        duroz2d::log("SimulatorWin::runSimulator(): no window for \"%s\"", viewName.c_str());
        return false;
    }
    duroz2d::Director::getInstance()->setOpenGLView(view);
    duroz2d::log("SimulatorWin::runSimulator(): window title \"%s\"", _mainWindow->title().c_str());
    return true;
}

std::string SimulatorWin::getExecutablePath() const { return executablePath(); }

std::string SimulatorWin::getExecutableDir() const { return executableDirectory(); }

int SimulatorWin::getWindowLeft() { return _mainWindow ? _mainWindow->position().x : 0; }

int SimulatorWin::getWindowTop() { return _mainWindow ? _mainWindow->position().y : 0; }

// ---- Menus and their events ----

void SimulatorWin::buildMenus() {
    player::PlayerMenuServiceWin* menus = menuService();
    if (!menus) {
        return;
    }
    menus->addItem("FILE_MENU", translated("File"));
    menus->addItem("EXIT_MENU", translated("Exit"), "FILE_MENU", kOrder);

    menus->addItem("VIEW_MENU", translated("View"));
    ScreenSizeCatalog* catalog = ScreenSizeCatalog::getInstance();
    const int current = catalog->indexOfSize(_project.getFrameSize());
    for (int index = 0; index < catalog->getCount(); ++index) {
        player::PlayerMenuItem* item = menus->addItem(kViewSizeItemPrefix + std::to_string(index),
                                                      catalog->getPreset(index).title, "VIEW_MENU", kOrder);
        if (item && index == current) {
            item->setChecked(true);
        }
    }
    menus->addItem("DIRECTION_MENU_SEP", "-", "VIEW_MENU", kOrder);
    player::PlayerMenuItem* portrait =
        menus->addItem("DIRECTION_PORTRAIT_MENU", translated("Portrait"), "VIEW_MENU", kOrder);
    player::PlayerMenuItem* landscape =
        menus->addItem("DIRECTION_LANDSCAPE_MENU", translated("Landscape"), "VIEW_MENU", kOrder);
    if (portrait && _project.isFramePortrait()) {
        portrait->setChecked(true);
    }
    if (landscape && _project.isFrameLandscape()) {
        landscape->setChecked(true);
    }

    menus->addItem("VIEW_SCALE_MENU_SEP", "-", "VIEW_MENU", kOrder);
    _scaleItems.clear();
    const int percent = static_cast<int>(_project.getFrameScale() * 100);
    player::PlayerMenuItem* checkedScale = nullptr;
    for (int scale : kViewScales) {
        const std::string suffix = std::to_string(scale);
        player::PlayerMenuItem* item = menus->addItem(kViewScaleItemPrefix + suffix,
                                                      translated("Zoom Out") + " (" + suffix + "%)", "VIEW_MENU", kOrder);
        _scaleItems.push_back(item);
        if (scale == percent) {
            checkedScale = item;
        }
    }
    if (!checkedScale) {
        checkedScale = _scaleItems.front();
    }
    if (checkedScale) {
        checkedScale->setChecked(true);
    }

    menus->addItem("HELP_MENU", translated("Help"));
    menus->addItem("ABOUT_MENUITEM", translated("About"), "HELP_MENU", kOrder);
    menus->addItem("REFRESH_MENU_SEP", "-", "VIEW_MENU", kOrder);
    menus->addItem("REFRESH_MENU", translated("Refresh"), "VIEW_MENU", kOrder);

    duroz2d::EventDispatcher* dispatcher = duroz2d::Director::getInstance()->getEventDispatcher();
    _menuListener = duroz2d::EventListenerCustom::create(
        AppEvent::kMenuEventName, [this](duroz2d::EventCustom* event) { handleAppEvent(event); });
    _menuListener->retain();
    dispatcher->addEventListenerWithFixedPriority(_menuListener, 1);
    _dropListener = duroz2d::EventListenerCustom::create(
        AppEvent::kDropEventName, [this](duroz2d::EventCustom* event) { handleDropEvent(event); });
    _dropListener->retain();
    dispatcher->addEventListenerWithFixedPriority(_dropListener, 1);
}

void SimulatorWin::handleAppEvent(duroz2d::EventCustom* event) {
    auto* appEvent = dynamic_cast<AppEvent*>(event);
    if (!appEvent) {
        return;
    }
    rapidjson::Document payload;
    payload.Parse(appEvent->getPayload().c_str());
    if (payload.HasParseError() || !payload.IsObject()) {
        return;
    }
    const auto name = payload.FindMember("name");
    const auto data = payload.FindMember("data");
    if (name == payload.MemberEnd() || !name->value.IsString() || std::string(name->value.GetString()) != "menuClicked" ||
        data == payload.MemberEnd() || !data->value.IsString()) {
        return;
    }
    auto* item = static_cast<player::PlayerMenuItem*>(event->getUserData());
    if (!item || item->isChecked()) {
        return;
    }
    const std::string menuId = data->value.GetString();
    if (menuId == "CLOSE_MENU" || menuId == "EXIT_MENU") {
        closeSimulator();
    } else if (menuId == "REFRESH_MENU") {
        restartSimulator();
    } else if (startsWith(menuId, kViewScaleItemPrefix)) {
        applyViewScaleItem(item, menuId);
    } else if (startsWith(menuId, kViewSizeItemPrefix)) {
        applyViewSizeItem(menuId);
    } else if (menuId == "DIRECTION_PORTRAIT_MENU") {
        _project.turnFrameToPortrait();
        switchToProjectConfig(_project);
    } else if (menuId == "DIRECTION_LANDSCAPE_MENU") {
        _project.turnFrameToLandscape();
        switchToProjectConfig(_project);
    } else if (menuId == "ABOUT_MENUITEM") {
        showAboutDialog();
    }
}

// The zoom acts in place: the window takes the new size around the same frame.
void SimulatorWin::applyViewScaleItem(player::PlayerMenuItem* item, const std::string& menuId) {
    const float scale = static_cast<float>(std::atof(menuId.c_str() + std::string(kViewScaleItemPrefix).size())) / 100.0f;
    if (!(scale > 0.0f)) {
        return;
    }
    applyFrameScale(scale);
    for (player::PlayerMenuItem* scaleItem : _scaleItems) {
        if (scaleItem) {
            scaleItem->setChecked(false);
        }
    }
    item->setChecked(true);
}

void SimulatorWin::applyViewSizeItem(const std::string& menuId) {
    char* end = nullptr;
    const char* digits = menuId.c_str() + std::string(kViewSizeItemPrefix).size();
    const long index = std::strtol(digits, &end, 10);
    ScreenSizeCatalog* catalog = ScreenSizeCatalog::getInstance();
    if (end == digits || *end != '\0' || index < 0 || index >= catalog->getCount()) {
        return;  // no preset of ours
    }
    const SimulatorScreenSize preset = catalog->getPreset(static_cast<int>(index));
    duroz2d::Size size(static_cast<float>(preset.width), static_cast<float>(preset.height));
    if (_project.isFrameLandscape()) {
        std::swap(size.width, size.height);
    }
    _project.setFrameSize(size);
    _project.setWindowOffset(duroz2d::Vec2(static_cast<float>(getWindowLeft()), static_cast<float>(getWindowTop())));
    switchToProjectConfig(_project);
}

void SimulatorWin::handleDropEvent(duroz2d::EventCustom* event) {
    auto* appEvent = dynamic_cast<AppEvent*>(event);
    if (!appEvent) {
        return;
    }
    const std::string directory = appEvent->getPayload() + "/";
    const std::string file = directory + "config.json";
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    if (!files->isDirectoryExist(directory) || !files->isFileExist(file)) {
        return;
    }
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    reader->loadConfigJson(file);
    _project.setProjectDir(directory);
    _project.setScriptFile(reader->getEntryFile());
    _project.setWritablePath(directory);
    RuntimeEngine::getInstance()->applyProjectConfig(_project);
}

void SimulatorWin::applyFrameScale(float frameScale) {
    _project.setFrameScale(frameScale);
    if (duroz2d::GLView* view = duroz2d::Director::getInstance()->getOpenGLView()) {
        view->setFrameZoomFactor(frameScale);
    }
}

// ---- The window's events ----

void SimulatorWin::installWindowHandlers() {
    if (player::PlayerMenuServiceWin* menus = menuService()) {
        menus->setItemClickHandler([this](player::PlayerMenuItemWin* item) { onMenuItemChosen(item); });
    }
    desktop::WindowCallbacks callbacks = _mainWindow->currentCallbacks();
    auto keyPressed = callbacks.keyPressed;
    callbacks.keyPressed = [this, keyPressed](int key) {
        onKeyPressed(key);
        if (keyPressed) {
            keyPressed(key);
        }
    };
    auto fileDropped = callbacks.fileDropped;
    callbacks.fileDropped = [this, fileDropped](const std::string& path) {
        onFileDropped(path);
        if (fileDropped) {
            fileDropped(path);
        }
    };
    // The window is about to go: it takes no more drops.
    auto closeRequested = callbacks.closeRequested;
    callbacks.closeRequested = [this, closeRequested] {
        _mainWindow->setAcceptsDrops(false);
        if (closeRequested) {
            closeRequested();
        } else {
            _mainWindow->close();
        }
    };
    _mainWindow->setCallbacks(std::move(callbacks));
}

void SimulatorWin::dispatchAppEvent(const std::string& name, int32_t kind, const std::string& payload,
                                    void* userData) {
    auto* event = new AppEvent(name, kind);
    event->setPayload(payload);
    event->setUserData(userData);
    duroz2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

void SimulatorWin::onMenuItemChosen(player::PlayerMenuItem* item) {
    if (item) {
        dispatchAppEvent(AppEvent::kMenuEventName, AppEvent::kMenuKind, buildMenuClickPayload(item->getMenuId()), item);
    }
}

void SimulatorWin::onFileDropped(const std::string& path) {
    if (!path.empty()) {
        dispatchAppEvent(AppEvent::kDropEventName, AppEvent::kDropKind, path, nullptr);
    }
}

void SimulatorWin::onKeyPressed(int key) {
    if (desktop::key::code(key) == desktop::key::F5) {
        restartSimulator();
    }
}

// Engine lines may come from worker threads: a line stays whole.
void SimulatorWin::appendDebugLogLine(const std::string& text) {
    std::lock_guard<std::mutex> lock(_debugLogMutex);
    if (!_debugLog) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), _debugLog);
    std::fputc('\n', _debugLog);
    std::fflush(_debugLog);
}

void SimulatorWin::showAboutDialog() {
    if (desktop::Desktop* shell = currentDesktop()) {
        shell->messageBox().showAbout("About Simulator", "Duroz Simulator");
    }
}

// ---- Ending and starting again ----

void SimulatorWin::closeSimulator() { duroz2d::Director::getInstance()->end(); }

void SimulatorWin::restartSimulator() {
    _project.setWindowOffset(duroz2d::Vec2(static_cast<float>(getWindowLeft()), static_cast<float>(getWindowTop())));
    openNewPlayerWithProjectConfig(_project);
    closeSimulator();
}

void SimulatorWin::openNewPlayerWithCurrentProject() { openNewPlayerWithProjectConfig(_project); }

void SimulatorWin::openNewPlayerWithProjectConfig(const ProjectConfig& config) {
    const std::string program = getExecutablePath();
    const std::string line = program + " " + config.buildCommandLine(ProjectConfig::kOptionAll);
    duroz2d::log("SimulatorWin::openNewPlayerWithProjectConfig(): %s", line.c_str());
    desktop::Desktop* shell = currentDesktop();
    if (!shell || !shell->process().startDetached(program, config.buildCommandLineArgs(ProjectConfig::kOptionAll))) {
        duroz2d::log("PlayerTaskWin::run() - create process failed, for execute %s", line.c_str());
    }
}

void SimulatorWin::switchToProjectConfig(const ProjectConfig& config) {
    openNewPlayerWithProjectConfig(config);
    closeSimulator();
}
