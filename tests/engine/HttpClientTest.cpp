#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace network {
namespace {

using Type = HttpRequest::Type;

// What a response callback saw.
struct Answer {
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string header;
    std::string error;
    bool onMainThread = false;
    bool insideFrame = false;
    bool fromTheClient = false;
    bool forTheRequest = false;
};

// A request whose death is seen, so tests can tell who still holds it.
struct CountedRequest : public HttpRequest {
    explicit CountedRequest(int* deaths) : _deaths(deaths) {}
    ~CountedRequest() override { ++*_deaths; }
    int* _deaths;
};

class HttpClientTest : public ::testing::Test {
protected:
    ~HttpClientTest() override {
        HttpClient::destroyInstance();
        for (HttpRequest* request : requests) {
            request->release();
        }
        Director::destroyInstance();
    }

    // A request the test keeps one reference to; its callback records into answer.
    HttpRequest* makeRequest(Type type, const std::string& url, Answer* answer, HttpRequest* request = nullptr) {
        if (!request) {
            request = new HttpRequest();
        }
        request->setRequestType(type);
        request->setUrl(url);
        const std::thread::id mainThread = std::this_thread::get_id();
        request->setResponseCallback([answer, request, mainThread](HttpClient* client, HttpResponse* response) {
            ++answer->calls;
            answer->succeed = response->isSucceed();
            answer->code = response->getResponseCode();
            answer->body = response->getResponseDataString();
            answer->header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
            answer->error = response->getErrorBuffer();
            answer->onMainThread = std::this_thread::get_id() == mainThread;
            answer->insideFrame = test::insideStepFrame();
            answer->fromTheClient = client == HttpClient::getInstance();
            answer->forTheRequest = response->getHttpRequest() == request;
        });
        requests.push_back(request);
        return request;
    }

    bool waitFor(const Answer& answer) {
        return test::stepFramesUntil([&] { return answer.calls > 0; });
    }

    test::LoopbackHttpServer server;
    HttpClient* client = HttpClient::getInstance();
    std::vector<HttpRequest*> requests;
};

struct ExchangeCase {
    const char* name;
    Type type;
    // As LoopbackHttpServer::resolve takes it.
    std::string target;
    std::string body;
    std::vector<std::string> headers;
    bool succeed;
    // -1: not checked.
    long code;
    std::vector<std::string> bodyHas;
    std::vector<std::string> headerHas;
};

std::ostream& operator<<(std::ostream& out, const ExchangeCase& c) { return out << c.name; }

const ExchangeCase kExchangeCases[] = {
    {"GetSendsHeaders", Type::GET, "/echo", "", {"X-Custom: abc", "X-Other: 1"}, true, 200,
     {"GET /echo HTTP/1.1\r\n", "\r\nX-Custom: abc\r\n", "\r\nX-Other: 1\r\n"}, {"HTTP/1.1 200 OK\r\n", "X-Test: yes\r\n"}},
    {"PostSendsItsBody", Type::POST, "/echo", "name=duroz&n=1", {}, true, 200,
     {"POST /echo HTTP/1.1\r\n", "Content-Length: 14\r\n", "\r\n\r\nname=duroz&n=1"}, {}},
    {"PostBodyKeepsZeroBytes", Type::POST, "/echo", std::string("a\0b\0c", 5), {}, true, 200,
     {std::string("\r\n\r\na\0b\0c", 9)}, {}},
    {"PutSendsItsBody", Type::PUT, "/echo", "put-body", {}, true, 200, {"PUT /echo HTTP/1.1\r\n", "\r\n\r\nput-body"}, {}},
    {"DeleteUsesItsMethod", Type::DELETE, "/echo", "", {}, true, 200, {"DELETE /echo HTTP/1.1\r\n"}, {}},
    {"NotFoundIsAnAnswerWithItsCode", Type::GET, "/status/404", "", {}, true, 404, {"status 404"}, {"404 Not Found"}},
    {"ServerErrorIsAnAnswerWithItsCode", Type::POST, "/status/500", "x", {}, true, 500, {"status 500"}, {}},
    {"RedirectIsFollowed", Type::GET, "/redirect//echo", "", {}, true, 200, {"GET /echo HTTP/1.1\r\n"},
     {"HTTP/1.1 302 Found\r\n", "HTTP/1.1 200 OK\r\n"}},
    {"RefusedConnectionFails", Type::GET, test::kRefusedTarget, "", {}, false, 0, {}, {}},
    {"FileUrlIsRefused", Type::GET, "file:///etc/hostname", "", {}, false, 0, {}, {}},
    {"RedirectToAFileUrlIsRefused", Type::GET, "/redirect/file:///etc/hostname", "", {}, false, -1, {}, {}},
    {"RequestWithoutTypeFails", Type::UNKNOWN, "/echo", "", {}, false, 0, {}, {}},
};

class HttpClientExchangeTest : public HttpClientTest,
                               public ::testing::WithParamInterface<std::tuple<ExchangeCase, bool>> {};

TEST_P(HttpClientExchangeTest, AnswersOnTheMainThreadInAFrame) {
    const ExchangeCase& c = std::get<0>(GetParam());
    const bool immediate = std::get<1>(GetParam());
    Answer answer;
    HttpRequest* request = makeRequest(c.type, server.resolve(c.target), &answer);
    request->setRequestData(c.body.data(), c.body.size());
    request->setHeaders(c.headers);

    if (immediate) {
        client->sendImmediate(request);
    } else {
        client->send(request);
    }
    EXPECT_EQ(answer.calls, 0) << "the callback waits for a frame";
    ASSERT_TRUE(waitFor(answer));
    test::stepFrames();

    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_TRUE(answer.insideFrame);
    EXPECT_TRUE(answer.fromTheClient);
    EXPECT_TRUE(answer.forTheRequest);
    EXPECT_EQ(answer.succeed, c.succeed) << answer.error;
    if (c.code >= 0) {
        EXPECT_EQ(answer.code, c.code);
    }
    EXPECT_EQ(answer.error.empty(), c.succeed) << answer.error;
    for (const std::string& part : c.bodyHas) {
        EXPECT_NE(answer.body.find(part), std::string::npos) << "body lacks " << part << " in\n" << answer.body;
    }
    for (const std::string& part : c.headerHas) {
        EXPECT_NE(answer.header.find(part), std::string::npos) << "headers lack " << part << " in\n" << answer.header;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpClientExchangeTest,
                         ::testing::Combine(::testing::ValuesIn(kExchangeCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ExchangeCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Immediate" : "_Queued");
                         });

TEST_F(HttpClientTest, TimeoutsDefaultToThirtyAndSixtySeconds) {
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    client->setTimeoutForConnect(5);
    client->setTimeoutForRead(7);
    EXPECT_EQ(client->getTimeoutForConnect(), 5);
    EXPECT_EQ(client->getTimeoutForRead(), 7);
}

TEST_F(HttpClientTest, ASilentServerFailsOnceTheReadTimeoutPasses) {
    client->setTimeoutForRead(1);
    Answer answer;
    client->send(makeRequest(Type::GET, server.url("/hang"), &answer));
    ASSERT_TRUE(waitFor(answer));
    EXPECT_FALSE(answer.succeed);
    EXPECT_EQ(answer.code, 0);
    EXPECT_NE(answer.error.find("timed out"), std::string::npos) << answer.error;
}

// A body past the bound fails its request and keeps none of its bytes,
// whether its length was declared or it only kept coming; the next request
// is answered as usual.
TEST_F(HttpClientTest, ABodyOverTheBoundFailsTheRequest) {
    EXPECT_EQ(client->getMaxBodySize(), size_t{256} << 20);
    client->setMaxBodySize(65536);
    struct Case {
        const char* path;
        bool succeed;
        size_t bodySize;
    };
    for (const Case& c : {Case{"/endless/1073741824", false, 0}, Case{"/bytes/65537", false, 0},
                          Case{"/unsized/65537", false, 0}, Case{"/bytes/65536", true, 65536},
                          Case{"/unsized/65536", true, 65536}}) {
        SCOPED_TRACE(c.path);
        Answer answer;
        client->sendImmediate(makeRequest(Type::GET, server.url(c.path), &answer));
        ASSERT_TRUE(waitFor(answer));
        EXPECT_EQ(answer.succeed, c.succeed);
        EXPECT_EQ(answer.code, 200);
        EXPECT_EQ(answer.body.size(), c.bodySize);
        EXPECT_EQ(answer.error, c.succeed ? "" : "the response body is larger than 65536 bytes");
    }
}

TEST_F(HttpClientTest, QueuedRequestsAnswerInTheOrderSent) {
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        auto* request = new HttpRequest();
        request->setRequestType(Type::GET);
        request->setUrl(server.url(i % 2 ? "/echo" : "/status/404"));
        request->setResponseCallback([&order, i](HttpClient*, HttpResponse*) { order.push_back(i); });
        client->send(request);
        request->release();
    }
    ASSERT_TRUE(test::stepFramesUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(HttpClientTest, TheClientHoldsTheRequestUntilItsCallbackRan) {
    int deaths = 0;
    Answer answer;
    auto* request = makeRequest(Type::GET, server.url("/echo"), &answer, new CountedRequest(&deaths));
    requests.clear();
    client->send(request);
    request->release();
    EXPECT_EQ(deaths, 0);
    ASSERT_TRUE(waitFor(answer));
    EXPECT_TRUE(answer.forTheRequest);
    EXPECT_EQ(deaths, 1) << "given back once its callback has run";
}

// Each case leaves requests unanswered at destroyInstance: one on the wire,
// others queued behind it, or answered but not yet delivered.
struct ShutdownCase {
    const char* name;
    std::vector<std::string> queued;
    std::vector<std::string> immediate;
    // Requests the server must have read before the client goes.
    size_t readFirst;
};

std::ostream& operator<<(std::ostream& out, const ShutdownCase& c) { return out << c.name; }

const ShutdownCase kShutdownCases[] = {
    {"QueuedBehindASilentServer", {"/hang", "/echo", "/echo"}, {}, 1},
    {"ImmediateOnASilentServer", {}, {"/hang", "/hang"}, 2},
    {"AnsweredButNotDelivered", {"/echo"}, {"/echo"}, 2},
};

class HttpClientShutdownTest : public HttpClientTest, public ::testing::WithParamInterface<ShutdownCase> {};

TEST_P(HttpClientShutdownTest, DestroyInstanceDropsWhatIsPendingWithoutCallbacks) {
    const ShutdownCase& c = GetParam();
    std::vector<Answer> answers(c.queued.size() + c.immediate.size());
    size_t next = 0;
    for (const std::string& path : c.queued) {
        client->send(makeRequest(Type::GET, server.url(path), &answers[next++]));
    }
    for (const std::string& path : c.immediate) {
        client->sendImmediate(makeRequest(Type::GET, server.url(path), &answers[next++]));
    }
    ASSERT_TRUE(server.waitForRequests(c.readFirst));

    // Far below the 60 seconds a silent server would otherwise hold a transfer.
    EXPECT_LT(test::millisecondsToRun(&HttpClient::destroyInstance), 10000);

    test::stepFrames();
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.calls, 0);
    }
    for (HttpRequest* request : requests) {
        EXPECT_EQ(request->getReferenceCount(), 1u) << "only the test still holds it";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpClientShutdownTest, ::testing::ValuesIn(kShutdownCases),
                         [](const ::testing::TestParamInfo<ShutdownCase>& info) { return info.param.name; });

TEST_F(HttpClientTest, CookiesGoBackToTheServerAndIntoTheFile) {
    test::TempDir dir;
    const std::string cookieFile = dir.path() + "cookies.txt";
    client->enableCookies(cookieFile.c_str());
    EXPECT_EQ(client->getCookieFilename(), cookieFile);

    Answer set;
    client->send(makeRequest(Type::GET, server.url("/cookie"), &set));
    ASSERT_TRUE(waitFor(set));
    Answer echoed;
    client->send(makeRequest(Type::GET, server.url("/echo"), &echoed));
    ASSERT_TRUE(waitFor(echoed));

    EXPECT_NE(echoed.body.find("\r\nCookie: flavour=oat\r\n"), std::string::npos) << echoed.body;
    EXPECT_NE(test::readWholeFile(cookieFile).find("flavour\toat"), std::string::npos);
}

TEST_F(HttpClientTest, CookiesWithoutAFileNameLiveInTheWritablePath) {
    test::TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    client->enableCookies(nullptr);
    EXPECT_EQ(client->getCookieFilename(), dir.path() + "cookieFile.txt");
    FileUtils::destroyInstance();
}

}  // namespace
}  // namespace network
}  // namespace duroz2d
