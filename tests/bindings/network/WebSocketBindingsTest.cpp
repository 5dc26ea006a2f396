#include <gtest/gtest.h>

#include <string>

#include "bindings/network/LuaWebSocket.h"
#include "script/ScriptHandlerMgr.h"
#include "tests/bindings/network/NetworkBindingsFixture.h"
#include "tests/support/WebSocketFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

class WebSocketBindingsTest : public NetworkBindingsFixture {
protected:
    // A socket on the server's path as the global `ws`, its four handlers
    // appending to the global list `seen` ("open", "message", "close",
    // "error"), and each message to `messages`.
    void open(const std::string& path) {
        ASSERT_EQ(run("seen = {} messages = {} framed = true\n"
                      "ws = cc.WebSocket:create('" + server.url(path) + "')\n"
                      "local function note(what) return function(arg)\n"
                      "  seen[#seen + 1] = what; framed = framed and insideFrame()\n"
                      "  if what == 'message' then messages[#messages + 1] = arg\n"
                      "  else assert(arg == '', 'handlers get an empty string') end end end\n"
                      "ws:registerScriptHandler(note('open'), 0)\n"
                      "ws:registerScriptHandler(note('message'), 1)\n"
                      "ws:registerScriptHandler(note('close'), 2)\n"
                      "ws:registerScriptHandler(note('error'), 3)"),
                  "");
    }

    LuaWebSocket* socket() { return global<LuaWebSocket>("ws"); }

    LoopbackWebSocketServer server;
};

TEST_F(WebSocketBindingsTest, TextAndBinaryGoBothWaysAndEveryHandlerRunsInAFrame) {
    open("/echo");
    EXPECT_EQ(eval("ws:getReadyState()"), "0");
    ASSERT_TRUE(stepUntil("#seen == 1"));
    EXPECT_EQ(eval("ws:getReadyState()"), "1");
    run("ws:sendString('hello')\nws:sendString('a\\0b')\nws:sendString(string.char(0, 255))");
    ASSERT_TRUE(stepUntil("#messages == 3"));
    expectValues({
        {"messages[1]", "hello"},
        {"type(messages[2])", "table"},
        {"table.concat(messages[2], ',')", "97,0,98"},
        {"table.concat(messages[3], ',')", "0,255"},
    });
    run("ws:close()");
    EXPECT_EQ(eval("ws:getReadyState()"), "2");
    ASSERT_TRUE(stepUntil("seen[#seen] == 'close'"));
    expectValues({
        {"table.concat(seen, ' ')", "open message message message close"},
        {"ws:getReadyState()", "3"},
        {"framed", "true"},
    });
    ASSERT_TRUE(server.waitForCloseCodes(1));
    EXPECT_EQ(server.closeCodes().front(), 1000);
}

TEST_F(WebSocketBindingsTest, AFailedConnectionReportsErrorThenClose) {
    open("/status/403");
    ASSERT_TRUE(stepUntil("seen[#seen] == 'close'"));
    EXPECT_EQ(eval("table.concat(seen, ' ')"), "error close");
    run("seen = {}\nws = cc.WebSocket:createByAProtocol('ftp://127.0.0.1/', 'chat')\n"
        "ws:registerScriptHandler(function() seen[#seen + 1] = 'error' end, 3)\n"
        "ws:registerScriptHandler(function() seen[#seen + 1] = 'close' end, 2)");
    ASSERT_TRUE(stepUntil("seen[#seen] == 'close'"));
    EXPECT_EQ(eval("table.concat(seen, ' ')"), "error close");
}

TEST_F(WebSocketBindingsTest, AProtocolIsAskedFor) {
    run("ws = cc.WebSocket:createByAProtocol('" + server.url("/echo") + "', 'chat')\n"
        "opened = false ws:registerScriptHandler(function() opened = true end, 0)");
    ASSERT_TRUE(stepUntil("opened"));
    EXPECT_EQ(server.requestedProtocols(), std::vector<std::string>{"chat"});
}

TEST_F(WebSocketBindingsTest, HandlerNumbersAreTruncatedAndOffsetBySixteen) {
    run("ws = cc.WebSocket:create('ws://127.0.0.1:1/')\nf = function() end");
    struct Case {
        const char* number;
        int type;
    };
    for (const Case& c : {Case{"0", 16}, Case{"1", 17}, Case{"1.9", 17}, Case{"3", 19}, Case{"7", 23}}) {
        run(std::string("ws:registerScriptHandler(f, ") + c.number + ")");
        EXPECT_NE(ScriptHandlerMgr::getInstance()->findHandler(socket(), static_cast<HandlerType>(c.type)), 0)
            << c.number;
    }
    run("ws:unregisterScriptHandler(1)");
    EXPECT_EQ(ScriptHandlerMgr::getInstance()->findHandler(socket(), HandlerType::WEB_SOCKET_RECEIVED), 0);
}

TEST_F(WebSocketBindingsTest, MisuseRaisesTheFunctionsMessages) {
    run("ws = cc.WebSocket:create('ws://127.0.0.1:1/')");
    expectValues({
        {"cc.WebSocket.getReadyState(nil)", "-1"},
        {"select('#', cc.WebSocket.close(nil))", "0"},
        {"select('#', cc.WebSocket.sendString(nil, 'x'))", "0"},
    });
    expectRaised({
        {"cc.WebSocket:create('ws://h/', 2)", "error in function 'create'.\n"
                                              "     argument #3 is 'number'; '[no object]' expected.\n"},
        {"cc.WebSocket:create(nil)", "error in function 'create'.\n"
                                     "     argument #2 is 'nil'; 'string' expected.\n"},
        {"cc.WebSocket:createByAProtocol('ws://h/', nil)", "error in function 'createByAProtocol'.\n"
                                                           "     argument #3 is 'nil'; 'string' expected.\n"},
        {"cc.WebSocket.create({}, 'ws://h/')", "error in function 'create'.\n"
                                               "     argument #1 is 'table'; 'cc.WebSocket' expected.\n"},
        {"ws:sendString({})", "error in function 'sendString'.\n"
                              "     argument #2 is 'table'; 'string' expected.\n"},
        {"ws:registerScriptHandler(1, 0)", "error in function 'registerScriptHandler'.\n"
                                           "     argument #2 is 'number'; '[not function]' expected.\n"},
        {"ws:getReadyState(1)", "error in function 'getReadyState'.\n"
                                "     argument #2 is 'number'; '[no object]' expected.\n"},
    });
}

TEST_F(WebSocketBindingsTest, ACollectedSocketLeavesNoHandlerAndHearsNothing) {
    open("/echo");
    ASSERT_TRUE(stepUntil("#seen == 1"));
    LuaWebSocket* native = socket();
    run("ws = nil\ncollectgarbage('collect')");
    EXPECT_TRUE(ScriptHandlerMgr::getInstance()->handlersOf(native).empty());
    for (int i = 0; i < 20; ++i) {
        stepFrames();
    }
    EXPECT_EQ(eval("table.concat(seen, ' ')"), "open");
}

TEST_F(WebSocketBindingsTest, ASocketCollectedInsideItsOwnHandlerGoesAfterIt) {
    ASSERT_EQ(run("got = nil after = nil\n"
                  "ws = cc.WebSocket:create('" + server.url("/echo") + "')\n"
                  "ws:registerScriptHandler(function() ws:sendString('one') ws:sendString('two') end, 0)\n"
                  "ws:registerScriptHandler(function(m)\n"
                  "  got = (got or '') .. m\n"
                  "  ws = nil collectgarbage('collect') collectgarbage('collect')\n"
                  "  after = 'still running'\n"
                  "end, 1)"),
              "");
    ASSERT_TRUE(stepUntil("after ~= nil"));
    for (int i = 0; i < 20; ++i) {
        stepFrames();
    }
    EXPECT_EQ(eval("got"), "one");
    EXPECT_EQ(eval("after"), "still running");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
