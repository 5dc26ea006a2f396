#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/ConsoleCommand.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/RuntimeEngine.h"
#include "simulator/runtime/RuntimeProtocol.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/NetworkFixtures.h"

// The console commands know no runtime engine: it hands them its runtime
// when it starts with a debugger, and they must reach the runtime of the
// moment through that.

using duroz2d::test::TempDir;

namespace {

class RecordingRuntime : public RuntimeProtocol {
public:
    explicit RecordingRuntime(std::vector<std::string>* calls) : _calls(calls) {}
    void onStartDebuger(const rapidjson::Document&, rapidjson::Document&) override { _calls->push_back("start"); }
    void onRemoveFile(const std::string& fileName) override { _calls->push_back("remove " + fileName); }

private:
    std::vector<std::string>* _calls;
};

class RuntimeLinkTest : public ::testing::Test {
protected:
    RuntimeLinkTest() {
        duroz2d::FileUtils::getInstance()->setWritablePath(writable.path());
        ConfigJsonReader* reader = ConfigJsonReader::getInstance();
        reader->setConsolePort(duroz2d::test::freeLoopbackPort());
        reader->setUploadPort(duroz2d::test::freeLoopbackPort());
    }
    ~RuntimeLinkTest() override {
        ConsoleCommand::destroyInstance();
        RuntimeEngine::destroyInstance();
        FileServer::destroyInstance();
        ConfigJsonReader::destroyInstance();
        duroz2d::FileUtils::destroyInstance();
        duroz2d::Director::destroyInstance();
    }

    // Runs the request as the console would and drops the reply.
    static void dispatch(const std::string& request) {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ConsoleCommand::getInstance()->dispatchRequest(request, pair[0]);
        close(pair[0]);
        close(pair[1]);
    }

    TempDir writable;
};

TEST_F(RuntimeLinkTest, TheCommandsReachTheRuntimeTheEngineHandsDown) {
    std::vector<std::string> calls;
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    engine->registerRuntime(new RecordingRuntime(&calls), RuntimeEngine::kTypeLua);
    ProjectConfig project;
    project.setScriptFile("main.lua");
    engine->applyProjectConfig(project);

    dispatch(R"({"cmd":"start-logic"})");  // not handed down yet: no runtime
    dispatch(R"({"cmd":"remove","files":["a.lua"]})");
    EXPECT_EQ(calls, std::vector<std::string>{});

    engine->startWithDebugger();
    // No runtime is chosen yet: removing asks none, starting chooses one.
    dispatch(R"({"cmd":"remove","files":["a.lua"]})");
    dispatch(R"({"cmd":"start-logic"})");
    dispatch(R"({"cmd":"remove","files":["b.lua"]})");
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "remove b.lua"}));
    EXPECT_EQ(engine->getRuntimeTypeName(), "lua");
    engine->shutdownRuntime();
}

}  // namespace
