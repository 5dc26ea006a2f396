#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/host/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/host/GLViewImpl.h"
#include "desktop/KeyCodes.h"
#include "desktop/fake/FakeDesktop.h"
#include "simulator/AppEvent.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/SimulatorWin.h"
#include "simulator/player/PlayerMenuServiceWin.h"
#include "simulator/player/PlayerWin.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/RuntimeEngine.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

using duroz2d::Director;
using duroz2d::FileUtils;
using duroz2d::test::TempDir;

namespace {

const char* const kExecutable = "/opt/duroz/bin/duroz-simulator";

std::string configJson(const std::string& name, int width, int height, bool landscape, const std::string& entry) {
    return "{\"init_cfg\":{\"name\":\"" + name + "\",\"width\":" + std::to_string(width) +
           ",\"height\":" + std::to_string(height) + ",\"isLandscape\":" + (landscape ? "true" : "false") +
           ",\"entry\":\"" + entry + "\"}}";
}

class LaunchCounter : public duroz2d::Application {
public:
    explicit LaunchCounter(int* made) { ++*made; }
};

// The simulator over a fake desktop, on a project in a temporary folder.
class SimulatorWinTest : public ::testing::Test {
protected:
    SimulatorWinTest() {
        desktop::Desktop::setInstance(&desktop);
        desktop.processes.executable = kExecutable;
        FileUtils::getInstance()->setWritablePath(scratch.path());
        project.write("config.json", configJson("tested", 960, 640, true, "src/main.lua"));
        project.write("src/main.lua", "print('hi')\n");
    }

    ~SimulatorWinTest() override {
        // What start-up autoreleased goes while the window it points at stands.
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        simulator.reset();
        player::PlayerProtocol::destroyInstance();
        RuntimeEngine::destroyInstance();
        FileServer::destroyInstance();
        ConfigJsonReader::destroyInstance();
        Director::destroyInstance();
        FileUtils::destroyInstance();
        desktop::Desktop::setInstance(nullptr);
    }

    std::string projectDir() const { return project.path(); }

    // Start-up with the arguments after the program name.
    bool start(std::vector<std::string> args) {
        args.insert(args.begin(), kExecutable);
        simulator->setCommandLine(args);
        simulator->setApplicationMaker([this] { return std::make_unique<LaunchCounter>(&applications); });
        return simulator->prepareSimulator();
    }

    bool startOnProject(std::vector<std::string> more = {}) {
        std::vector<std::string> args{"-workdir", projectDir()};
        args.insert(args.end(), more.begin(), more.end());
        return start(args);
    }

    player::PlayerMenuServiceWin* menus() {
        return static_cast<player::PlayerMenuServiceWin*>(player::PlayerProtocol::getInstance()->getMenuService());
    }

    player::PlayerMenuItem* item(const std::string& id) { return menus()->getItem(id); }

    bool click(const std::string& id) { return desktop.window->menus.click(id); }

    // The arguments after the one named, in the last process started.
    std::string startedValue(const std::string& option) const {
        const auto& args = desktop.processes.started.back().arguments;
        auto found = std::find(args.begin(), args.end(), option);
        return found == args.end() || found + 1 == args.end() ? std::string("(none)") : *(found + 1);
    }

    std::vector<std::string> childIds(const std::string& parent) {
        std::vector<std::string> ids;
        const player::PlayerMenuItemWin* group =
            parent.empty() ? &menus()->getRoot() : static_cast<player::PlayerMenuItemWin*>(item(parent));
        for (player::PlayerMenuItemWin* child : group->getChildren()) {
            ids.push_back(child->getMenuId());
        }
        return ids;
    }

    // Records what the listeners were given, ahead of them.
    struct Recorded {
        std::string payload;
        int kind = 0;
        void* userData = nullptr;
        int count = 0;
    };
    void record(const char* name, Recorded* into) {
        auto* listener = duroz2d::EventListenerCustom::create(name, [into](duroz2d::EventCustom* event) {
            auto* appEvent = dynamic_cast<AppEvent*>(event);
            ASSERT_NE(appEvent, nullptr);
            into->payload = appEvent->getPayload();
            into->kind = appEvent->getKind();
            into->userData = event->getUserData();
            ++into->count;
        });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }

    desktop::fake::FakeDesktop desktop;
    TempDir scratch;
    TempDir project;
    std::unique_ptr<SimulatorWin> simulator = std::make_unique<SimulatorWin>();
    int applications = 0;
};

TEST(ScreenScale, FollowsTheDpiSteps) {
    EXPECT_FLOAT_EQ(screenScaleForDpi(0), 1.0f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(96), 1.0f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(119), 1.0f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(120), 1.25f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(143), 1.25f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(144), 1.5f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(191), 1.5f);
    EXPECT_FLOAT_EQ(screenScaleForDpi(192), 2.0f);
}

TEST(MenuClickPayload, IsCompactDataThenName) {
    EXPECT_EQ(buildMenuClickPayload("REFRESH_MENU"), "{\"data\":\"REFRESH_MENU\",\"name\":\"menuClicked\"}");
    EXPECT_EQ(buildMenuClickPayload("a\"b"), "{\"data\":\"a\\\"b\",\"name\":\"menuClicked\"}");
}

TEST_F(SimulatorWinTest, OpensTheProjectsWindowWithItsName) {
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(startOnProject());
    ASSERT_NE(desktop.window, nullptr);
    EXPECT_EQ(simulator->getMainWindow(), desktop.window.get());
    EXPECT_EQ(desktop.window->title(), "Duroz Simulator - tested");
    EXPECT_EQ(desktop.window->contentSize().width, 960);
    EXPECT_EQ(desktop.window->contentSize().height, 640);
    EXPECT_FALSE(desktop.window->options.resizable);
    EXPECT_TRUE(desktop.window->acceptsDrops);
    EXPECT_EQ(applications, 1);
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), duroz2d::Size(960, 640));
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(desktop.processes.directory, projectDir());
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), projectDir());
    EXPECT_FALSE(FileUtils::getInstance()->isPopupNotify());
    EXPECT_EQ(simulator->getProject().getExpandedScriptFile(), projectDir() + "src/main.lua");
    EXPECT_TRUE(log.contains("SCREEN DPI = 96, SCREEN SCALE = 1.00"));
    EXPECT_TRUE(log.contains("window title \"Duroz Simulator - tested\""));
}

TEST_F(SimulatorWinTest, TheResizeOptionReachesTheWindow) {
    ASSERT_TRUE(startOnProject({"-resize-window"}));
    EXPECT_TRUE(desktop.window->options.resizable);
}

TEST_F(SimulatorWinTest, TheViewAsksForTheSimulatorsContext) {
    ASSERT_TRUE(startOnProject());
    const desktop::GLContextAttributes& context = desktop.window->options.context;
    EXPECT_EQ(context.red, 8);
    EXPECT_EQ(context.green, 8);
    EXPECT_EQ(context.blue, 8);
    EXPECT_EQ(context.alpha, 8);
    EXPECT_EQ(context.depth, 24);
    EXPECT_EQ(context.stencil, 8);
}

TEST_F(SimulatorWinTest, AFirstArgumentFromTheRootIsTheProject) {
    ASSERT_TRUE(start({projectDir(), "-resolution", "800x480"}));
    EXPECT_EQ(simulator->getProject().getProjectDir(), projectDir());
    EXPECT_EQ(desktop.window->title(), "Duroz Simulator - tested");
    EXPECT_EQ(simulator->getProject().getFrameSize(), duroz2d::Size(800, 480));
}

TEST_F(SimulatorWinTest, OptionsWinOverTheProjectFile) {
    project.write("other.lua", "");
    ASSERT_TRUE(startOnProject({"-entry", projectDir() + "other.lua", "-portrait"}));
    EXPECT_EQ(simulator->getProject().getExpandedScriptFile(), projectDir() + "other.lua");
    EXPECT_EQ(simulator->getProject().getFrameSize(), duroz2d::Size(640, 960));
}

TEST_F(SimulatorWinTest, ThePortraitFlagOfTheProjectFileTurnsTheFrame) {
    project.write("config.json", configJson("tall", 960, 640, false, "src/main.lua"));
    ASSERT_TRUE(startOnProject());
    EXPECT_EQ(simulator->getProject().getFrameSize(), duroz2d::Size(640, 960));
    EXPECT_TRUE(item("DIRECTION_PORTRAIT_MENU")->isChecked());
    EXPECT_FALSE(item("DIRECTION_LANDSCAPE_MENU")->isChecked());
}

// The project's folder as the working folder sees it: "../" up to the root.
std::string relativeToWorkingFolder(const std::string& folder) {
    return std::filesystem::path(folder).lexically_relative(std::filesystem::current_path()).string();
}

TEST_F(SimulatorWinTest, ALoneArgumentIsTheProjectForTheDebugger) {
    const std::string relative = relativeToWorkingFolder(projectDir());
    ASSERT_NE(relative.substr(0, 1), "/");
    ASSERT_TRUE(start({relative}));
    // A relative project is taken from the current folder at once.
    EXPECT_EQ(simulator->getProject().getProjectDir(), projectDir());
    EXPECT_EQ(simulator->getProject().getDebuggerType(), ProjectConfig::kDebuggerCodeIde);
    EXPECT_EQ(desktop.window->title(), "Duroz Simulator - tested");
}

// The fixture's project names "src/main.lua" as its entry; the game starts
// from "engine.lua" all the same, and the log says so once.
TEST_F(SimulatorWinTest, AnEntryOtherThanEngineLuaIsSaidNotToRun) {
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(startOnProject());
    EXPECT_EQ(log.count("does not run: the game starts from \"engine.lua\""), 1u);
    EXPECT_TRUE(log.contains("the configured entry " + projectDir() + "src/main.lua does not run"))
        << ::testing::PrintToString(log.lines());
}

TEST_F(SimulatorWinTest, AnEngineLuaEntryIsNotRemarkedOn) {
    project.write("config.json", configJson("tested", 960, 640, true, "src/engine.lua"));
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(startOnProject());
    EXPECT_FALSE(log.contains("does not run"));
}

TEST_F(SimulatorWinTest, NoEntryAtAllIsNotRemarkedOn) {
    project.write("config.json", configJson("tested", 960, 640, true, ""));
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(startOnProject());
    EXPECT_FALSE(log.contains("does not run")) << ::testing::PrintToString(log.lines());
}

// Whatever follows it, a relative first argument is the project, and its
// project file is read.
TEST_F(SimulatorWinTest, ARelativeFirstArgumentIsTheProjectWhateverFollows) {
    ASSERT_TRUE(start({relativeToWorkingFolder(projectDir()), "-resolution", "800x480"}));
    EXPECT_EQ(simulator->getProject().getProjectDir(), projectDir());
    EXPECT_EQ(desktop.window->title(), "Duroz Simulator - tested");
    EXPECT_EQ(simulator->getProject().getFrameSize(), duroz2d::Size(800, 480));
}

TEST_F(SimulatorWinTest, AProjectFolderThatIsNotThereEndsTheStartUpNamingIt) {
    duroz2d::test::LogCapture log;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{projectDir() + "missing"}, {projectDir() + "missing", "-console", "disable"},
          {"-workdir", projectDir() + "missing"}}) {
        EXPECT_FALSE(start(args)) << args[0];
        EXPECT_EQ(desktop.window, nullptr);
        EXPECT_TRUE(log.contains("project directory " + projectDir() + "missing/ does not exist"));
    }
}

TEST_F(SimulatorWinTest, TheDpiZoomsTheWindowWithoutAProject) {
    desktop.display.dpi = 144;
    ASSERT_TRUE(start({"-resolution", "960x640", "-console", "disable"}));
    auto* view = static_cast<duroz2d::GLViewImpl*>(Director::getInstance()->getOpenGLView());
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 1.5f);
    EXPECT_EQ(view->getFrameSize(), duroz2d::Size(960, 640));
    EXPECT_EQ(desktop.window->contentSize().width, 1440);
}

TEST_F(SimulatorWinTest, ARetinaDisplayGrowsTheFrameInstead) {
    desktop.display.dpi = 144;
    ASSERT_TRUE(start({"-retina-display", "-resolution", "960x640"}));
    auto* view = static_cast<duroz2d::GLViewImpl*>(Director::getInstance()->getOpenGLView());
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 1.0f);
    EXPECT_EQ(view->getFrameSize(), duroz2d::Size(1440, 960));
    EXPECT_EQ(ConfigJsonReader::getInstance()->getInitViewSize(), duroz2d::Size(1440, 960));
}

TEST_F(SimulatorWinTest, TheProjectsScaleReplacesTheDpiZoom) {
    desktop.display.dpi = 192;
    ASSERT_TRUE(startOnProject({"-scale", "0.5"}));
    auto* view = static_cast<duroz2d::GLViewImpl*>(Director::getInstance()->getOpenGLView());
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 0.5f);
    EXPECT_TRUE(item("VIEW_SCALE_MENU_50")->isChecked());
    EXPECT_FALSE(item("VIEW_SCALE_MENU_100")->isChecked());
}

TEST_F(SimulatorWinTest, AnOddScaleChecksTheFullSize) {
    ASSERT_TRUE(startOnProject({"-scale", "0.8"}));
    EXPECT_TRUE(item("VIEW_SCALE_MENU_100")->isChecked());
}

TEST_F(SimulatorWinTest, TheSavedPlaceMovesTheWindowOnlyWithBothCoordinates) {
    ASSERT_TRUE(startOnProject({"-position", "30,40"}));
    EXPECT_EQ(desktop.window->position().x, 30);
    EXPECT_EQ(desktop.window->position().y, 40);
}

TEST_F(SimulatorWinTest, AZeroCoordinateLeavesTheWindowWhereItIs) {
    ASSERT_TRUE(startOnProject({"-position", "0,40"}));
    EXPECT_EQ(desktop.window->position().x, 0);
    EXPECT_EQ(desktop.window->position().y, 0);
}

TEST_F(SimulatorWinTest, SearchPathsPutReceivedFilesFirstThenTheProjectAndTheProgramLast) {
    ASSERT_TRUE(startOnProject({"-first-search-path", "/first/a;/first/b"}));
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(paths[0], scratch.path() + "debugruntime/");
    EXPECT_EQ(paths[1], "/first/a/");
    EXPECT_EQ(paths[2], "/first/b/");
    EXPECT_EQ(paths[3], projectDir());
    EXPECT_EQ(paths.back(), "/opt/duroz/bin/");
}

TEST_F(SimulatorWinTest, NoWindowEndsTheStartUp) {
    desktop.windowSucceeds = false;
    EXPECT_FALSE(startOnProject());
    EXPECT_EQ(simulator->getMainWindow(), nullptr);
}

TEST_F(SimulatorWinTest, RunSimulatorGivesOneWithoutAWindow) {
    desktop.windowSucceeds = false;
    simulator->setCommandLine({kExecutable, "-workdir", projectDir()});
    EXPECT_EQ(simulator->runSimulator(), 1);
}

TEST_F(SimulatorWinTest, RunSimulatorRunsTheMainLoopUntilExitIsChosen) {
    simulator->setCommandLine({kExecutable, "-workdir", projectDir()});
    simulator->setApplicationMaker([this] { return std::make_unique<LaunchCounter>(&applications); });
    desktop.loop.frameLimit = 50;
    // Chosen from within the first frame, as a user would between frames.
    Director::getInstance()->getScheduler()->performFunctionInDurozThread([this] { click("EXIT_MENU"); });
    EXPECT_EQ(simulator->runSimulator(), 0);
    EXPECT_EQ(applications, 1);
    EXPECT_EQ(desktop.loop.runs, 1);
    EXPECT_LT(desktop.loop.framesRun, 50);
    EXPECT_DOUBLE_EQ(desktop.loop.intervalSeconds, 1.0f / 60.0f);
}

// ---- Menus ----

TEST_F(SimulatorWinTest, TheMenuBarReadsFileViewHelp) {
    ASSERT_TRUE(startOnProject());
    EXPECT_EQ(childIds(""), (std::vector<std::string>{"FILE_MENU", "VIEW_MENU", "HELP_MENU"}));
    EXPECT_EQ(childIds("FILE_MENU"), (std::vector<std::string>{"EXIT_MENU"}));
    EXPECT_EQ(childIds("HELP_MENU"), (std::vector<std::string>{"ABOUT_MENUITEM"}));
    std::vector<std::string> view;
    for (int index = 0; index < 14; ++index) {
        view.push_back("VIEWSIZE_ITEM_MENU_" + std::to_string(index));
    }
    for (const char* id : {"DIRECTION_MENU_SEP", "DIRECTION_PORTRAIT_MENU", "DIRECTION_LANDSCAPE_MENU",
                           "VIEW_SCALE_MENU_SEP", "VIEW_SCALE_MENU_100", "VIEW_SCALE_MENU_75", "VIEW_SCALE_MENU_50",
                           "VIEW_SCALE_MENU_25", "REFRESH_MENU_SEP", "REFRESH_MENU"}) {
        view.push_back(id);
    }
    EXPECT_EQ(childIds("VIEW_MENU"), view);
}

TEST_F(SimulatorWinTest, TitlesAreTheEnglishOnesAndThePresets) {
    ASSERT_TRUE(startOnProject());
    EXPECT_EQ(item("FILE_MENU")->getTitle(), "File");
    EXPECT_EQ(item("EXIT_MENU")->getTitle(), "Exit");
    EXPECT_EQ(item("VIEWSIZE_ITEM_MENU_1")->getTitle(), "iPhone 4 (640x960)");
    EXPECT_EQ(item("VIEW_SCALE_MENU_75")->getTitle(), "Zoom Out (75%)");
    EXPECT_EQ(item("DIRECTION_MENU_SEP")->getTitle(), "-");
    EXPECT_EQ(item("ABOUT_MENUITEM")->getTitle(), "About");
    EXPECT_EQ(item("REFRESH_MENU")->getTitle(), "Refresh");
}

TEST_F(SimulatorWinTest, TheCurrentSizeOrientationAndZoomAreChecked) {
    ASSERT_TRUE(startOnProject());
    for (int index = 0; index < 14; ++index) {
        EXPECT_EQ(item("VIEWSIZE_ITEM_MENU_" + std::to_string(index))->isChecked(), index == 1) << index;
    }
    EXPECT_TRUE(item("DIRECTION_LANDSCAPE_MENU")->isChecked());
    EXPECT_FALSE(item("DIRECTION_PORTRAIT_MENU")->isChecked());
    EXPECT_TRUE(item("VIEW_SCALE_MENU_100")->isChecked());
    EXPECT_FALSE(item("VIEW_SCALE_MENU_75")->isChecked());
}

// ---- Application events ----

TEST_F(SimulatorWinTest, ARefreshClickCarriesItsIdAndItem) {
    ASSERT_TRUE(startOnProject());
    Recorded clicks;
    record(AppEvent::kMenuEventName, &clicks);
    ASSERT_TRUE(click("REFRESH_MENU"));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.payload, "{\"data\":\"REFRESH_MENU\",\"name\":\"menuClicked\"}");
    EXPECT_EQ(clicks.kind, 1);
    EXPECT_EQ(clicks.userData, item("REFRESH_MENU"));
}

TEST_F(SimulatorWinTest, RefreshStartsTheSameProjectWhereTheWindowStandsAndEnds) {
    ASSERT_TRUE(startOnProject());
    desktop.window->setPosition(120, 80);
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(click("REFRESH_MENU"));
    ASSERT_EQ(desktop.processes.started.size(), 1u);
    const auto& started = desktop.processes.started[0];
    EXPECT_EQ(started.program, kExecutable);
    EXPECT_EQ(started.arguments, simulator->getProject().buildCommandLineArgs(ProjectConfig::kOptionAll));
    EXPECT_EQ(startedValue("-workdir"), projectDir());
    EXPECT_EQ(startedValue("-resolution"), "960x640");
    EXPECT_EQ(startedValue("-position"), "120,80");
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
    EXPECT_TRUE(log.contains(std::string("SimulatorWin::openNewPlayerWithProjectConfig(): ") + kExecutable + " -workdir"));
}

TEST_F(SimulatorWinTest, F5RestartsAndTheViewStillHearsTheKey) {
    ASSERT_TRUE(startOnProject());
    desktop.window->callbacks.keyPressed(desktop::key::F5);
    EXPECT_EQ(desktop.processes.started.size(), 1u);
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, OtherKeysRestartNothing) {
    ASSERT_TRUE(startOnProject());
    desktop.window->callbacks.keyPressed(desktop::key::F1);
    desktop.window->callbacks.keyPressed('R');
    EXPECT_TRUE(desktop.processes.started.empty());
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, AFailedStartIsLoggedAndTheSimulatorStillEnds) {
    ASSERT_TRUE(startOnProject());
    desktop.processes.startSucceeds = false;
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(click("REFRESH_MENU"));
    EXPECT_TRUE(log.contains("PlayerTaskWin::run() - create process failed, for execute"));
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, ANewViewSizeRestartsTurnedToTheOrientation) {
    ASSERT_TRUE(startOnProject());
    desktop.window->setPosition(15, 25);
    ASSERT_TRUE(click("VIEWSIZE_ITEM_MENU_2"));
    ASSERT_EQ(desktop.processes.started.size(), 1u);
    EXPECT_EQ(startedValue("-resolution"), "1136x640");
    EXPECT_EQ(startedValue("-position"), "15,25");
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, ThePortraitViewSizeStaysPortrait) {
    ASSERT_TRUE(startOnProject({"-portrait"}));
    ASSERT_TRUE(click("VIEWSIZE_ITEM_MENU_3"));
    EXPECT_EQ(startedValue("-resolution"), "750x1334");
}

TEST_F(SimulatorWinTest, ACheckedItemChangesNothing) {
    ASSERT_TRUE(startOnProject());
    ASSERT_TRUE(click("VIEWSIZE_ITEM_MENU_1"));
    ASSERT_TRUE(click("DIRECTION_LANDSCAPE_MENU"));
    ASSERT_TRUE(click("VIEW_SCALE_MENU_100"));
    EXPECT_TRUE(desktop.processes.started.empty());
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, PortraitRestartsWithTheSidesExchanged) {
    ASSERT_TRUE(startOnProject());
    ASSERT_TRUE(click("DIRECTION_PORTRAIT_MENU"));
    ASSERT_EQ(desktop.processes.started.size(), 1u);
    EXPECT_EQ(startedValue("-resolution"), "640x960");
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, LandscapeRestartsWithTheSidesExchanged) {
    ASSERT_TRUE(startOnProject({"-portrait"}));
    ASSERT_TRUE(click("DIRECTION_LANDSCAPE_MENU"));
    EXPECT_EQ(startedValue("-resolution"), "960x640");
}

TEST_F(SimulatorWinTest, AZoomActsInPlace) {
    ASSERT_TRUE(startOnProject());
    ASSERT_TRUE(click("VIEW_SCALE_MENU_50"));
    EXPECT_TRUE(desktop.processes.started.empty());
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    EXPECT_FLOAT_EQ(simulator->getProject().getFrameScale(), 0.5f);
    auto* view = static_cast<duroz2d::GLViewImpl*>(Director::getInstance()->getOpenGLView());
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 0.5f);
    EXPECT_EQ(view->getFrameSize(), duroz2d::Size(960, 640));
    EXPECT_EQ(desktop.window->contentSize().width, 480);
    EXPECT_EQ(desktop.window->contentSize().height, 320);
    for (const char* id : {"VIEW_SCALE_MENU_100", "VIEW_SCALE_MENU_75", "VIEW_SCALE_MENU_25"}) {
        EXPECT_FALSE(item(id)->isChecked()) << id;
    }
    EXPECT_TRUE(item("VIEW_SCALE_MENU_50")->isChecked());
}

TEST_F(SimulatorWinTest, TheZoomIsPassedOnByTheNextRestart) {
    ASSERT_TRUE(startOnProject());
    ASSERT_TRUE(click("VIEW_SCALE_MENU_50"));
    desktop.window->callbacks.keyPressed(desktop::key::F5);
    EXPECT_EQ(startedValue("-scale"), "0.5");
}

TEST_F(SimulatorWinTest, AboutShowsTheBox) {
    ASSERT_TRUE(startOnProject());
    ASSERT_TRUE(click("ABOUT_MENUITEM"));
    ASSERT_EQ(desktop.messages.abouts.size(), 1u);
    EXPECT_EQ(desktop.messages.abouts[0].title, "About Simulator");
    EXPECT_EQ(desktop.messages.abouts[0].text, "Duroz Simulator");
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, ExitEndsWithoutANewProcess) {
    ASSERT_TRUE(startOnProject());
    ASSERT_TRUE(click("EXIT_MENU"));
    EXPECT_TRUE(desktop.processes.started.empty());
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SimulatorWinTest, EventsThatAreNotClicksAreIgnored) {
    ASSERT_TRUE(startOnProject());
    auto send = [](const std::string& payload, void* data) {
        auto* event = new AppEvent(AppEvent::kMenuEventName, AppEvent::kMenuKind);
        event->setPayload(payload);
        event->setUserData(data);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
        event->release();
    };
    player::PlayerMenuItem* exit = item("EXIT_MENU");
    send("{\"data\":\"EXIT_MENU\",\"name\":\"other\"}", exit);
    send("{\"data\":\"EXIT_MENU\"}", exit);
    send("not json", exit);
    send(buildMenuClickPayload("EXIT_MENU"), nullptr);
    duroz2d::EventCustom plain(AppEvent::kMenuEventName);
    plain.setUserData(exit);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&plain);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    send(buildMenuClickPayload("VIEWSIZE_ITEM_MENU_99"), exit);
    send(buildMenuClickPayload("VIEWSIZE_ITEM_MENU_-1"), exit);
    send(buildMenuClickPayload("VIEWSIZE_ITEM_MENU_x"), exit);
    EXPECT_TRUE(desktop.processes.started.empty());
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    send(buildMenuClickPayload("EXIT_MENU"), exit);
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

// ---- Dropped projects ----

TEST_F(SimulatorWinTest, ADropCarriesTheFirstPath) {
    ASSERT_TRUE(startOnProject());
    Recorded drops;
    record(AppEvent::kDropEventName, &drops);
    desktop.window->callbacks.fileDropped("/somewhere/else");
    EXPECT_EQ(drops.count, 1);
    EXPECT_EQ(drops.payload, "/somewhere/else");
    EXPECT_EQ(drops.kind, 2);
    EXPECT_EQ(drops.userData, nullptr);
}

TEST_F(SimulatorWinTest, ADroppedProjectBecomesTheProjectWithoutARestart) {
    ASSERT_TRUE(startOnProject());
    TempDir dropped;
    dropped.write("config.json", configJson("dropped", 960, 640, true, "src/game.lua"));
    std::string path = dropped.path();
    path.pop_back();
    desktop.window->callbacks.fileDropped(path);
    const ProjectConfig& now = simulator->getProject();
    EXPECT_EQ(now.getProjectDir(), dropped.path());
    EXPECT_EQ(now.getScriptFile(), "$(PROJDIR)/src/game.lua");
    EXPECT_EQ(now.getExpandedScriptFile(), dropped.path() + "src/game.lua");
    EXPECT_EQ(now.getExpandedWritablePath(), dropped.path());
    EXPECT_EQ(RuntimeEngine::getInstance()->getProjectConfig().getProjectDir(), dropped.path());
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths[0], scratch.path() + "debugruntime/");
    EXPECT_EQ(paths[1], dropped.path());
    EXPECT_NE(std::find(paths.begin() + 2, paths.end(), projectDir()), paths.end());
    EXPECT_TRUE(desktop.processes.started.empty());
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    // The next refresh starts the dropped project.
    ASSERT_TRUE(click("REFRESH_MENU"));
    EXPECT_EQ(startedValue("-workdir"), dropped.path());
}

TEST_F(SimulatorWinTest, AFolderWithoutAProjectFileOrAFileIsIgnored) {
    ASSERT_TRUE(startOnProject());
    TempDir empty;
    std::string path = empty.path();
    path.pop_back();
    desktop.window->callbacks.fileDropped(path);
    desktop.window->callbacks.fileDropped(projectDir() + "config.json");
    EXPECT_EQ(simulator->getProject().getProjectDir(), projectDir());
}

TEST_F(SimulatorWinTest, ClosingTheWindowStopsTheDrops) {
    ASSERT_TRUE(startOnProject());
    desktop.window->requestClose();
    EXPECT_FALSE(desktop.window->acceptsDrops);
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

// ---- Console and debug log ----

TEST_F(SimulatorWinTest, TheDebugLogTakesEveryLineFromStartUpOn) {
    const std::string logPath = scratch.path() + "sim.log";
    ASSERT_TRUE(startOnProject({"-write-debug-log", logPath, "-console", "disable"}));
    EXPECT_TRUE(simulator->isDebugLogOpen());
    duroz2d::log("a line of %s", "the game");
    simulator->appendDebugLogLine("hello");
    const std::string text = duroz2d::test::readWholeFile(logPath);
    EXPECT_NE(text.find("SCREEN DPI = 96, SCREEN SCALE = 1.00\n"), std::string::npos);
    EXPECT_NE(text.find("a line of the game\n"), std::string::npos);
    EXPECT_NE(text.find("\nhello\n"), std::string::npos);
    EXPECT_EQ(desktop.terminal.attaches, 0);
}

TEST_F(SimulatorWinTest, ARelativeDebugLogLiesInTheProject) {
    ASSERT_TRUE(startOnProject({"-write-debug-log", "debug.log"}));
    duroz2d::log("kept");
    EXPECT_NE(duroz2d::test::readWholeFile(projectDir() + "debug.log").find("kept\n"), std::string::npos);
    EXPECT_EQ(desktop.terminal.attaches, 1);
}

TEST_F(SimulatorWinTest, AnUnwritableDebugLogIsLoggedAndStartUpGoesOn) {
    duroz2d::test::LogCapture log;
    ASSERT_TRUE(startOnProject({"-write-debug-log", "/nonexistent-dir/x/debug.log"}));
    EXPECT_FALSE(simulator->isDebugLogOpen());
    EXPECT_TRUE(log.contains("Cannot create debug log file /nonexistent-dir/x/debug.log"));
    simulator->appendDebugLogLine("dropped");
}

}  // namespace
