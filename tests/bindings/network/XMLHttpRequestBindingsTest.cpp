#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/network/LuaMinXmlHttpRequest.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "script/ScriptHandlerMgr.h"
#include "tests/bindings/network/NetworkBindingsFixture.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using Type = network::HttpRequest::Type;

class XMLHttpRequestBindingsTest : public NetworkBindingsFixture {
protected:
    void SetUp() override {
        NetworkBindingsFixture::SetUp();
        ASSERT_EQ(run("calls = 0\n"
                      "x = cc.XMLHttpRequest:new()\n"
                      "x:registerScriptHandler(function(...) calls = calls + 1; args = {...}; framed = insideFrame() end)"),
                  "");
    }

    LuaMinXmlHttpRequest* request() { return global<LuaMinXmlHttpRequest>("x"); }

    // open(method, path of the server) and send(body) on x, then steps
    // frames until its handler was called once more.
    void fetch(const std::string& method, const std::string& target, const std::string& body = "nil") {
        const int before = std::stoi(eval("calls"));
        ASSERT_EQ(run("x:open('" + method + "', '" + server.resolve(target) + "')\nx:send(" + body + ")"), "");
        ASSERT_TRUE(stepUntil("calls == " + std::to_string(before + 1))) << target;
    }

    LoopbackHttpServer server;
};

TEST_F(XMLHttpRequestBindingsTest, StartsEmptyAndKeepsItsSettings) {
    expectValues({
        {"x.readyState", "0"},
        {"x.status", "0"},
        {"x.statusText", ""},
        {"x.responseType", "0"},
        {"x.timeout", "0"},
        {"x.withCredentials", "true"},
        {"x.responseText", ""},
        {"(function() x.timeout = 2.9; return x.timeout end)()", "2"},
        {"(function() x.responseType = -1.5; return x.responseType end)()", "-1"},
        {"(function() x.withCredentials = nil; return x.withCredentials end)()", "false"},
        {"(function() x.responseType = 2; x:open('GET', 'http://h/data.json'); return x.responseType end)()", "4"},
        {"(function() x.responseType = 1; return x.responseType end)()", "1"},
        {"(function() x:open('GET', '.json'); return x.readyState end)()", "1"},
    });
    EXPECT_TRUE(request()->isAsync());
    run("x:open('GET', 'http://h/', false)");
    EXPECT_FALSE(request()->isAsync());
}

TEST_F(XMLHttpRequestBindingsTest, TheMethodPicksTheRequestTypeByItsExactLetters) {
    const std::vector<std::pair<std::string, Type>> cases = {
        {"GET", Type::GET},       {"get", Type::GET},   {"Get", Type::UNKNOWN},   {"POST", Type::POST},
        {"post", Type::POST},     {"PUT", Type::PUT},   {"put", Type::PUT},       {"DELETE", Type::DELETE},
        {"delete", Type::DELETE}, {"Delete", Type::UNKNOWN}, {"PATCH", Type::UNKNOWN},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("x:open('" + c.first + "', 'http://h/')"), "");
        EXPECT_EQ(request()->getHttpRequest()->getRequestType(), c.second) << c.first;
        EXPECT_EQ(request()->getMethod(), c.first);
    }
}

TEST_F(XMLHttpRequestBindingsTest, ABodyGoesOutOnlyWithPostOrPut) {
    struct Case {
        const char* method;
        bool sent;
    };
    for (const Case& c : {Case{"POST", true}, Case{"post", true}, Case{"PUT", true}, Case{"put", true},
                          Case{"Post", false}, Case{"GET", false}}) {
        SCOPED_TRACE(c.method);
        // A request object of its own: a body, once given, stays on the request.
        run("x = cc.XMLHttpRequest:new()\nx:registerScriptHandler(function() calls = calls + 1 end)");
        fetch(c.method, "/echo", "'the body'");
        const std::string echo = eval("x.responseText");
        if (std::string(c.method) == "Post") {
            // The engine refuses a request without a type: a failure.
            EXPECT_EQ(eval("x.status"), "0");
            continue;
        }
        EXPECT_EQ(echo.find("the body") != std::string::npos, c.sent) << echo;
    }
}

TEST_F(XMLHttpRequestBindingsTest, RepeatedRequestHeadersAreJoinedWithACommaAndKept) {
    run("x:setRequestHeader('X-One', 'a')\nx:setRequestHeader('X-One', 'b')\nx:setRequestHeader('X-Two', 'c')");
    fetch("GET", "/echo");
    const std::string echo = eval("x.responseText");
    EXPECT_NE(echo.find("\r\nX-One: a,b\r\n"), std::string::npos) << echo;
    EXPECT_NE(echo.find("\r\nX-Two: c\r\n"), std::string::npos) << echo;
    // They stay for the next send.
    fetch("GET", "/echo");
    EXPECT_NE(eval("x.responseText").find("X-One: a,b"), std::string::npos);
}

TEST_F(XMLHttpRequestBindingsTest, A200SetsStatusReadyStateBodyAndHeaders) {
    fetch("GET", "/bytes/600");
    expectValues({
        {"x.status", "200"},
        {"x.readyState", "4"},
        {"x.statusText == '200 OK\\r'", "true"},
        {"#x.responseText", "600"},
        {"x.response == x.responseText", "true"},
        {"x:getResponseHeader('Content-Length') == ' 600\\r'", "true"},
        {"select('#', x:getResponseHeader('content-length'))", "0"},
        {"#args", "1"},
        {"args[1]", ""},
        {"framed", "true"},
    });
    EXPECT_EQ(std::string(request()->getBody().data(), request()->getBodyLength()), patternBytes(600));
    // Zero bytes and every byte value reach the script whole.
    run("x.responseType = 1");
    expectValues({{"#x.response", "600"}, {"x.response[1]", "0"}, {"x.response[38]", "3"}});
    EXPECT_EQ(eval("x.response[38]"), std::to_string(static_cast<unsigned char>(patternBytes(600)[37])));
}

TEST_F(XMLHttpRequestBindingsTest, A404AfterA200KeepsTheOldBodyAndStillCallsTheHandler) {
    fetch("GET", "/bytes/5");
    fetch("GET", "/status/404");
    expectValues({
        {"x.status", "0"},
        {"x.readyState", "1"},
        {"#x.responseText", "5"},
        {"x.statusText", "404 Not Found\r"},
        {"calls", "2"},
    });
    for (const char* type : {"1", "4"}) {
        run(std::string("x.responseType = ") + type);
        EXPECT_EQ(eval("x.response"), "nil") << type;
    }
    run("x.responseType = 0");
    EXPECT_EQ(eval("#x.response"), "5");
}

TEST_F(XMLHttpRequestBindingsTest, AFailureWithCodeZeroIsReportedToTheHandler) {
    fetch("GET", "/bytes/5");
    fetch("GET", kRefusedTarget);
    EXPECT_TRUE(request()->getErrorFlag());
    expectValues({{"x.status", "0"}, {"x.statusText", ""}, {"calls", "2"}, {"#x.responseText", "5"}});
    run("x.responseType = 4");
    EXPECT_EQ(eval("x.response"), "nil");
    EXPECT_TRUE(logs.contains("Response failed, error buffer: "));
    EXPECT_TRUE(logs.contains("come in handler, handler is "));
    // The next send clears the flag.
    run("x:send()");
    EXPECT_FALSE(request()->getErrorFlag());
    ASSERT_TRUE(stepUntil("calls == 3"));
}

// A body that never ends stops at the client's bound: a failure with the
// status line's code, told in one line; the object goes on.
TEST_F(XMLHttpRequestBindingsTest, ABodyPastTheClientsBoundFailsWithALine) {
    network::HttpClient::getInstance()->setMaxBodySize(65536);
    fetch("GET", "/endless/1073741824");
    EXPECT_FALSE(request()->getErrorFlag());
    expectValues({{"x.status", "0"}, {"x.readyState", "1"}, {"#x.responseText", "0"}, {"calls", "1"}});
    EXPECT_EQ(logs.count("Response failed, error buffer: the response body is larger than 65536 bytes"), 1u);
    fetch("GET", "/bytes/5");
    expectValues({{"x.status", "200"}, {"x.readyState", "4"}, {"#x.responseText", "5"}});
}

TEST_F(XMLHttpRequestBindingsTest, RepeatedResponseHeadersKeepTheLastValue) {
    fetch("GET", "/twice");
    const std::string all = eval("x:getAllResponseHeaders()");
    EXPECT_NE(all.find("X-Twice:  second\r\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("first"), std::string::npos) << all;
    EXPECT_EQ(all.find("Connection:  close\r\n"), all.find("Connection")) << all;
}

TEST_F(XMLHttpRequestBindingsTest, ARedirectContributesBothHeaderBlocks) {
    fetch("GET", "/redirect/" + server.url("/bytes/4"));
    expectValues({
        {"x.status", "200"},
        {"x.statusText", "200 OK\r"},
        {"x:getResponseHeader('Location') ~= nil", "true"},
        {"x:getResponseHeader('Content-Length') == ' 4\\r'", "true"},
    });
}

TEST_F(XMLHttpRequestBindingsTest, AbortDropsTheAnswerAndGivesTheReferenceBack) {
    ASSERT_EQ(run("x:open('GET', '" + server.url("/bytes/10") + "')\nx:send()\nx:abort(1)"), "");
    EXPECT_EQ(eval("x.readyState"), "1");
    EXPECT_EQ(request()->getReferenceCount(), 2u);
    run("x:abort()");
    EXPECT_EQ(eval("x.readyState"), "0");
    ASSERT_TRUE(stepFramesUntil([&] { return request()->getReferenceCount() == 1; }));
    EXPECT_EQ(eval("calls"), "0");
    EXPECT_EQ(eval("x.responseText"), "");
    // A new open clears the abort: the next answer counts again.
    fetch("GET", "/bytes/10");
    EXPECT_EQ(eval("x.readyState"), "4");
}

TEST_F(XMLHttpRequestBindingsTest, MisuseRaisesTheFunctionsMessages) {
    expectRaised({
        {"cc.XMLHttpRequest:new(1)", "XMLHttpRequest has wrong number of arguments: 1, was expecting 0 \n"},
        {"x:open('GET')", "'open' function of XMLHttpRequest wrong number of arguments: 1, was expecting 2\n"},
        {"x:setRequestHeader('a')",
         "'setRequestHeader' function of XMLHttpRequest wrong number of arguments: 1, was expecting 2\n"},
        {"x:getResponseHeader()",
         "'getResponseHeader' function of XMLHttpRequest wrong number of arguments: 0, was expecting 1\n"},
        {"x:registerScriptHandler()",
         "'registerScriptHandler' function of XMLHttpRequest wrong number of arguments: 0, was expecting 1\n"},
        {"x:open(nil, 'u')", "error in function 'lua_duroz2dx_XMLHttpRequest_open'.\n"
                             "     argument #2 is 'nil'; 'string' expected.\n"},
        {"x:open('GET', nil)", "error in function 'lua_duroz2dx_XMLHttpRequest_open'.\n"
                               "     argument #3 is 'nil'; 'string' expected.\n"},
        {"x:open('GET', 'u', 1)", "error in function 'lua_duroz2dx_XMLHttpRequest_open'.\n"
                                  "     argument #4 is 'number'; 'boolean' expected.\n"},
        {"x:setRequestHeader(nil, 'v')", "error in function 'lua_duroz2dx_XMLHttpRequest_setRequestHeader'.\n"
                                         "     argument #2 is 'nil'; 'string' expected.\n"},
        {"x:setRequestHeader('f', nil)", "error in function 'lua_duroz2dx_XMLHttpRequest_setRequestHeader'.\n"
                                         "     argument #3 is 'nil'; 'string' expected.\n"},
        {"x:getResponseHeader(nil)", "error in function 'lua_duroz2dx_XMLHttpRequest_getResponseHeader'.\n"
                                     "     argument #2 is 'nil'; 'string' expected.\n"},
        {"x:registerScriptHandler(1)", "error in function 'lua_duroz2dx_XMLHttpRequest_registerScriptHandler'.\n"
                                       "     argument #2 is 'number'; '[not function]' expected.\n"},
        {"x.open(nil, 'GET', 'u')", "invalid 'self' in function 'lua_duroz2dx_XMLHttpRequest_open'\n"},
        {"x.open({}, 'GET', 'u')", "error in function 'lua_duroz2dx_XMLHttpRequest_open'.\n"
                                   "     argument #1 is 'table'; 'cc.XMLHttpRequest' expected.\n"},
    });
}

TEST_F(XMLHttpRequestBindingsTest, HeadersThatWouldBreakTheRequestAreRefused) {
    const std::string badField = "'setRequestHeader' function of XMLHttpRequest: the field is not an HTTP token";
    const std::string badValue = "'setRequestHeader' function of XMLHttpRequest: the value of 'X-A' holds CR, LF or NUL";
    expectRaised({
        {"x:setRequestHeader('X-A', 'v\\r\\nX-Injected: yes')", badValue},
        {"x:setRequestHeader('X-A', 'v\\nX-Injected: yes')", badValue},
        {"x:setRequestHeader('X-A', 'v\\0w')", badValue},
        {"x:setRequestHeader('X-A\\r\\nX-Injected', 'yes')", badField},
        {"x:setRequestHeader('X A', 'v')", badField},
        {"x:setRequestHeader('X:A', 'v')", badField},
        {"x:setRequestHeader('', 'v')", badField},
    });
    EXPECT_TRUE(request()->getRequestHeaders().empty());
    fetch("GET", "/echo");
    EXPECT_EQ(eval("x.responseText").find("X-Injected"), std::string::npos);
}

TEST_F(XMLHttpRequestBindingsTest, ACollectedRequestLeavesNoHandlerBehind) {
    LuaMinXmlHttpRequest* native = request();
    ASSERT_FALSE(ScriptHandlerMgr::getInstance()->handlersOf(native).empty());
    run("x = nil\ncollectgarbage('collect')");
    EXPECT_TRUE(ScriptHandlerMgr::getInstance()->handlersOf(native).empty());
}

// One header line at a time, as the completion splits the header text.
TEST(XMLHttpRequestHeaderLine, StatusLinesAndFieldsAreReadWithinTheLine) {
    struct Case {
        std::string line;
        std::string statusText;
        std::string key;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r", "200 OK\r", "", ""},
        {"HTTP/1.1 404 Not Found", "404 Not Found", "", ""},
        {"  HTTP/1.0   301  Moved", "301  Moved", "", ""},
        {"HTTP/1.1 200\r", "200\r", "", ""},
        {"HTTP/1.1 200", "200", "", ""},
        {"HTTP/1.1", "", "", ""},
        {"no status here", "(kept)", "", ""},
        {"Content-Type: text/plain\r", "(kept)", "Content-Type", " text/plain\r"},
        {"X-Empty:", "(kept)", "X-Empty", ""},
        {"Time: 12:30", "(kept)", "Time", " 12:30"},
        {"HTTP/1.1 200 OK: fine", "(kept)", "HTTP/1.1 200 OK", " fine"},
    };
    for (const Case& c : cases) {
        LuaMinXmlHttpRequest* request = new LuaMinXmlHttpRequest();
        request->parseResponseHeaderLine("HTTP/1.1 100 (kept)");
        request->parseResponseHeaderLine(c.line);
        EXPECT_EQ(request->getStatusText(), c.statusText == "(kept)" ? "100 (kept)" : c.statusText) << c.line;
        if (!c.key.empty()) {
            ASSERT_NE(request->getResponseHeader(c.key), nullptr) << c.line;
            EXPECT_EQ(*request->getResponseHeader(c.key), c.value) << c.line;
        } else {
            EXPECT_EQ(request->getAllResponseHeaders(), "") << c.line;
        }
        request->release();
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
