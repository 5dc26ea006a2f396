#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TmxFixtures.h"

extern char** environ;

namespace {

using duroz2d::test::readWholeFile;
using duroz2d::test::ScreenImage;
using duroz2d::test::ScreenReader;
using duroz2d::test::TempDir;

// Every wait of these tests: long enough for a loaded machine.
constexpr std::chrono::seconds kDeadline{30};

// A game with one node in its running scene; the body runs as the node
// leaves the scene.
std::string gameWithNode(const std::string& onExit) {
    return "print(\"end-to-end first print\")\n"
           "local scene = cc.Scene:create()\n"
           "cc.Director:getInstance():runWithScene(scene)\n"
           "local node = cc.Node:create()\n"
           "scene:addChild(node)\n"
           "ScriptHandlerMgr:getInstance():registerScriptHandler(node, function(event)\n"
           "    if event == \"exit\" then " + onExit + " end\n"
           "end, 0)\n";
}

// Takes the node out of its scene after a fifth of a second of frames.
const std::string kRemoveNodeSoon =
    "local wait = cc.Sequence:new()\n"
    "wait:init({cc.DelayTime:create(0.2), cc.RemoveSelf:create()})\n"
    "node:runAction(wait)\n";

// Lets a fifth of a second of frames run, then ends the director from the
// script once its node has left the scene.
std::string selfEndingGame() {
    return gameWithNode("print(\"end-to-end ending\") cc.Director:getInstance():endToLua()") + kRemoveNodeSoon;
}

// Runs until it is stopped, and says so as its node leaves.
std::string endlessGame() { return gameWithNode("print(\"end-to-end node left\")"); }

// The director clears every frame to this colour, and the running scene
// draws nothing over it.
constexpr float kClearRed = 0.2f;
constexpr float kClearGreen = 0.6f;
constexpr float kClearBlue = 0.4f;
constexpr uint32_t kClearPixel = 51u << 16 | 153u << 8 | 102u;

std::string clearColourGame() {
    std::ostringstream script;
    script << "cc.Director:getInstance():setClearColor({r = " << kClearRed << ", g = " << kClearGreen
           << ", b = " << kClearBlue << ", a = 1})\n";
    return script.str() + endlessGame();
}

// Adds a line to the file as it starts and prints how many starts the file
// has seen; the first start runs until it is stopped, a later one ends
// itself after a fifth of a second.
std::string countedStartGame(const std::string& startsFile) {
    return "local startsFile = \"" + startsFile + "\"\n"
           "local file = assert(io.open(startsFile, \"a\"))\n"
           "file:write(\"start\\n\")\n"
           "file:close()\n"
           "local starts = 0\n"
           "for _ in io.lines(startsFile) do starts = starts + 1 end\n"
           "print(\"end-to-end start \" .. starts)\n" +
           gameWithNode("if starts > 1 then cc.Director:getInstance():endToLua() end") +
           "if starts > 1 then\n" + kRemoveNodeSoon + "end\n";
}

// Asks until the answer is yes, or the time is up; says which.
template <typename Done>
bool pollUntil(std::chrono::seconds limit, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A program started by the test (the simulator as its user starts it, or a
// tool), in a process of its own on the suite's X display; killed if it is
// still running when this goes.
class ChildProcess {
public:
    // The program is found on PATH unless the name holds a "/"; dataHome,
    // when given, becomes XDG_DATA_HOME, and workingDir the child's working
    // folder.
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& dataHome = {},
                          const std::string& workingDir = {}) {
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> env;
        if (!dataHome.empty()) {
            env.push_back("XDG_DATA_HOME=" + dataHome);
        }
        for (char** entry = environ; *entry; ++entry) {
            if (dataHome.empty() || std::string(*entry).rfind("XDG_DATA_HOME=", 0) != 0) {
                env.push_back(*entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!workingDir.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
        }
        _started = posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    // A process another one started and this one reaps (see ChildReaper).
    explicit ChildProcess(pid_t adopted) : _pid(adopted), _started(adopted > 0) {}

    ~ChildProcess() {
        if (_started && !_ended) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _started; }
    pid_t pid() const { return _pid; }
    void signal(int number) { ::kill(_pid, number); }

    // The exit status once the process ended within the time, else -1.
    int waitForExit(std::chrono::seconds limit) {
        int status = 0;
        _ended = pollUntil(limit, [&] { return ::waitpid(_pid, &status, WNOHANG) == _pid; });
        if (!_ended) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t _pid = 0;
    bool _started = false;
    bool _ended = false;
};

// While this lives, the processes that the test's children start detached
// become the test's own children once their parents end, so the test can
// wait for them and end them.
class ChildReaper {
public:
    ChildReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~ChildReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;
};

// A child of this test process running the simulator, other than the one
// given, or 0. A child that has ended keeps its name until it is reaped.
pid_t otherSimulatorChild(pid_t known) {
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos || name == std::to_string(known)) {
            continue;
        }
        // "pid (comm) state ppid ...": the name sits in the parentheses.
        const std::string stat = readWholeFile(entry.path().string() + "/stat");
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        std::string parent;
        rest >> state >> parent;
        if (parent == self && stat.substr(open + 1, close - open - 1) == "duroz-simulator") {
            return static_cast<pid_t>(std::stol(name));
        }
    }
    return 0;
}

// Waits for a child as otherSimulatorChild finds it, or the time is up (0).
pid_t waitForOtherSimulatorChild(pid_t known, std::chrono::seconds limit) {
    pid_t found = 0;
    pollUntil(limit, [&] { return (found = otherSimulatorChild(known)) != 0; });
    return found;
}

bool isOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Waits until exactly one shown window has the title; 0 when none appears in
// the time or several have it.
unsigned long waitForWindow(const ScreenReader& screen, const std::string& title, std::chrono::seconds limit) {
    std::vector<unsigned long> windows;
    pollUntil(limit, [&] { return !(windows = screen.findWindows(title)).empty(); });
    return windows.size() == 1 ? windows.front() : 0;
}

bool nearPixel(uint32_t pixel, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int got = static_cast<int>(pixel >> shift & 0xffu);
        const int want = static_cast<int>(expected >> shift & 0xffu);
        if (std::abs(got - want) > 2) {
            return false;
        }
    }
    return true;
}

size_t countNear(const ScreenImage& image, uint32_t expected) {
    return static_cast<size_t>(std::count_if(image.pixels.begin(), image.pixels.end(),
                                             [expected](uint32_t pixel) { return nearPixel(pixel, expected); }));
}

// Waits until the file holds the text, or the time is up.
bool waitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    return pollUntil(limit, [&] { return readWholeFile(path).find(text) != std::string::npos; });
}

// A pixel of the GL area, from its bottom left, and the colour it shows.
struct ShownPoint {
    int x;
    int y;
    uint32_t rgb;
};

// Captures the window until every point shows its colour or the time is
// up, then expects each; the last capture.
ScreenImage expectShownPoints(const ScreenReader& screen, unsigned long window, const std::vector<ShownPoint>& points) {
    ScreenImage shown;
    const auto shows = [&](const ShownPoint& p) { return nearPixel(shown.at(p.x, shown.height - 1 - p.y), p.rgb); };
    pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && std::all_of(points.begin(), points.end(), shows);
    });
    EXPECT_FALSE(shown.empty());
    if (!shown.empty()) {
        for (const ShownPoint& p : points) {
            EXPECT_TRUE(shows(p)) << p.x << "," << p.y << std::hex << " shows "
                                  << shown.at(p.x, shown.height - 1 - p.y);
        }
    }
    return shown;
}

class SimulatorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
    }

    // The window's title ends with the project's name.
    void writeProject(const std::string& script, const std::string& name = "e2e") {
        project.write("config.json", R"({"init_cfg":{"name":")" + name +
                                         R"(","width":480,"height":320,"isLandscape":true,)"
                                         R"("entry":"src/engine.lua"}})");
        project.write("src/engine.lua", script);
    }

    TempDir project;
    TempDir data;
    const std::string logPath = data.path() + "simulator.log";
};

TEST_F(SimulatorEndToEnd, RunsTheProjectInItsWindowUntilTheScriptEndsIt) {
    writeProject(selfEndingGame());

    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath}, data.path());
    ASSERT_TRUE(simulator.started());
    const int status = simulator.waitForExit(std::chrono::seconds(60));
    const std::string log = readWholeFile(logPath);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("window title \"Duroz Simulator - e2e\"\n"), std::string::npos) << log;
    const size_t first = log.find("[LUA-print] end-to-end first print\n");
    const size_t ending = log.find("[LUA-print] end-to-end ending\n");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(ending, std::string::npos) << log;
    EXPECT_LT(first, ending);
    EXPECT_NE(log.find("project dir: " + project.path() + "\n"), std::string::npos) << log;
}

TEST_F(SimulatorEndToEnd, ATerminationSignalEndsTheRunAsExitDoes) {
    writeProject(endlessGame());
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, "-workdir", project.path(), "-write-debug-log", logPath,
                            "-console", "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    ASSERT_TRUE(waitForText(logPath, "[LUA-print] end-to-end first print\n", std::chrono::seconds(60)))
        << readWholeFile(logPath);
    simulator.signal(SIGTERM);
    const int status = simulator.waitForExit(std::chrono::seconds(60));
    const std::string log = readWholeFile(logPath);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("window title \"Duroz Simulator - e2e\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[LUA-print] end-to-end node left\n"), std::string::npos) << log;
}

// A game that shows the high score it finds in its user defaults, raises
// it by 100 without flushing, and ends itself: the store keeps the new
// score for the next run, in the project folder.
TEST_F(SimulatorEndToEnd, AHighScoreSavedInOneRunIsShownInTheNext) {
    writeProject("local ud = cc.UserDefault:getInstance()\n"
                 "local high = ud:getIntegerForKey(\"high score\", 0)\n"
                 "print(\"end-to-end high score \" .. high)\n"
                 "ud:setIntegerForKey(\"high score\", high + 100)\n" +
                 selfEndingGame() +
                 "scene:addChild(cc.Label:createWithSystemFont(\"High score \" .. high, \"\", 24))\n");
    for (int run = 0; run < 2; ++run) {
        ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                                "disable"},
                               data.path());
        ASSERT_TRUE(simulator.started());
        ASSERT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
        const std::string shown = "[LUA-print] end-to-end high score " + std::to_string(run * 100) + "\n";
        EXPECT_NE(readWholeFile(logPath).find(shown), std::string::npos) << readWholeFile(logPath);
    }
    EXPECT_NE(readWholeFile(project.path() + "UserDefault.xml").find("value=\"200\""), std::string::npos);
}

// The window holds the menu bar over a GL area of the design size; the
// frames the director clears fill that area with the clear colour.
TEST_F(SimulatorEndToEnd, ItsGLAreaShowsTheColourTheDirectorClearsTo) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(clearColourGame(), "e2e-colour");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-colour", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    const size_t areaPixels = 480 * 320;
    ScreenImage shown;
    pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && countNear(shown, kClearPixel) >= areaPixels;
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(countNear(shown, kClearPixel), areaPixels) << std::hex << "bottom middle pixel "
                                                         << shown.at(shown.width / 2, shown.height - 1);
    EXPECT_TRUE(nearPixel(shown.at(shown.width / 2, shown.height - 160), kClearPixel));

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// A GLNode whose handler draws a red triangle with a program the script
// built from gl functions at its start, and a blue circle of the drawing
// primitives beside it, over a grey clear colour.
const char* const kGLNodeGame = R"(
local ARRAY_BUFFER, FLOAT, TRIANGLES = 0x8892, 0x1406, 4
local function shader(kind, source)
    local s = gl._createShader(kind)
    gl._shaderSource(s, source)
    gl._compileShader(s)
    assert(gl._getShaderParameter(s, 0x8B81) == 1, gl._getShaderInfoLog(s))
    return s
end
local program = gl._createProgram()
gl._attachShader(program, shader(0x8B31, [[
#version 120
attribute vec2 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); }
]]))
gl._attachShader(program, shader(0x8B30, [[
#version 120
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
]]))
gl._bindAttribLocation(program, 0, "a_position")
gl._linkProgram(program)
assert(gl._getProgramParameter(program, 0x8B82) == 1, gl._getProgramInfoLog(program))
local mvp = gl._getUniformLocation(program, "u_mvp")
local vertices = gl._createBuffer()
gl._bindBuffer(ARRAY_BUFFER, vertices)
gl.bufferData(ARRAY_BUFFER, 6, {-60, -50, 60, -50, 0, 70}, 0x88E4)
gl._bindBuffer(ARRAY_BUFFER, 0)

cc.Director:getInstance():setClearColor({r = 0.5, g = 0.5, b = 0.5, a = 1})
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
local node = cc.GLNode:create()
node:setPosition(120, 160)
scene:addChild(node)
-- gl outside the draw handlers too: the view's context is current.
local updates = 0
cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
    updates = updates + 1
    if updates == 3 then
        print("end-to-end gl in an update: " .. tostring(#gl.getSupportedExtensions() > 0 and gl.isProgram(program)))
    end
end, 0, false)
local printed = false
node:registerScriptDrawHandler(function(m)
    -- The node's transform under a projection of the 480 x 320 view.
    local clip = {}
    for c = 0, 3 do
        local w = m[c * 4 + 4]
        clip[c * 4 + 1] = 2 / 480 * m[c * 4 + 1] - w
        clip[c * 4 + 2] = 2 / 320 * m[c * 4 + 2] - w
        clip[c * 4 + 3] = -m[c * 4 + 3] / 1024
        clip[c * 4 + 4] = w
    end
    gl._useProgram(program)
    gl.uniformMatrix4fv(mvp, false, 16, clip)
    gl._bindBuffer(ARRAY_BUFFER, vertices)
    gl.glEnableVertexAttribs(1)
    gl.vertexAttribPointer(0, 2, FLOAT, false, 0, 0)
    gl.drawArrays(TRIANGLES, 0, 3)
    gl._bindBuffer(ARRAY_BUFFER, 0)
    cc.DrawPrimitives.drawColor4F(0, 0, 1, 1)
    cc.DrawPrimitives.drawSolidCircle({x = 360, y = 160}, 50, 0, 48, 1, 1)
    if not printed then
        printed = true
        print("end-to-end drawn")
    end
end)
)";

TEST_F(SimulatorEndToEnd, AGLNodeDrawsWithGLFromLuaAndTheDrawingPrimitives) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(kGLNodeGame, "e2e-glnode");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-glnode", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    // The view is the bottom 480 x 320 of the window; y counts from its bottom.
    constexpr uint32_t kRed = 0xff0000;
    constexpr uint32_t kBlue = 0x0000ff;
    constexpr uint32_t kGrey = 0x808080;
    ScreenImage shown;
    auto at = [&](int x, int y) { return shown.at((shown.width - 480) / 2 + x, shown.height - 1 - y); };
    const bool drawn = pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && shown.width >= 480 && shown.height >= 320 && nearPixel(at(120, 140), kRed) &&
               nearPixel(at(360, 160), kBlue);
    });
    const std::string log = readWholeFile(logPath);
    ASSERT_TRUE(drawn) << log;
    EXPECT_NE(log.find("[LUA-print] end-to-end drawn\n"), std::string::npos) << log;
    EXPECT_TRUE(waitForText(logPath, "[LUA-print] end-to-end gl in an update: true\n", kDeadline)) << log;
    EXPECT_EQ(log.find("[LUA ERROR]"), std::string::npos) << log;
    // The triangle's corners and the circle's edge, and the grey between.
    EXPECT_TRUE(nearPixel(at(70, 115), kRed)) << std::hex << at(70, 115);
    EXPECT_TRUE(nearPixel(at(120, 225), kRed)) << std::hex << at(120, 225);
    EXPECT_TRUE(nearPixel(at(40, 115), kGrey)) << std::hex << at(40, 115);
    EXPECT_TRUE(nearPixel(at(360, 205), kBlue)) << std::hex << at(360, 205);
    EXPECT_TRUE(nearPixel(at(360, 215), kGrey)) << std::hex << at(360, 215);
    EXPECT_TRUE(nearPixel(at(240, 160), kGrey)) << std::hex << at(240, 160);

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// The particles sample, read from the screen where each system belongs: the
// gravity trail's start on the left, the radius-mode ring around its
// centre, the fire preset at the bottom, snow at the top and the batch
// node's two fountains in the lower corners.
TEST_F(SimulatorEndToEnd, TheParticlesSampleShowsEachSystemWhereItBelongs) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    const std::string sample = std::string(DUROZ_TEST_DATA_DIR) + "/../../samples/particles";
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, sample, "-write-debug-log", logPath, "-console", "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - particles", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    // Design points (origin bottom left) to the captured window's pixels:
    // the GL area of 960 x 640 is the window's bottom part, under the menu bar.
    const auto channel = [](uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xffu); };
    ScreenImage shown;
    const auto at = [&](int x, int y) { return shown.at(x, shown.height - 1 - y); };
    const auto green = [&](int x, int y) { return channel(at(x, y), 8) > 150 && channel(at(x, y), 16) < 150; };
    const auto blue = [&](int x, int y) { return channel(at(x, y), 0) > 150 && channel(at(x, y), 16) < 150; };
    const auto yellow = [&](int x, int y) {
        return channel(at(x, y), 16) > 150 && channel(at(x, y), 8) > 100 && channel(at(x, y), 0) < 100;
    };
    const auto ringCount = [&] {
        int count = 0;
        for (int i = 0; i < 36; ++i) {
            const double a = i * 3.14159265 / 18;
            count += yellow(480 + static_cast<int>(100 * std::cos(a)), 360 + static_cast<int>(100 * std::sin(a)));
        }
        return count;
    };
    const auto snowAtTop = [&] {
        int count = 0;
        for (int y = 600; y < 640; ++y) {
            for (int x = 0; x < 960; ++x) {
                count += channel(at(x, y), 0) > 150 && channel(at(x, y), 16) > 150;
            }
        }
        return count;
    };
    const bool all = pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && shown.width >= 960 && shown.height >= 640 && green(62, 480) && ringCount() >= 20 &&
               !yellow(480, 360) && channel(at(480, 70), 16) > 150 && blue(120, 50) && blue(840, 50) &&
               !blue(480, 50) && snowAtTop() > 0;
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(all) << "trail " << green(62, 480) << ", ring " << ringCount() << "/36, fire red "
                     << channel(at(480, 70), 16) << ", fountains " << blue(120, 50) << blue(840, 50) << ", snow "
                     << snowAtTop();
    EXPECT_NE(readWholeFile(logPath).find("[LUA-print] particles sample: 2 systems in the batch node"),
              std::string::npos);

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// The armature sample: its red body skin dances from one side of the
// screen to the other, so captures find it left of the middle and right of
// it; its movement and frame events reach the script.
TEST_F(SimulatorEndToEnd, TheArmatureSampleShowsItsSkinsMoving) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    const std::string sample = std::string(DUROZ_TEST_DATA_DIR) + "/../../samples/armatures";
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, sample, "-write-debug-log", logPath, "-console", "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - armatures", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    // The middle of the red pixels on the row through the body (design
    // y 320, the GL area the window's bottom 640 rows); -1 when none.
    const auto redMiddle = [](const ScreenImage& shown) {
        const int row = shown.height - 1 - 320;
        int first = -1, last = -1;
        for (int x = 0; x < shown.width && x < 960; ++x) {
            const uint32_t pixel = shown.at(x, row);
            if ((pixel >> 16 & 0xffu) > 200 && (pixel >> 8 & 0xffu) < 60 && (pixel & 0xffu) < 60) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return first < 0 ? -1 : (first + last) / 2;
    };
    bool left = false, right = false;
    const bool both = pollUntil(kDeadline, [&] {
        const ScreenImage shown = screen.capture(window);
        if (!shown.empty() && shown.width >= 960 && shown.height >= 640) {
            const int middle = redMiddle(shown);
            left = left || (middle >= 0 && middle < 400);
            right = right || middle > 560;
        }
        return left && right;
    });
    EXPECT_TRUE(both) << "left " << left << ", right " << right;
    EXPECT_TRUE(waitForText(logPath, "[LUA-print] armatures sample: body turn", kDeadline)) << readWholeFile(logPath);
    EXPECT_TRUE(waitForText(logPath, "[LUA-print] armatures sample: dance looped", kDeadline));

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// A TMX map under res/, drawn by both tile-map kinds ten times its size:
// each tile shows at its cell's pixels.
TEST_F(SimulatorEndToEnd, ATileMapShowsItsTilesAtTheirPixels) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    project.write("res/tiles.png", duroz2d::test::cellsPng(16, 16, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
    project.write("res/map.tmx",
                  duroz2d::test::tmxMap("orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"",
                               duroz2d::test::tmxTileset(1, "tiles.png", 8, 8, 16, 16) +
                                   duroz2d::test::tmxLayer("ground", 2, 2, {1, 2, 3, 4}, duroz2d::test::TmxData::Zlib)));
    writeProject("local scene = cc.Scene:create()\n"
                 "cc.Director:getInstance():runWithScene(scene)\n"
                 "local batch = cc.TMXTiledMap:create('map.tmx')\n"
                 "batch:setScale(10)\n"
                 "scene:addChild(batch)\n"
                 "local view = ccexp.TMXTiledMap:create('map.tmx')\n"
                 "view:setScale(10)\n"
                 "view:setPosition(240, 0)\n"
                 "scene:addChild(view)\n"
                 "print('tile map shown')\n",
                 "e2e-tiles");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-tiles", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);
    // GL pixels from the bottom left of the area, which fills the window's foot.
    expectShownPoints(screen, window,
                      {
                          {40, 120, 0xff0000}, {120, 120, 0x00ff00}, {40, 40, 0x0000ff}, {120, 40, 0xffffff},
                          {280, 120, 0xff0000}, {360, 120, 0x00ff00}, {280, 40, 0x0000ff}, {360, 40, 0xffffff},
                      });
    EXPECT_NE(readWholeFile(logPath).find("[LUA-print] tile map shown\n"), std::string::npos);
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// Two node grids of four coloured quadrants each, their effects frozen at
// a moment: FlipX3D at its end on the left half of the window (mirrored),
// FadeOutUpTiles of 4 x 4 tiles half way on the right (the bottom row gone,
// the top rows whole).
const char* const kGridEffectsGame = R"(
local scene = cc.Scene:create()
cc.Director:getInstance():setClearColor({r = 0, g = 0, b = 0, a = 1})
cc.Director:getInstance():getScheduler():setTimeScale(0)
cc.Director:getInstance():runWithScene(scene)
local function quadrants(x0)
    local node = cc.NodeGrid:create({x = x0, y = 0, width = 240, height = 320})
    local colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}
    for i, c in ipairs(colours) do
        local layer = cc.LayerColor:create({r = c[1], g = c[2], b = c[3], a = 255}, 120, 160)
        layer:setPosition(x0 + ((i - 1) % 2) * 120, math.floor((i - 1) / 2) * 160)
        node:addChild(layer)
    end
    scene:addChild(node)
    return node
end
local function frozen(node, effect, time)
    effect:startWithTarget(node)
    effect:update(time)
    node:setUserObject(effect)
end
frozen(quadrants(0), cc.FlipX3D:create(1), 1)
frozen(quadrants(240), cc.FadeOutUpTiles:create(1, {width = 4, height = 4}), 0.5)
print('grid effects shown')
)";

TEST_F(SimulatorEndToEnd, GridEffectsFrozenAtAMomentShowOnScreen) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(kGridEffectsGame, "e2e-grids");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-grids", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);
    expectShownPoints(screen, window,
                      {
                          // Mirrored: green bottom left, red bottom right, white over blue.
                          {60, 40, 0x00ff00}, {180, 40, 0xff0000}, {60, 280, 0xffffff}, {180, 280, 0x0000ff},
                          // The bottom row of tiles gone, the rows from the middle up whole.
                          {300, 40, 0x000000}, {420, 40, 0x000000}, {300, 200, 0x0000ff}, {420, 280, 0xffffff},
                      });
    EXPECT_NE(readWholeFile(logPath).find("[LUA-print] grid effects shown\n"), std::string::npos);
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// A blue scene, then a transition of one second to a red one; once the
// transition has run half a second the game stops time and prints how far
// it got: "frozen at ELAPSED x X" (X: the incoming scene's x).
std::string frozenTransitionGame(const std::string& kind) {
    return "local director = cc.Director:getInstance()\n"
           "local function coloured(r, g, b)\n"
           "    local s = cc.Scene:create()\n"
           "    s:addChild(cc.LayerColor:create({r = r, g = g, b = b, a = 255}))\n"
           "    return s\n"
           "end\n"
           "local outgoing = coloured(0, 0, 255)\n"
           "director:runWithScene(outgoing)\n"
           "local incoming, transition, elapsed, entry\n"
           "entry = director:getScheduler():scheduleScriptFunc(function(dt)\n"
           "    if not transition then\n"
           "        incoming = coloured(255, 0, 0)\n"
           "        transition = cc." + kind + ":create(1, incoming)\n"
           "        director:replaceScene(transition)\n"
           "        return\n"
           "    end\n"
           "    if director:getRunningScene() ~= transition then return end\n"
           // The transition's first frame starts its clock and counts no time.
           "    if not elapsed then elapsed = 0 return end\n"
           "    elapsed = elapsed + dt\n"
           "    if elapsed >= 0.5 then\n"
           "        director:getScheduler():setTimeScale(0)\n"
           "        director:getScheduler():unscheduleScriptEntry(entry)\n"
           "        print(string.format('frozen at %.4f x %.2f', elapsed, incoming:getPositionX()))\n"
           "    end\n"
           "end, 0, false)\n";
}

// Runs the frozen transition game in the simulator; gives the elapsed time
// and the incoming scene's x it printed, and the screen once it is frozen.
struct FrozenTransition {
    float elapsed = -1;
    float x = 0;
    ScreenImage shown;
};

FrozenTransition runFrozenTransition(const std::string& kind, const TempDir& project, const TempDir& data,
                                     const std::string& logPath) {
    FrozenTransition frozen;
    ScreenReader screen;
    if (!screen.connected()) {
        return frozen;
    }
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    const std::string title = "Duroz Simulator - e2e-" + kind;
    const unsigned long window = simulator.started() ? waitForWindow(screen, title, kDeadline) : 0;
    if (window == 0 || !waitForText(logPath, "[LUA-print] frozen at ", kDeadline)) {
        return frozen;
    }
    const std::string log = readWholeFile(logPath);
    std::sscanf(log.c_str() + log.find("[LUA-print] frozen at "), "[LUA-print] frozen at %f x %f", &frozen.elapsed,
                &frozen.x);
    // A frame or two after the freeze, the window shows the still picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    frozen.shown = screen.capture(window);
    simulator.signal(SIGTERM);
    simulator.waitForExit(kDeadline);
    return frozen;
}

TEST_F(SimulatorEndToEnd, ASlideInFrozenHalfWayMeetsAtTheIncomingScenesRightEdge) {
    writeProject(frozenTransitionGame("TransitionSlideInL"), "e2e-TransitionSlideInL");
    const FrozenTransition frozen = runFrozenTransition("TransitionSlideInL", project, data, logPath);
    ASSERT_GE(frozen.elapsed, 0.5f) << readWholeFile(logPath);
    ASSERT_FALSE(frozen.shown.empty());
    // The design area is 480 wide; the incoming scene's right edge is where
    // the outgoing scene begins.
    const int edge = static_cast<int>(frozen.x + 480);
    ASSERT_GT(edge, 240);
    ASSERT_LT(edge, 470);
    const ScreenImage& shown = frozen.shown;
    for (int y : {20, 160, 300}) {
        EXPECT_TRUE(nearPixel(shown.at(edge - 4, shown.height - 1 - y), 0xff0000))
            << std::hex << shown.at(edge - 4, shown.height - 1 - y) << std::dec << " left of " << edge;
        EXPECT_TRUE(nearPixel(shown.at(edge + 4, shown.height - 1 - y), 0x0000ff))
            << std::hex << shown.at(edge + 4, shown.height - 1 - y) << std::dec << " right of " << edge;
    }
}

TEST_F(SimulatorEndToEnd, ACrossFadeFrozenHalfWayShowsBothScenesBlended) {
    writeProject(frozenTransitionGame("TransitionCrossFade"), "e2e-TransitionCrossFade");
    const FrozenTransition frozen = runFrozenTransition("TransitionCrossFade", project, data, logPath);
    ASSERT_GE(frozen.elapsed, 0.5f) << readWholeFile(logPath);
    ASSERT_FALSE(frozen.shown.empty());
    // The outgoing picture's opacity went from whole towards none.
    const int red = static_cast<int>(255 * frozen.elapsed + 0.5f);
    const uint32_t blended = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(255 - red);
    const ScreenImage& shown = frozen.shown;
    for (int x : {20, 240, 460}) {
        for (int y : {20, 160, 300}) {
            const uint32_t pixel = shown.at(x, shown.height - 1 - y);
            const int r = static_cast<int>(pixel >> 16 & 0xff);
            const int b = static_cast<int>(pixel & 0xff);
            EXPECT_LE(std::abs(r - red), 4) << std::hex << pixel << " at " << std::dec << x << "," << y;
            EXPECT_LE(std::abs(b - (255 - red)), 4) << std::hex << pixel << " want " << blended;
            EXPECT_LE(static_cast<int>(pixel >> 8 & 0xff), 2);
        }
    }
}

// A scene file's sprite, moved by the file's timeline over two seconds:
// the red square is seen at more than one place, further right each time,
// and ends where the last key frame puts it.
TEST_F(SimulatorEndToEnd, AStudioScenesTimelineMovesItsSpriteOnScreen) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    project.write("res/red.png", duroz2d::test::cellsPng(8, 8, {0xff0000}));
    project.write("res/scene.json", R"({"node": {"children": [
        {"class": "cc.Sprite", "texture": "red.png", "scaleX": 5, "scaleY": 5, "actionTag": 1,
         "position": {"x": 60, "y": 160}}]},
      "action": {"duration": 120, "timelines": [{"actionTag": 1, "frames": [
        {"kind": "PositionFrame", "frameIndex": 0, "position": {"x": 60, "y": 160}},
        {"kind": "PositionFrame", "frameIndex": 120, "position": {"x": 400, "y": 160}}]}]}})");
    writeProject("local scene = cc.Scene:create()\n"
                 "cc.Director:getInstance():runWithScene(scene)\n"
                 "local root = cc.CSLoader:createNode('scene.json')\n"
                 "scene:addChild(root)\n"
                 "local timeline = cc.CSLoader:createTimeline('scene.json')\n"
                 "root:runAction(timeline)\n"
                 "timeline:gotoFrameAndPlay(0, false)\n"
                 "print('studio scene shown')\n",
                 "e2e-studio");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-studio", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);
    // The mean x of the red pixels in each capture, as the square moves.
    std::vector<double> places;
    pollUntil(kDeadline, [&] {
        ScreenImage shown = screen.capture(window);
        double sum = 0;
        size_t count = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                if (nearPixel(shown.at(x, y), 0xff0000)) {
                    sum += x;
                    ++count;
                }
            }
        }
        if (count > 0 && (places.empty() || std::abs(sum / count - places.back()) > 1)) {
            places.push_back(sum / count);
        }
        return !places.empty() && std::abs(places.back() - 400) < 3;
    });
    ASSERT_GE(places.size(), 2u) << readWholeFile(logPath);
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_GT(places[i], places[i - 1]);
    }
    EXPECT_NEAR(places.back(), 400, 3);
    EXPECT_NE(readWholeFile(logPath).find("[LUA-print] studio scene shown\n"), std::string::npos);
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// A second camera looks at a green quad turned about y, beside the 2D
// scene's red square: the quad shows in perspective (its nearer edge the
// taller) where the camera projects it, the middle of the view, and the
// square as without cameras.
const char* const kCameraGame = R"(
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
local square = cc.LayerColor:create({r = 255, g = 0, b = 0, a = 255}, 100, 100)
square:setPosition(20, 110)
scene:addChild(square)
local quad = cc.LayerColor:create({r = 0, g = 255, b = 0, a = 255}, 100, 100)
quad:setIgnoreAnchorPointForPosition(false)
quad:setAnchorPoint({x = 0.5, y = 0.5})
quad:setPosition(360, 160)
quad:setRotation3D({x = 0, y = 50, z = 0})
quad:setCameraMask(2)
scene:addChild(quad)
local camera = cc.Camera:createPerspective(60, 480 / 320, 1, 2000)
camera:setCameraFlag(2)
camera:setDepth(1)
camera:setPosition3D({x = 360, y = 160, z = 300})
camera:lookAt({x = 360, y = 160, z = 0})
scene:addChild(camera)
local middle = camera:projectGL({x = 360, y = 160, z = 0})
print(string.format("end-to-end quad at %d %d", math.floor(middle.x + 0.5), math.floor(middle.y + 0.5)))
)";

TEST_F(SimulatorEndToEnd, ASecondCameraShowsARotatedQuadInPerspectiveBesideThe2DScene) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(kCameraGame, "e2e-camera");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-camera", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);
    ASSERT_TRUE(waitForText(logPath, "end-to-end quad at 240 160\n", kDeadline)) << readWholeFile(logPath);
    // GL pixels from the bottom left of the area, which fills the window's foot.
    ScreenImage shown;
    const auto at = [&](int x, int y) { return shown.at(x, shown.height - 1 - y); };
    const auto greenRun = [&](int x) {
        int count = 0;
        for (int y = 0; y < 320; ++y) {
            count += nearPixel(at(x, y), 0x00ff00) ? 1 : 0;
        }
        return count;
    };
    pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && nearPixel(at(240, 160), 0x00ff00) && nearPixel(at(70, 160), 0xff0000);
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(nearPixel(at(70, 160), 0xff0000)) << std::hex << at(70, 160);
    EXPECT_TRUE(nearPixel(at(240, 160), 0x00ff00)) << std::hex << at(240, 160);
    // The default camera leaves the quad out: flat, it would cover x = 400.
    EXPECT_FALSE(nearPixel(at(400, 160), 0x00ff00)) << std::hex << at(400, 160);
    // Turned and seen from the camera, its near edge stands near x = 206,
    // about 106 pixels high, its far edge near x = 266, about 82.
    const int nearEdge = greenRun(212);
    const int farEdge = greenRun(262);
    EXPECT_GT(nearEdge, 95) << nearEdge;
    EXPECT_LT(farEdge, 92) << farEdge;
    EXPECT_GT(farEdge, 70) << farEdge;
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// The game's touch nodes and text field in the window: the mouse is touch
// 0 through the engine's dispatcher, the keyboard types into the field.
const char* const kTouchNodesGame = R"(
local CALL, RELEASE = 2801, 2802
local receivers = {}
ScriptCallback:registerScriptFunc(CALL, function(id, ...) return receivers[id](...) or 0 end)
ScriptCallback:registerScriptFunc(RELEASE, function(id) end)
local function callback(id, f)
    receivers[id] = f
    return ScriptCallback:create(CALL, RELEASE, id)
end
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
local button = ButtonNode:create({width = 100, height = 50}, 5, 1)
button:setPosition(20, 20)
button:setControlHandler(callback(1, function(b, code) print("end-to-end button event " .. code) end))
button:setScriptCallback(callback(2, function() print("end-to-end click") end))
scene:addChild(button)
local scroll = ScrollNode:create({width = 200, height = 200}, 2, false, true)
scroll:setScrollContentRect({x = 0, y = -200, width = 200, height = 400})
scroll:setPosition(250, 20)
local scrolled = false
scroll:setScriptHandler(callback(3, function(_, kind)
    if kind == "scrollTo" and not scrolled then
        scrolled = true
        print("end-to-end scrolled")
    end
end))
scene:addChild(scroll)
local inner = ButtonNode:create({width = 100, height = 50}, 0, 1)
inner:setPosition(10, 10)
inner:setTouchThrowProperty(true, false)
inner:setControlHandler(callback(4, function(b, code) print("end-to-end inner event " .. code) end))
scroll:getScrollNode():addChild(inner)
local field = VekTextFieldTTF:create("type", {width = 200, height = 30}, 0, "Arial", 20)
field:setPosition(100, 280)
scene:addChild(field)
field:attachWithIME()
local typed = ""
cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
    if field:getString() ~= typed then
        typed = field:getString()
        print("end-to-end typed " .. typed)
        print("end-to-end text changed")
    end
end, 0, false)
print("end-to-end touch nodes ready")
)";

TEST_F(SimulatorEndToEnd, AButtonClicksADragScrollsAndTheFieldTakesTyping) {
    if (!isOnPath("xdotool")) {
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    }
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(kTouchNodesGame, "e2e-touch");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-touch", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);
    ASSERT_TRUE(waitForText(logPath, "[LUA-print] end-to-end touch nodes ready\n", kDeadline))
        << readWholeFile(logPath);
    ScreenImage shown;
    ASSERT_TRUE(pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && shown.width >= 480 && shown.height >= 320;
    }));
    // The view is the bottom 480 x 320 of the window; y counts from its bottom.
    const int left = (shown.width - 480) / 2;
    auto px = [&](int x) { return std::to_string(left + x); };
    auto py = [&](int y) { return std::to_string(shown.height - 1 - y); };
    const std::string id = std::to_string(window);
    auto run = [&](std::vector<std::string> command) {
        ChildProcess tool(command);
        return tool.started() && tool.waitForExit(kDeadline) == 0;
    };
    // Typed first: with no window manager, a click into the GL area leaves
    // the keyboard focus where later keys do not reach it.
    ASSERT_TRUE(run({"xdotool", "windowfocus", "--sync", id, "type", "abc"}));
    EXPECT_TRUE(waitForText(logPath, "[LUA-print] end-to-end typed abc\n", kDeadline)) << readWholeFile(logPath);
    ASSERT_TRUE(run({"xdotool", "mousemove", "--window", id, px(70), py(45), "click", "1"}));
    EXPECT_TRUE(waitForText(logPath, "[LUA-print] end-to-end click\n", kDeadline)) << readWholeFile(logPath);
    ASSERT_TRUE(run({"xdotool", "mousemove", "--window", id, px(300), py(45), "mousedown", "1"}));
    for (int y = 55; y <= 125; y += 10) {
        ASSERT_TRUE(run({"xdotool", "mousemove", "--window", id, px(300), py(y)}));
    }
    ASSERT_TRUE(run({"xdotool", "mouseup", "1"}));
    EXPECT_TRUE(waitForText(logPath, "[LUA-print] end-to-end scrolled\n", kDeadline)) << readWholeFile(logPath);
    const std::string log = readWholeFile(logPath);
    const size_t pressed = log.find("[LUA-print] end-to-end button event 0\n");
    EXPECT_NE(pressed, std::string::npos) << log;
    EXPECT_NE(log.find("[LUA-print] end-to-end button event 3\n", pressed), std::string::npos) << log;
    const size_t innerPressed = log.find("[LUA-print] end-to-end inner event 0\n");
    EXPECT_NE(innerPressed, std::string::npos) << log;
    EXPECT_NE(log.find("[LUA-print] end-to-end inner event 3\n", innerPressed), std::string::npos) << log;
    EXPECT_EQ(log.find("[LUA ERROR]"), std::string::npos) << log;

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// F5 in the window starts the simulator again on the same project, with the
// same command line, and ends the first run.
TEST_F(SimulatorEndToEnd, F5StartsASecondSimulatorOnTheProjectAndEndsTheFirst) {
    if (!isOnPath("xdotool")) {
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it): no way to press F5 in the window";
    }
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    const ChildReaper reaper;
    const std::string startsPath = data.path() + "starts.txt";
    writeProject(countedStartGame(startsPath), "e2e-refresh");
    ChildProcess first({DUROZ_SIMULATOR_PROGRAM, "-workdir", project.path(), "-write-debug-log", logPath,
                        "-console", "disable"},
                       data.path());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitForText(logPath, "[LUA-print] end-to-end start 1\n", kDeadline)) << readWholeFile(logPath);
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-refresh", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    // Keys reach the window that holds the focus; no window manager gives it.
    ChildProcess press({"xdotool", "windowfocus", "--sync", std::to_string(window), "key", "F5"});
    ASSERT_TRUE(press.started());
    ASSERT_EQ(press.waitForExit(kDeadline), 0);
    EXPECT_EQ(first.waitForExit(kDeadline), 0);

    ChildProcess second(waitForOtherSimulatorChild(first.pid(), kDeadline));
    ASSERT_TRUE(second.started()) << "no second simulator started; the log:\n" << readWholeFile(logPath);
    EXPECT_EQ(second.waitForExit(kDeadline), 0) << readWholeFile(logPath);
    const std::string starts = readWholeFile(startsPath);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), '\n'), 2);
    // The second run writes its own debug log where the first wrote its one.
    const std::string log = readWholeFile(logPath);
    EXPECT_NE(log.find("[LUA-print] end-to-end start 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("project dir: " + project.path() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("window title \"Duroz Simulator - e2e-refresh\"\n"), std::string::npos) << log;
}

// Prints every key its keyboard listener hears, pressed and released.
const char* const kKeyGame = R"(
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
local keys = cc.EventListenerKeyboard:create()
keys:registerScriptHandler(function(code) print("end-to-end key down " .. code) end, 38)
keys:registerScriptHandler(function(code) print("end-to-end key up " .. code) end, 39)
cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(keys, 1)
print("end-to-end listening")
)";

TEST_F(SimulatorEndToEnd, ArrowsSpaceAndLettersReachTheScriptsKeyboardListener) {
    if (!isOnPath("xdotool")) {
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it): no way to press keys in the window";
    }
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(kKeyGame, "e2e-keys");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    ASSERT_TRUE(waitForText(logPath, "[LUA-print] end-to-end listening\n", kDeadline)) << readWholeFile(logPath);
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-keys", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    ChildProcess press({"xdotool", "windowfocus", "--sync", std::to_string(window), "key", "Left", "space", "a"});
    ASSERT_TRUE(press.started());
    ASSERT_EQ(press.waitForExit(kDeadline), 0);
    ASSERT_TRUE(waitForText(logPath, "[LUA-print] end-to-end key up 124\n", kDeadline)) << readWholeFile(logPath);
    const std::string log = readWholeFile(logPath);
    size_t at = 0;
    for (const char* line : {"down 26", "up 26", "down 59", "up 59", "down 124", "up 124"}) {
        at = log.find(std::string("[LUA-print] end-to-end key ") + line + "\n", at);
        EXPECT_NE(at, std::string::npos) << line << " not in order in\n" << log;
    }
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// A red layer over the lower-left quarter of a grey 480 x 320 scene, and a
// touch listener that prints where a touch lands in the scene.
const char* const kQuarterGame = R"(
cc.Director:getInstance():setClearColor({r = 0.5, g = 0.5, b = 0.5, a = 1})
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
scene:addChild(cc.LayerColor:create({r = 255, g = 0, b = 0, a = 255}, 240, 160))
local touch = cc.EventListenerTouchOneByOne:create()
touch:registerScriptHandler(function(t)
    local at = t:getLocation()
    print(string.format("end-to-end touch %d %d", math.floor(at.x + 0.5), math.floor(at.y + 0.5)))
    return true
end, 40)
cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(touch, 1)
)";

// At 50 % the whole scene shows in a window half its size, and a click lands
// on what the player sees there.
TEST_F(SimulatorEndToEnd, AtHalfZoomTheWholeSceneShowsAndClicksLandOnIt) {
    if (!isOnPath("xdotool")) {
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it): no way to click in the window";
    }
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    writeProject(kQuarterGame, "e2e-zoom");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-scale", "0.5", "-write-debug-log", logPath,
                            "-console", "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-zoom", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);

    // The 240 x 160 view is the bottom of the window; y counts from its bottom.
    constexpr uint32_t kRed = 0xff0000;
    constexpr uint32_t kGrey = 0x808080;
    ScreenImage shown;
    auto left = [&] { return (shown.width - 240) / 2; };
    auto at = [&](int x, int y) { return shown.at(left() + x, shown.height - 1 - y); };
    const bool drawn = pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && shown.width >= 240 && shown.height >= 160 && nearPixel(at(60, 40), kRed) &&
               nearPixel(at(180, 120), kGrey);
    });
    ASSERT_TRUE(drawn) << std::hex << "at (60, 40) " << (shown.empty() ? 0 : at(60, 40)) << ", at (180, 120) "
                       << (shown.empty() ? 0 : at(180, 120)) << "\n"
                       << readWholeFile(logPath);
    // The red quarter ends half-way across and half-way up the smaller view.
    EXPECT_TRUE(nearPixel(at(115, 75), kRed)) << std::hex << at(115, 75);
    EXPECT_TRUE(nearPixel(at(125, 40), kGrey)) << std::hex << at(125, 40);
    EXPECT_TRUE(nearPixel(at(60, 85), kGrey)) << std::hex << at(60, 85);

    // (180, 120) of the view, from its bottom, shows the scene's (360, 240).
    const int clickX = left() + 180;
    const int clickY = shown.height - 1 - 120;
    ChildProcess click({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(clickX),
                        std::to_string(clickY), "click", "1"});
    ASSERT_TRUE(click.started());
    ASSERT_EQ(click.waitForExit(kDeadline), 0);
    ASSERT_TRUE(waitForText(logPath, "[LUA-print] end-to-end touch ", kDeadline)) << readWholeFile(logPath);
    const std::string log = readWholeFile(logPath);
    const size_t line = log.find("[LUA-print] end-to-end touch ");
    int x = 0;
    int y = 0;
    std::istringstream(log.substr(line + std::string("[LUA-print] end-to-end touch ").size())) >> x >> y;
    EXPECT_NEAR(x, 360, 3) << log;
    EXPECT_NEAR(y, 240, 3) << log;

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// Started from the project's parent folder with the project's name and an
// option after it: the project's config.json is read and its script runs.
TEST_F(SimulatorEndToEnd, ARelativeProjectFolderWithOptionsAfterItRuns) {
    writeProject(selfEndingGame(), "e2e-relative");
    const std::filesystem::path folder = std::filesystem::path(project.path()).parent_path();
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, "../../" + folder.filename().string(), "-write-debug-log", logPath,
                            "-console", "disable"},
                           data.path(), folder.string() + "/src");
    ASSERT_TRUE(simulator.started());
    EXPECT_EQ(simulator.waitForExit(std::chrono::seconds(60)), 0) << readWholeFile(logPath);
    const std::string log = readWholeFile(logPath);
    EXPECT_NE(log.find("window title \"Duroz Simulator - e2e-relative\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[LUA-print] end-to-end ending\n"), std::string::npos) << log;
    EXPECT_NE(log.find("project dir: " + project.path() + "\n"), std::string::npos) << log;
}

TEST_F(SimulatorEndToEnd, AProjectFolderThatIsNotThereExitsWithOne) {
    const std::string missing = project.path() + "missing";
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, missing, "-write-debug-log", logPath}, data.path());
    ASSERT_TRUE(simulator.started());
    EXPECT_EQ(simulator.waitForExit(kDeadline), 1);
}

// A project whose entry is another script: the start goes on without a
// game, and the log names the script that was sought and where.
TEST_F(SimulatorEndToEnd, WithoutEngineLuaTheLogNamesItAndTheSearchPaths) {
    project.write("config.json", R"({"init_cfg":{"name":"e2e-noentry","entry":"src/main.lua"}})");
    project.write("src/main.lua", "print('never')\n");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    ASSERT_TRUE(waitForText(logPath, "can not read \"engine.lua\": not found in the search paths \"", kDeadline))
        << readWholeFile(logPath);
    const std::string log = readWholeFile(logPath);
    EXPECT_NE(log.find("\"" + project.path() + "src/\""), std::string::npos) << log;
    EXPECT_NE(log.find("the configured entry " + project.path() +
                       "src/main.lua does not run: the game starts from \"engine.lua\""),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("can not read \"\""), std::string::npos) << log;
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

// What the program prints to its standard output and error, with its exit
// status, run through the shell with the given environment changes first.
struct Finished {
    int status = -1;
    std::string output;
};

Finished runToEnd(const std::string& environment, const std::string& arguments, const TempDir& scratch) {
    const std::string outputPath = scratch.path() + "output.txt";
    ChildProcess shell({"sh", "-c",
                        environment + " '" DUROZ_SIMULATOR_PROGRAM "' " + arguments + " >'" + outputPath + "' 2>&1"});
    Finished finished;
    if (shell.started()) {
        finished.status = shell.waitForExit(kDeadline);
        finished.output = readWholeFile(outputPath);
    }
    return finished;
}

TEST(SimulatorCommandLine, HelpPrintsTheOptionsAndExitsWithZero) {
    TempDir scratch;
    const Finished help = runToEnd("", "--help", scratch);
    EXPECT_EQ(help.status, 0) << help.output;
    for (const char* option : {"PROJECT_DIR", "-workdir DIR", "-resolution WxH", "-scale S", "-write-debug-log FILE",
                               "-console disable", "F5"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option << " not in\n" << help.output;
    }
}

TEST(SimulatorCommandLine, WithoutADisplayOneLineSaysSoAndItExitsWithOne) {
    TempDir scratch;
    const Finished run = runToEnd("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", scratch.path(), scratch);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, "no display: set DISPLAY or run under xvfb-run\n");
}

// A textured Wavefront cube in the director's perspective beside a terrain,
// lit by a light along -z, with a 2D sprite and label drawn over the 3D
// scene: each where its projection puts it, the cube's front lit and the
// side the eye sees past it, edge on to the light, dark.
TEST_F(SimulatorEndToEnd, AModelAndATerrainDrawInPerspectiveUnderThe2DScene) {
    ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    const auto png = [](unsigned char r, unsigned char g, unsigned char b) {
        const std::vector<unsigned char> bytes = duroz2d::test::encodeSolidRgbaPng(4, 4, r, g, b, 255);
        return std::string(bytes.begin(), bytes.end());
    };
    project.write("res/skin.png", png(255, 0, 0));
    project.write("res/badge.png", png(0, 255, 0));
    project.write("res/ground.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x10\0\x10\0\x18\x20", 18) +
                                        std::string(16 * 16 * 3, '\0'));
    project.write("res/cube.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n");
    project.write("res/cube.obj",
                  "mtllib cube.mtl\nv -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
                  "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
                  "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nvn 0 0 -1\nvn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\n"
                  "usemtl skin\nf 1/1/1 2/2/1 3/3/1 4/4/1\nf 6/1/2 5/2/2 8/3/2 7/4/2\nf 2/1/3 6/2/3 7/3/3 3/4/3\n"
                  "f 5/1/4 1/2/4 4/3/4 8/4/4\nf 4/1/5 3/2/5 7/3/5 8/4/5\nf 5/1/6 6/2/6 2/3/6 1/4/6\n");
    writeProject("local scene = cc.Scene:create()\n"
                 "cc.Director:getInstance():runWithScene(scene)\n"
                 "local cube = cc.Sprite3D:create('cube.obj')\n"
                 "cube:setScale(100)\n"
                 "cube:setPosition3D({x = 120, y = 160, z = 0})\n"
                 "scene:addChild(cube)\n"
                 "scene:addChild(cc.DirectionLight:create({x = 0, y = 0, z = -1}, {r = 255, g = 255, b = 255}))\n"
                 "local ground = cc.Terrain:create({_heightMapSrc = 'ground.tga', _mapScale = 10,"
                 " _chunkSize = {width = 8, height = 8}})\n"
                 "ground:setPosition3D({x = 360, y = 160, z = 0})\n"
                 "ground:setRotation3D({x = 90, y = 0, z = 0})\n"
                 "ground:setLightDir({x = 0, y = 0, z = -1})\n"
                 "scene:addChild(ground)\n"
                 "local badge = cc.Sprite:create('badge.png')\n"
                 "badge:setScale(5)\n"
                 "badge:setPosition(120, 160)\n"
                 "scene:addChild(badge)\n"
                 "local label = cc.Label:createWithSystemFont('3D', 'DejaVu Sans', 20)\n"
                 "if label then label:setPosition(360, 300) scene:addChild(label) end\n"
                 "print('3d scene shown', cube:getMeshCount(), ground:getTerrainSize().width)\n",
                 "e2e-3d");
    ChildProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath, "-console",
                            "disable"},
                           data.path());
    ASSERT_TRUE(simulator.started());
    const unsigned long window = waitForWindow(screen, "Duroz Simulator - e2e-3d", kDeadline);
    ASSERT_NE(window, 0u) << readWholeFile(logPath);
    // GL pixels from the bottom left of the area.
    const struct {
        const char* what;
        int x;
        int y;
        uint32_t rgb;
    } spots[] = {
        {"the cube's lit front", 120, 200, 0xff0000},
        {"the front below its centre", 120, 125, 0xff0000},
        {"the cube's right side, unlit", 168, 160, 0x000000},
        {"the 2D sprite over the cube", 120, 160, 0x00ff00},
        {"the terrain, lit head on", 360, 160, 0xffffff},
        {"the terrain's corner", 295, 95, 0xffffff},
        {"nothing", 20, 20, 0x000000},
        {"nothing past the terrain", 450, 160, 0x000000},
    };
    ScreenImage shown;
    const auto allShown = [&] {
        for (const auto& s : spots) {
            if (!nearPixel(shown.at(s.x, shown.height - 1 - s.y), s.rgb)) {
                return false;
            }
        }
        return true;
    };
    pollUntil(kDeadline, [&] {
        shown = screen.capture(window);
        return !shown.empty() && allShown();
    });
    ASSERT_FALSE(shown.empty());
    for (const auto& s : spots) {
        EXPECT_TRUE(nearPixel(shown.at(s.x, shown.height - 1 - s.y), s.rgb))
            << s.what << " at " << s.x << "," << s.y << std::hex << " shows " << shown.at(s.x, shown.height - 1 - s.y);
    }
    EXPECT_NE(readWholeFile(logPath).find("[LUA-print] 3d scene shown\t1\t16\n"), std::string::npos)
        << readWholeFile(logPath);
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(kDeadline), 0) << readWholeFile(logPath);
}

}  // namespace
