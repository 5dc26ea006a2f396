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

// A game that prints, lets a fifth of a second of frames run, and ends the
// director from the script once its node has left the scene.
const char* const kEntryScript = R"(
print("end-to-end first print")
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
local node = cc.Node:create()
scene:addChild(node)
ScriptHandlerMgr:getInstance():registerScriptHandler(node, function(event)
    if event == "exit" then
        print("end-to-end ending")
        cc.Director:getInstance():endToLua()
    end
end, 0)
local wait = cc.Sequence:new()
wait:init({cc.DelayTime:create(0.2), cc.RemoveSelf:create()})
node:runAction(wait)
)";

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

TEST(SimulatorEndToEnd, RunsTheProjectInItsWindowUntilTheScriptEndsIt) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    TempDir project;
    TempDir data;
    project.write("config.json", R"({"init_cfg":{"name":"e2e","width":480,"height":320,"isLandscape":true,)"
                                 R"("entry":"src/engine.lua"}})");
    project.write("src/engine.lua", kEntryScript);
    const std::string logPath = data.path() + "simulator.log";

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

}  // namespace
