#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FileFixtures.h"

extern char** environ;

namespace {

using duroz2d::test::readWholeFile;
using duroz2d::test::TempDir;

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

// Lets a fifth of a second of frames run, then ends the director from the
// script once its node has left the scene.
std::string selfEndingGame() {
    return gameWithNode("print(\"end-to-end ending\") cc.Director:getInstance():endToLua()") +
           "local wait = cc.Sequence:new()\n"
           "wait:init({cc.DelayTime:create(0.2), cc.RemoveSelf:create()})\n"
           "node:runAction(wait)\n";
}

// Runs until it is stopped, and says so as its node leaves.
std::string endlessGame() { return gameWithNode("print(\"end-to-end node left\")"); }

// The simulator as its user starts it, in a process of its own on the
// suite's X display.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const std::vector<std::string>& args, const std::string& dataHome) {
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> env{"XDG_DATA_HOME=" + dataHome};
        for (char** entry = environ; *entry; ++entry) {
            if (std::string(*entry).rfind("XDG_DATA_HOME=", 0) != 0) {
                env.push_back(*entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        _started = posix_spawn(&_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0;
    }

    ~SimulatorProcess() {
        if (_started && !_ended) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }

    bool started() const { return _started; }
    void signal(int number) { ::kill(_pid, number); }

    // The exit status once the process ended within the time, else -1.
    int waitForExit(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t _pid = 0;
    bool _started = false;
    bool _ended = false;
};

// Waits until the file holds the text, or the time is up.
bool waitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (readWholeFile(path).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class SimulatorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
    }

    void writeProject(const std::string& script) {
        project.write("config.json", R"({"init_cfg":{"name":"e2e","width":480,"height":320,"isLandscape":true,)"
                                     R"("entry":"src/engine.lua"}})");
        project.write("src/engine.lua", script);
    }

    TempDir project;
    TempDir data;
    const std::string logPath = data.path() + "simulator.log";
};

TEST_F(SimulatorEndToEnd, RunsTheProjectInItsWindowUntilTheScriptEndsIt) {
    writeProject(selfEndingGame());

    SimulatorProcess simulator({DUROZ_SIMULATOR_PROGRAM, project.path(), "-write-debug-log", logPath}, data.path());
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
    SimulatorProcess simulator({DUROZ_SIMULATOR_PROGRAM, "-workdir", project.path(), "-write-debug-log", logPath,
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

}  // namespace
