#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/network/WebSocket.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"
#include "tests/support/TlsFixtures.h"
#include "tests/support/WebSocketFixtures.h"

namespace duroz2d {
namespace network {
namespace {

using test::LoopbackWebSocketServer;

// Every callback as a line ("open", "text hello", "binary 3", "error",
// "close"), and whether each came on the main thread inside a frame.
struct Recorder : public WebSocket::Delegate {
    void onOpen(WebSocket* ws) override { note(ws, "open"); }
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override {
        const std::string bytes(data.bytes, static_cast<size_t>(data.len));
        note(ws, data.isBinary ? "binary " + std::to_string(bytes.size()) : "text " + bytes);
        messages.push_back(bytes);
        if (onMessageDo) {
            onMessageDo(ws);
        }
    }
    void onClose(WebSocket* ws) override { note(ws, "close"); }
    void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override {
        note(ws, "error");
        errors.push_back(error);
    }

    void note(WebSocket* ws, const std::string& event) {
        events.push_back(event);
        states.push_back(ws->getReadyState());
        if (std::this_thread::get_id() != mainThread || !test::insideStepFrame()) {
            offFrame = true;
        }
    }
    bool closed() const { return !events.empty() && events.back() == "close"; }

    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<WebSocket::State> states;
    std::vector<WebSocket::ErrorCode> errors;
    std::function<void(WebSocket*)> onMessageDo;
    bool offFrame = false;
};

// A socket whose deletion is seen.
struct CountedSocket : public WebSocket {
    explicit CountedSocket(int* deaths) : _deaths(deaths) {}
    ~CountedSocket() override { ++*_deaths; }
    int* _deaths;
};

class WebSocketTest : public ::testing::Test {
protected:
    WebSocketTest() : saved(WebSocket::getDefaultLimits()) {}
    ~WebSocketTest() override {
        WebSocket::setDefaultLimits(saved);
        Director::destroyInstance();
    }

    void setLimits(int connectSeconds, int closeSeconds, size_t maxMessage) {
        WebSocket::Limits limits;
        limits.connectTimeoutSeconds = connectSeconds;
        limits.closeTimeoutSeconds = closeSeconds;
        limits.maxMessageSize = maxMessage;
        WebSocket::setDefaultLimits(limits);
    }

    // Steps frames until the recorder saw onClose, then a few more, so a
    // stray event after it would be seen too.
    void runToClose(Recorder& recorder) {
        ASSERT_TRUE(test::stepFramesUntil([&] { return recorder.closed(); }));
        test::stepFrames();
    }

    WebSocket::Limits saved;
    LoopbackWebSocketServer server;
    test::LogCapture logs;
};

TEST_F(WebSocketTest, TextAndBinaryEchoThenCloseWith1000) {
    Recorder recorder;
    WebSocket ws;
    ASSERT_TRUE(ws.init(recorder, server.url("/echo")));
    EXPECT_EQ(ws.getReadyState(), WebSocket::State::CONNECTING);
    ASSERT_TRUE(test::stepFramesUntil([&] { return !recorder.events.empty(); }));
    ASSERT_EQ(recorder.events, std::vector<std::string>{"open"});
    EXPECT_EQ(ws.getReadyState(), WebSocket::State::OPEN);

    const unsigned char bytes[] = {0, 255, 7};
    ws.send("hello");
    ws.send(bytes, sizeof(bytes));
    ws.send(std::string(70000, 'x'));
    ASSERT_TRUE(test::stepFramesUntil([&] { return recorder.messages.size() == 3; }));
    EXPECT_EQ(recorder.messages[1], std::string("\0\xff\x07", 3));
    EXPECT_EQ(recorder.messages[2].size(), 70000u);

    ws.close();
    EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSING);
    runToClose(recorder);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"open", "text hello", "binary 3", "text " + std::string(70000, 'x'), "close"}));
    EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSED);
    EXPECT_FALSE(recorder.offFrame);
    ASSERT_TRUE(server.waitForCloseCodes(1));
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1000});
}

TEST_F(WebSocketTest, FragmentsArriveJoinedAndPingsAreAnswered) {
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c : {Case{"/fragments", "text fragmented text"}, Case{"/ping", "text pong ok"}}) {
        SCOPED_TRACE(c.path);
        Recorder recorder;
        WebSocket ws;
        ws.init(recorder, server.url(c.path));
        ASSERT_TRUE(test::stepFramesUntil([&] { return recorder.events.size() >= 2; }));
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", c.message}));
        ws.close();
        runToClose(recorder);
    }
}

TEST_F(WebSocketTest, AServersCloseIsAnsweredWithItsCode) {
    Recorder recorder;
    WebSocket ws;
    ws.init(recorder, server.url("/close/4000"));
    runToClose(recorder);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "close"}));
    ASSERT_TRUE(server.waitForCloseCodes(1));
    EXPECT_EQ(server.closeCodes(), std::vector<int>{4000});
}

TEST_F(WebSocketTest, EveryFailureReportsAnErrorThenOneClose) {
    setLimits(1, 1, 1024);
    struct Case {
        std::string url;
        bool opens;
        const char* what;
        int closeCode;  // what the socket sent the server, 0 for nothing
    };
    const std::vector<Case> cases = {
        {server.url("/status/403"), false, "a refused handshake", 0},
        {server.url("/bad-accept"), false, "a wrong accept value", 0},
        {server.url("/silent"), false, "a server that never answers", 0},
        {"ws://127.0.0.1:1/", false, "a refused connection", 0},
        {"http://127.0.0.1:1/", false, "a scheme other than ws", 0},
        {"ws:///nohost", false, "a URL without a host", 0},
        {server.url("/opcode"), true, "a reserved opcode", 0},
        {server.url("/continuation"), true, "a continuation of nothing", 0},
        {server.url("/declare/1073741824"), true, "a frame declared over the bound", 1009},
        {server.url("/pieces/600/3"), true, "fragments that add up over the bound", 1009},
        {server.url("/drop"), true, "a lost peer", 0},
    };
    size_t closes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        WebSocket ws;
        ws.init(recorder, c.url);
        runToClose(recorder);
        std::vector<std::string> expected = {"error", "close"};
        if (c.opens) {
            expected.insert(expected.begin(), "open");
        }
        EXPECT_EQ(recorder.events, expected);
        EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSED);
        if (c.closeCode) {
            ASSERT_TRUE(server.waitForCloseCodes(++closes));
            EXPECT_EQ(server.closeCodes().back(), c.closeCode);
        }
    }
}

// A message over the default 16 MiB bound while its bytes keep arriving:
// the socket refuses it with 1009, drops what still comes, and a new
// socket works as before.
TEST_F(WebSocketTest, AMessageOverTheBoundClosesWith1009WhileItKeepsArriving) {
    setLimits(5, 1, WebSocket::Limits().maxMessageSize);
    struct Case {
        const char* path;
        const char* what;
    };
    const Case cases[] = {
        {"/declare/1099511627776/8388608", "a head claiming 2^40 bytes, then 8 MiB of them"},
        {"/pieces/20971520/1", "one frame of 20 MiB"},
        {"/pieces/65536/320", "20 MiB in fragments of 64 KiB"},
    };
    size_t closes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        Recorder recorder;
        WebSocket ws;
        ws.init(recorder, server.url(c.path));
        runToClose(recorder);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "error", "close"}));
        EXPECT_EQ(logs.count("is larger than 16777216 bytes; the connection closes with 1009"), 1u);
        ASSERT_TRUE(server.waitForCloseCodes(++closes));
        EXPECT_EQ(server.closeCodes().back(), 1009);

        Recorder next;
        WebSocket again;
        again.init(next, server.url("/echo"));
        ASSERT_TRUE(test::stepFramesUntil([&] { return !next.events.empty(); }));
        again.send("still here");
        ASSERT_TRUE(test::stepFramesUntil([&] { return next.messages.size() == 1; }));
        EXPECT_EQ(next.messages[0], "still here");
        again.close();
        runToClose(next);
        ASSERT_TRUE(server.waitForCloseCodes(++closes));
    }
}

TEST_F(WebSocketTest, WssRefusesAPeerTheSystemDoesNotTrust) {
    test::LoopbackTlsProxy proxy(test::portOf(server.url("")));
    Recorder recorder;
    WebSocket ws;
    ASSERT_TRUE(ws.init(recorder, "wss://127.0.0.1:" + std::to_string(proxy.port()) + "/echo"));
    runToClose(recorder);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"error", "close"}));
    EXPECT_EQ(proxy.handshakesCompleted(), 0u);
}

TEST_F(WebSocketTest, AServerThatNeverClosesIsDroppedAfterTheClosingBound) {
    setLimits(5, 1, 1024);
    Recorder recorder;
    WebSocket ws;
    ws.init(recorder, server.url("/mute-close"));
    ASSERT_TRUE(test::stepFramesUntil([&] { return !recorder.events.empty(); }));
    ws.close();
    const long long ms = test::millisecondsToRun([&] { runToClose(recorder); });
    EXPECT_LT(ms, 4000);
    EXPECT_EQ(recorder.events.back(), "close");
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1000});
}

TEST_F(WebSocketTest, ClosingWhileConnectingEndsWithOnlyOnClose) {
    for (const char* path : {"/silent", "/echo"}) {
        SCOPED_TRACE(path);
        Recorder recorder;
        WebSocket ws;
        ws.init(recorder, server.url(path));
        ws.close();
        EXPECT_EQ(ws.getReadyState(), WebSocket::State::CLOSING);
        const long long ms = test::millisecondsToRun([&] { runToClose(recorder); });
        EXPECT_LT(ms, 3000);
        EXPECT_EQ(recorder.events, std::vector<std::string>{"close"});
    }
}

TEST_F(WebSocketTest, SendingBeforeOpenIsDroppedWithALogLine) {
    Recorder recorder;
    WebSocket ws;
    ws.init(recorder, server.url("/echo"));
    ws.send("too early");
    EXPECT_TRUE(logs.contains("not open"));
    ASSERT_TRUE(test::stepFramesUntil([&] { return !recorder.events.empty(); }));
    ws.send("in time");
    ASSERT_TRUE(test::stepFramesUntil([&] { return recorder.messages.size() == 1; }));
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"in time"});
}

TEST_F(WebSocketTest, ADeletedSocketGetsNoCallback) {
    Recorder recorder;
    int deaths = 0;
    auto* ws = new CountedSocket(&deaths);
    ws->init(recorder, server.url("/echo"));
    delete ws;
    EXPECT_EQ(deaths, 1);
    // The connection still ends on the server's side.
    for (int i = 0; i < 20; ++i) {
        test::stepFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(recorder.events.empty());

    // Deleted while open, it says it goes away.
    ws = new CountedSocket(&deaths);
    ws->init(recorder, server.url("/echo"));
    ASSERT_TRUE(test::stepFramesUntil([&] { return !recorder.events.empty(); }));
    delete ws;
    ASSERT_TRUE(server.waitForCloseCodes(1));
    EXPECT_EQ(server.closeCodes(), std::vector<int>{1001});
    test::stepFrames();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"open"});
}

TEST_F(WebSocketTest, ASocketDestroyedInItsOwnCallbackGoesOnceTheCallbackReturned) {
    Recorder recorder;
    int deaths = 0;
    auto* ws = new CountedSocket(&deaths);
    int deathsDuringCallback = -1;
    recorder.onMessageDo = [&](WebSocket* socket) {
        WebSocket::destroy(socket);
        deathsDuringCallback = deaths;
    };
    ws->init(recorder, server.url("/echo"));
    ASSERT_TRUE(test::stepFramesUntil([&] { return !recorder.events.empty(); }));
    ws->send("bye");
    ws->send("unheard");
    ASSERT_TRUE(test::stepFramesUntil([&] { return deaths == 1; }));
    EXPECT_EQ(deathsDuringCallback, 0);
    for (int i = 0; i < 10; ++i) {
        test::stepFrames();
    }
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open", "text bye"}));
}

}  // namespace
}  // namespace network
}  // namespace duroz2d
