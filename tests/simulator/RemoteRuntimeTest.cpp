#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/ConsoleCommand.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/RuntimeEngine.h"
#include "simulator/runtime/RuntimeHelpers.h"
#include "simulator/runtime/RuntimeProtocol.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"

using duroz2d::Director;
using duroz2d::FileUtils;
using duroz2d::test::LogCapture;
using duroz2d::test::TempDir;

namespace {

int freePort() { return duroz2d::test::freeLoopbackPort(); }

class RemoteRuntimeTest : public ::testing::Test {
protected:
    RemoteRuntimeTest() { FileUtils::getInstance()->setWritablePath(writable.path()); }
    ~RemoteRuntimeTest() override {
        ConsoleCommand::destroyInstance();
        RuntimeEngine::destroyInstance();
        FileServer::destroyInstance();
        ConfigJsonReader::destroyInstance();
        FileUtils::destroyInstance();
    }

    void chooseEntry(const std::string& entry) {
        ProjectConfig project;
        project.setScriptFile(entry);
        RuntimeEngine::getInstance()->applyProjectConfig(project);
    }

    TempDir writable;
};

TEST_F(RemoteRuntimeTest, TheEntryFileChoosesTheRuntime) {
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    struct Case {
        const char* entry;
        const char* typeName;
        bool hasRuntime;
    };
    for (const Case& c : std::vector<Case>{
             {"scene.csd", "ccs", true},
             {"main.lua", "lua", false},
             {"ui/main.csb.bak", "ccs", true},
             {"main.txt", "ccs", true},  // no known type: the last choice stays
             {"a.lua.csb", "lua", false},
             {"game.jsc", "js", false},
             {"main.luac", "lua", false},
         }) {
        chooseEntry(c.entry);
        engine->selectRuntimeForEntry();
        EXPECT_EQ(engine->getRuntimeTypeName(), c.typeName) << c.entry;
        EXPECT_EQ(engine->getCurrentRuntime() != nullptr, c.hasRuntime) << c.entry;
        EXPECT_EQ(ConfigJsonReader::getInstance()->getEntryFile(), c.entry);
    }
    // A second runtime for a type is refused, once, and the first one stays.
    LogCapture logs;
    chooseEntry("scene.csd");
    engine->selectRuntimeForEntry();
    RuntimeProtocol* first = engine->getCurrentRuntime();
    RuntimeCCSImpl* second = RuntimeCCSImpl::create();
    engine->registerRuntime(second, RuntimeEngine::kTypeCcs);
    delete second;
    engine->selectRuntimeForEntry();
    EXPECT_EQ(engine->getCurrentRuntime(), first);
    EXPECT_EQ(logs.count("RuntimeEngine already has Runtime type 4."), 1u);
    // Shutting down forgets the runtime it deleted.
    engine->shutdownRuntime();
    EXPECT_EQ(engine->getCurrentRuntime(), nullptr);
}

TEST_F(RemoteRuntimeTest, HelpersEndOnACloseAndReplaceLeftToRight) {
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_TRUE(sendAll(pair[0], "abc", 3));
    close(pair[0]);
    char buffer[8] = {};
    EXPECT_FALSE(recvExactly(pair[1], buffer, 5, 30000, later));  // 3 came, then the close
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_FALSE(sendAll(pair[1], "x", 1));  // the peer is gone: no SIGPIPE
    close(pair[1]);

    // A peer that does not read: sending stops instead of waiting, and a
    // deadline that has passed ends a read that waits.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::string block(1 << 16, 'b');
    bool refused = false;
    for (int i = 0; i < 4096 && !refused; ++i) {
        refused = !sendAll(pair[0], block.data(), static_cast<uint32_t>(block.size()));
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(recvExactly(pair[0], buffer, 1, 30000, std::chrono::steady_clock::now()));
    EXPECT_EQ(errno, ETIMEDOUT);
    close(pair[0]);
    close(pair[1]);

    std::string text = "a\\b\\c";
    EXPECT_EQ(replaceEvery(text, "\\", "/"), "a/b/c");
    text = "aa";
    EXPECT_EQ(replaceEvery(text, "a", "aa"), "aaaa");
    EXPECT_STREQ(runtimeVersionString(), "2.0");
}

TEST_F(RemoteRuntimeTest, TheUsageReportGoesOnlyWhereItIsToldWhenItIsOn) {
    // The client id has no leading zeros.
    std::string user;
    for (int i = 0; user.empty(); ++i) {
        const std::string candidate = "user" + std::to_string(i);
        if (XXH32(candidate.data(), candidate.size(), 0) < 0x10000000u) {
            user = candidate;
        }
    }
    char expected[16];
    snprintf(expected, sizeof(expected), "%x", XXH32(user.data(), user.size(), 0));
    EXPECT_EQ(RuntimeEngine::clientIdOf(user), expected);
    EXPECT_LT(RuntimeEngine::clientIdOf(user).size(), 8u);

    duroz2d::test::LoopbackHttpServer http;
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    engine->sendUsageEvent("lua");  // off, and no endpoint
    engine->setUsageEndpoint(http.url("/collect"));
    engine->sendUsageEvent("lua");  // still off
    engine->setUsageTrackingEnabled(true);
    engine->setUsageEndpoint("");
    engine->sendUsageEvent("lua");  // on, without an endpoint
    engine->setUsageEndpoint(http.url("/collect"));
    engine->sendUsageEvent("lua");
    EXPECT_TRUE(http.waitForRequests(1));
    // The request releases itself once its worker has ended.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
        duroz2d::test::stepFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(http.requestCount(), 1u);
}

// The console over a real connection: a request line in, a framed reply out.
class ConsoleCommandTest : public RemoteRuntimeTest {
protected:
    ConsoleCommandTest() {
        ConfigJsonReader* reader = ConfigJsonReader::getInstance();
        reader->setConsolePort(freePort());
        reader->setUploadPort(freePort());
        reader->setEntryFile("main.lua");
        ConsoleCommand::getInstance()->registerCommands();
        client = duroz2d::test::connectToLoopback(reader->getConsolePort());
        EXPECT_GE(client, 0);
        root = FileServer::getInstance()->getReceiveRoot();
    }
    ~ConsoleCommandTest() override { close(client); }

    void request(const std::string& json) {
        const std::string line = "sendrequest " + json + "\n";
        ASSERT_EQ(send(client, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
    }

    // The next whole frame (0x01, length, ":", the text), or "" after 5 s.
    std::string frame() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            Director::getInstance()->getScheduler()->runFunctionsToBePerformedInDurozThread();
            char buffer[4096];
            const ssize_t n = recv(client, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (n > 0) {
                pending.append(buffer, static_cast<size_t>(n));
            }
            const size_t colon = pending.find(':');
            if (!pending.empty() && colon != std::string::npos) {
                const size_t length = std::stoul(pending.substr(1, colon - 1));
                if (pending.size() >= colon + 1 + length) {
                    std::string whole = pending.substr(0, colon + 1 + length);
                    pending.erase(0, whole.size());
                    return whole;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return "";
    }

    // The reply's JSON text, with its frame checked.
    std::string reply() {
        const std::string whole = frame();
        if (whole.empty() || whole[0] != '\x01') {
            return "(no frame)";
        }
        const size_t colon = whole.find(':');
        const std::string json = whole.substr(colon + 1);
        EXPECT_EQ(whole.substr(1, colon - 1), std::to_string(json.size()));
        return json;
    }

    int client = -1;
    std::string root;
    std::string pending;
};

TEST_F(ConsoleCommandTest, RequestsAreAnsweredInExactFrames) {
    request(R"({"cmd":"getversion","seq":7})");
    const std::string first = frame();
    EXPECT_EQ(first, std::string("\x01") + "62:" + R"({"cmd":"getversion","seq":7,"body":{"version":"2.0"},"code":0})");

    struct Case {
        std::string request;
        std::string reply;  // "" for none: the next case's reply comes first
    };
    for (const Case& c : std::vector<Case>{
             {R"({"seq":1})", ""},
             {R"([1,2])", ""},
             {R"(not json)", ""},
             {R"({"cmd":5})", ""},
             {R"({"cmd":"remove","files":"a"})", ""},
             {R"({"cmd":"workdir","path":3})", ""},
             {R"({"cmd":"GETVERSION"})", R"({"cmd":"GETVERSION"})"},
             {R"({"cmd":"getplatform","seq":"s"})", R"({"cmd":"getplatform","seq":"s","body":{"platform":"WIN32"},"code":0})"},
             {R"({"cmd":"getIP"})", R"({"cmd":"getIP","body":{"IP":"127.0.0.1"},"code":0})"},
             {R"({"cmd":"getEntryfile"})", R"({"cmd":"getEntryfile","body":{"entryfile":"main.lua"},"code":0})"},
             {R"({"cmd":"usewritablepath"})", R"({"cmd":"usewritablepath","code":0})"},
             {R"({"cmd":"remove"})", R"({"cmd":"remove","code":0})"},
             {R"({"cmd":"workdir"})", R"({"cmd":"workdir","code":0})"},
             {R"({"cmd":"workdir","path":"/w/"})", R"({"cmd":"workdir","body":{"path":"/w/"},"code":0})"},
             // a Lua entry has no runtime: only cmd and seq
             {R"({"cmd":"start-logic","seq":[1]})", R"({"cmd":"start-logic","seq":[1]})"},
             {R"({"cmd":"getfileinfo"})", R"({"cmd":"getfileinfo","body":{},"code":0})"},
         }) {
        request(c.request);
        if (!c.reply.empty()) {
            EXPECT_EQ(reply(), c.reply) << c.request;
        }
    }
    EXPECT_EQ(pending, "");
}

TEST_F(ConsoleCommandTest, RemoveDeletesBelowTheReceiveRootOnly) {
    std::filesystem::create_directories(root);
    TempDir outside;
    const std::string victim = outside.write("victim.txt", "keep");
    { FILE* f = fopen((root + "here.txt").c_str(), "w"); fputs("x", f); fclose(f); }
    FileServer::getInstance()->recordFileInfo("here.txt", 5);
    FileServer::getInstance()->recordFileInfo("gone.txt", 6);
    const std::string escape = std::filesystem::relative(victim, root).string();
    request(R"({"cmd":"remove","files":["here.txt","gone.txt",")" + escape + R"("]})");
    EXPECT_EQ(reply(), R"({"cmd":"remove","body":{"gone.txt":1,")" + escape + R"(":2},"code":0})");
    EXPECT_FALSE(std::filesystem::exists(root + "here.txt"));
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_TRUE(FileServer::getInstance()->getFileInfoEntries().empty());
    request(R"({"cmd":"getfileinfo"})");
    EXPECT_EQ(reply(), R"({"cmd":"getfileinfo","body":{},"code":0})");
}

// A tool that floods requests with big replies and never reads them is
// dropped: no reply waits for it on the main thread, and the tool that
// reads is answered as before.
TEST_F(ConsoleCommandTest, AToolThatNeverReadsItsRepliesIsDropped) {
    LogCapture logs;
    for (int i = 0; i < 500; ++i) {
        FileServer::getInstance()->recordFileInfo(std::string(200, 'f') + std::to_string(i), i);
    }
    const int flooder = duroz2d::test::connectToLoopback(ConfigJsonReader::getInstance()->getConsolePort(), 4096);
    ASSERT_GE(flooder, 0);
    std::string flood;
    for (int i = 0; i < 100; ++i) {
        flood += "sendrequest {\"cmd\":\"getfileinfo\"}\n";
    }
    bool dropped = false;
    for (int frame = 0; frame < 20000 && !dropped; ++frame) {
        send(flooder, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        Director::getInstance()->getScheduler()->runFunctionsToBePerformedInDurozThread();
        dropped = logs.contains("does not read its replies; it is dropped");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(dropped);
    close(flooder);
    request(R"({"cmd":"getversion"})");
    EXPECT_EQ(reply(), R"({"cmd":"getversion","body":{"version":"2.0"},"code":0})");
}

}  // namespace
