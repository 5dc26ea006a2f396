#include "services/HttpModule.h"

#include <gtest/gtest.h>
#include <tolua++.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/2d/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "script/LuaStack.h"
#include "services/HttpCrypto.h"
#include "services/HttpProgress.h"
#include "tests/services/ServiceScriptFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace brinmar {
namespace {

// What a callback hears, as the scripts will read it: 1 the id, 2 the Lua
// type of the progress, 3 whether it runs on the main thread inside a
// frame, 4 how many values follow the progress and 5 the first of them (a
// download's percentage), then 6 success, 7 the response code and 8 the
// response text, read through the progress.
const char* const kReadResponse =
    "function(id, p, ...) record(id, tolua.type(p), insideFrame(), select('#', ...), (...), responseOf(p)) end";

std::string unscrambled(const HttpCrypto& crypto, const std::string& text) {
    char* buffer = nullptr;
    unsigned int length = 0;
    crypto.transform(text, &buffer, &length);
    std::unique_ptr<char[]> owned(buffer);
    return std::string(buffer, length);
}

// A progress whose death is seen, so tests can tell who holds it. Made
// autoreleased, as the module makes them.
struct CountedProgress : public HttpProgress {
    CountedProgress(int* deaths, int kind, const std::string& url)
        : HttpProgress(false, false, kind, url.c_str()), _deaths(deaths) {
        autorelease();
    }
    ~CountedProgress() override { ++*_deaths; }
    int* _deaths;
};

std::thread::id g_mainThread;

class HttpModuleTest : public test::ServiceScriptFixture {
protected:
    void SetUp() override {
        test::ServiceScriptFixture::SetUp();
        g_mainThread = std::this_thread::get_id();
        // The progress's Lua class, as its binding will declare it; the
        // scripts here read it through the helpers below.
        tolua_usertype(L, "HttpProgress");
        tolua_module(L, nullptr, 0);
        tolua_beginmodule(L, nullptr);
        tolua_cclass(L, "HttpProgress", "HttpProgress", "cc.Ref", nullptr);
        tolua_endmodule(L);
        lua_register(L, "responseOf", &responseOf);
        lua_register(L, "insideFrame", &insideFrame);
        lua_register(L, "setDownloadPath", &setDownloadPathFromLua);
    }

    void TearDown() override {
        network::HttpClient::destroyInstance();
        test::ServiceScriptFixture::TearDown();
        Director::destroyInstance();
    }

    static HttpModule* module() { return HttpModule::getInstance(); }

    HttpProgress* progress(int kind, const std::string& path, int id = 1) {
        HttpProgress* made = module()->createHttpProgress(false, false, kind, server.url(path).c_str());
        made->setScriptCallback(makeCallback(id, kReadResponse));
        return made;
    }

    bool waitForCalls(int count) {
        return test::stepFramesUntil([&] { return callCount() >= count; });
    }

    // Until that many callbacks have been released: their progress objects
    // are done with.
    bool waitForReleases(int count) {
        return test::stepFramesUntil([&] {
            return std::stoi(eval("(function() local n = 0 for _, c in ipairs(calls) do "
                                  "if c[1] == 'released' then n = n + 1 end end return n end)()")) >= count;
        });
    }

    // A recorded argument with every byte, zero bytes included.
    std::string recorded(int call, int index) {
        lua_getglobal(L, "calls");
        lua_rawgeti(L, -1, call);
        lua_rawgeti(L, -1, index);
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        std::string value = bytes ? std::string(bytes, length) : "(not a string)";
        lua_pop(L, 3);
        return value;
    }

    static HttpProgress* progressAt(lua_State* S, int index) {
        return static_cast<HttpProgress*>(tolua_tousertype(S, index, nullptr));
    }

    static int responseOf(lua_State* S) {
        HttpProgress* p = progressAt(S, 1);
        const char* text = p->getResponseString();
        const size_t length = p->isSuccess() ? p->getResponseLength() : std::strlen(text);
        lua_pushboolean(S, p->isSuccess());
        lua_pushinteger(S, static_cast<lua_Integer>(p->getResponseCode()));
        lua_pushlstring(S, text, length);
        return 3;
    }

    static int insideFrame(lua_State* S) {
        lua_pushboolean(S, test::insideStepFrame() && std::this_thread::get_id() == g_mainThread);
        return 1;
    }

    static int setDownloadPathFromLua(lua_State* S) {
        progressAt(S, 1)->setDownloadPath(lua_tostring(S, 2));
        return 0;
    }

    test::LoopbackHttpServer server;
};

// --- Numbering and sending ---

TEST_F(HttpModuleTest, RequestsAreNumberedOneAfterTheOtherOverEveryKind) {
    const int first = module()->sendRequest(progress(HttpProgress::kHttpGet, "/status/200"));
    EXPECT_EQ(module()->sendRequest(nullptr), -1);
    const int second = module()->sendRequest(progress(HttpProgress::kHttpPost, "/status/200"));
    test::TempDir dir;
    HttpProgress* download = progress(HttpProgress::kHttpDownload, "/bytes/10");
    download->setDownloadPath((dir.path() + "ten").c_str());
    const int third = module()->sendRequest(download);
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    EXPECT_EQ(download->getRequestId(), third);
    ASSERT_TRUE(waitForReleases(3));
}

TEST_F(HttpModuleTest, AGetCarriesItsParametersEscapedInTheQueryAndAnswersInAFrame) {
    HttpProgress* get = progress(HttpProgress::kHttpGet, "/echo", 7);
    get->setParam("b", "2");
    get->setParam("a", "x y");
    module()->sendRequest(get);
    EXPECT_EQ(get->getUrl(), server.url("/echo?a=x%20y&b=2"));
    EXPECT_EQ(get->getHttpRequest()->getUrl(), server.url("/echo?a=x%20y&b=2"));
    // Never inside the send itself.
    EXPECT_EQ(callCount(), 0);
    EXPECT_EQ(get->getResponseCode(), 0);

    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(eval("calls[1][1]"), "7");
    EXPECT_EQ(eval("calls[1][2]"), "HttpProgress");
    EXPECT_EQ(eval("calls[1][3]"), "true");
    EXPECT_EQ(eval("calls[1][4]"), "0");
    EXPECT_EQ(eval("calls[1][6]"), "true");
    EXPECT_EQ(eval("calls[1][7]"), "200");
    EXPECT_EQ(recorded(1, 8).rfind("GET /echo?a=x%20y&b=2 HTTP/1.1\r\n", 0), 0u) << recorded(1, 8);
}

TEST_F(HttpModuleTest, APostSendsTheParameterTextAsItsBodyAndKeepsItsUrl) {
    HttpProgress* post = progress(HttpProgress::kHttpPost, "/echo");
    post->setParam("b", "2");
    post->setParam("a", "x y");
    module()->sendRequest(post);
    EXPECT_EQ(post->getUrl(), server.url("/echo"));
    ASSERT_TRUE(waitForCalls(1));
    const std::string echo = recorded(1, 8);
    EXPECT_EQ(echo.rfind("POST /echo HTTP/1.1\r\n", 0), 0u) << echo;
    EXPECT_EQ(echo.substr(echo.size() - 15), "\r\n\r\na=x%20y&b=2");
}

TEST_F(HttpModuleTest, AScrambledGetCarriesTheBase64BlockUnescaped) {
    HttpCrypto crypto(1, 2);
    HttpProgress* get = progress(HttpProgress::kHttpGet, "/echo");
    get->setCrypto(&crypto);
    get->setParam("a", "bc");
    module()->sendRequest(get);
    // Four block bytes: eight characters, "=" padding included.
    EXPECT_EQ(get->getUrl(), server.url("/echo?eRDcTA=="));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(eval("calls[1][7]"), "200");
    // The server's echo comes back unscrambled from its first byte: scrambling
    // it again gives what the server sent.
    EXPECT_EQ(unscrambled(crypto, recorded(1, 8)).rfind("GET /echo?eRDcTA== HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HttpModuleTest, AScrambledPostSendsTheRawBlockZeroBytesIncluded) {
    HttpCrypto crypto(1, 2);
    HttpProgress* post = progress(HttpProgress::kHttpPost, "/echo");
    post->setCrypto(&crypto);
    // The first keystream byte of seed 3 is 0x18, so this name scrambles to 0.
    post->setParam("\x18", "v");
    module()->sendRequest(post);
    const std::string body("\x00\x10\xC8", 3);
    EXPECT_EQ(std::string(post->getHttpRequest()->getRequestData(), post->getHttpRequest()->getRequestDataSize()),
              body);
    EXPECT_EQ(post->getUrl(), server.url("/echo"));
    ASSERT_TRUE(waitForCalls(1));
    const std::string echo = unscrambled(crypto, recorded(1, 8));
    EXPECT_EQ(echo.substr(echo.size() - 7), "\r\n\r\n" + body);
}

TEST_F(HttpModuleTest, TheResponseToAScrambledRequestIsUnscrambledWhenRead) {
    HttpCrypto crypto(1, 2);
    HttpProgress* get = progress(HttpProgress::kHttpGet, "/bytes/300");
    get->setCrypto(&crypto);
    module()->sendRequest(get);
    ASSERT_TRUE(waitForCalls(1));
    const std::string text = recorded(1, 8);
    ASSERT_EQ(text.size(), 300u);
    // The pattern begins with a zero byte, which the first key byte 0x18 turns into 0x18.
    EXPECT_EQ(text[0], '\x18');
    EXPECT_EQ(text, unscrambled(crypto, test::patternBytes(300)));
}

TEST_F(HttpModuleTest, AFailedRequestReachesTheScriptLikeASuccessfulOne) {
    HttpProgress* refused = module()->createHttpProgress(false, false, HttpProgress::kHttpGet,
                                                         server.resolve(test::kRefusedTarget).c_str());
    refused->setScriptCallback(makeCallback(3, kReadResponse));
    module()->sendRequest(refused);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(eval("calls[1][1]"), "3");
    EXPECT_EQ(eval("calls[1][6]"), "false");
    EXPECT_EQ(eval("calls[1][7]"), "0");
    EXPECT_EQ(eval("calls[1][8]"), "");
}

TEST_F(HttpModuleTest, AServerErrorIsASucceededTransferWithItsCode) {
    module()->sendRequest(progress(HttpProgress::kHttpGet, "/status/404"));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(eval("calls[1][6]"), "true");
    EXPECT_EQ(eval("calls[1][7]"), "404");
    EXPECT_EQ(eval("calls[1][8]"), "status 404");
}

TEST_F(HttpModuleTest, AnImmediateRequestAnswersLikeAQueuedOne) {
    HttpProgress* get = module()->createHttpProgress(true, false, HttpProgress::kHttpGet, server.url("/echo").c_str());
    get->setScriptCallback(makeCallback(1, kReadResponse));
    EXPECT_TRUE(get->isImmediate());
    module()->sendRequest(get);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(eval("calls[1][7]"), "200");
}

TEST_F(HttpModuleTest, AnUnknownKindIsSentAsAPostWithoutABody) {
    HttpProgress* other = progress(5, "/echo");
    other->setParam("a", "1");
    module()->sendRequest(other);
    EXPECT_EQ(other->getHttpRequest()->getRequestType(), network::HttpRequest::Type::POST);
    EXPECT_EQ(other->getHttpRequest()->getRequestDataSize(), 0u);
    EXPECT_EQ(other->getUrl(), server.url("/echo"));
    ASSERT_TRUE(waitForCalls(1));
    const std::string echo = recorded(1, 8);
    EXPECT_EQ(echo.rfind("POST /echo HTTP/1.1\r\n", 0), 0u) << echo;
    EXPECT_EQ(echo.substr(echo.size() - 4), "\r\n\r\n");
}

TEST_F(HttpModuleTest, AProgressThatNothingHoldsDiesRightAfterItsCallback) {
    int deaths = 0;
    HttpProgress* get = new CountedProgress(&deaths, HttpProgress::kHttpGet, server.url("/echo"));
    get->setScriptCallback(makeCallback(4, "function(id) record('answered', id) end"));
    module()->sendRequest(get);
    test::stepFrames();  // drains the autorelease pool
    EXPECT_EQ(deaths, 0);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(deaths, 1);
    // Its callback went with it.
    EXPECT_EQ(eval("calls[2][1] .. calls[2][2]"), "released4");
}

TEST_F(HttpModuleTest, AnErrorInTheScriptStopsAtTheCallback) {
    int deaths = 0;
    HttpProgress* get = new CountedProgress(&deaths, HttpProgress::kHttpGet, server.url("/echo"));
    get->setScriptCallback(makeCallback(4, "function(id) error('handler fails') end"));
    module()->sendRequest(get);
    ASSERT_TRUE(test::stepFramesUntil([&] { return deaths == 1; }));
    EXPECT_TRUE(logs.contains("handler fails"));
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2]"), "released4");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(HttpModuleTest, WithoutACallbackTheResponseIsStillKept) {
    HttpProgress* get = module()->createHttpProgress(false, false, HttpProgress::kHttpGet,
                                                     server.url("/status/201").c_str());
    get->retain();
    module()->sendRequest(get);
    ASSERT_TRUE(test::stepFramesUntil([&] { return get->getResponseCode() != 0; }));
    EXPECT_EQ(get->getResponseCode(), 201);
    EXPECT_TRUE(get->isSuccess());
    EXPECT_STREQ(get->getResponseString(), "status 201");
    EXPECT_EQ(get->getResponseLength(), 10u);
    EXPECT_EQ(callCount(), 0);
    get->release();
}

TEST_F(HttpModuleTest, CancelSilencesTheCallbackAndTellsWhetherTheRequestWasSent) {
    HttpProgress* early = progress(HttpProgress::kHttpGet, "/status/200", 1);
    HttpProgress* late = progress(HttpProgress::kHttpGet, "/status/202", 2);
    early->retain();
    late->retain();
    module()->sendRequest(late);
    // From here the progress objects alone hold their callbacks.
    drain();
    EXPECT_FALSE(early->cancel());
    EXPECT_TRUE(early->isCanceled());
    EXPECT_TRUE(late->cancel());
    EXPECT_TRUE(late->isCanceled());
    // Both callbacks were given up at once.
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2] .. calls[2][1] .. calls[2][2]"), "released1released2");
    ASSERT_TRUE(test::stepFramesUntil([&] { return late->getResponseCode() != 0; }));
    EXPECT_EQ(late->getResponseCode(), 202);
    EXPECT_EQ(callCount(), 2);
    early->release();
    late->release();
}

TEST_F(HttpModuleTest, ACallbackMayCancelItsOwnProgressFromInside) {
    lua_register(L, "cancel", [](lua_State* S) {
        progressAt(S, 1)->cancel();
        return 0;
    });
    HttpProgress* get = module()->createHttpProgress(false, false, HttpProgress::kHttpGet,
                                                     server.url("/status/200").c_str());
    get->setScriptCallback(makeCallback(6, "function(id, p) cancel(p) record('after', id) end"));
    module()->sendRequest(get);
    ASSERT_TRUE(waitForCalls(2));
    // The callback was released once its call had returned.
    EXPECT_EQ(eval("calls[1][1] .. calls[2][1]"), "afterreleased");
}

TEST_F(HttpModuleTest, ReplacingTheCallbackReleasesTheOneBefore) {
    HttpProgress* get = progress(HttpProgress::kHttpGet, "/status/200", 1);
    get->setScriptCallback(makeCallback(2, kReadResponse));
    module()->sendRequest(get);
    drain();
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2]"), "released1");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(eval("calls[2][1]"), "2");
}

TEST_F(HttpModuleTest, TimeoutsGoToTheEngineClientUnchanged) {
    module()->setTimeoutForConnect(7);
    module()->setTimeoutForRead(0);
    EXPECT_EQ(network::HttpClient::getInstance()->getTimeoutForConnect(), 7);
    EXPECT_EQ(network::HttpClient::getInstance()->getTimeoutForRead(), 0);
}

TEST_F(HttpModuleTest, CancellingByIdStopsNothing) {
    module()->cancelAllRequest();
    EXPECT_FALSE(module()->cancelRequest(0));
    EXPECT_FALSE(module()->cancelRequest(-1));
}

// --- Building the request ---

std::string builtUrl(int kind, const std::map<std::string, std::string>& params, HttpCrypto* crypto = nullptr) {
    HttpProgress progress(false, false, kind, "http://127.0.0.1/p");
    for (const auto& [name, value] : params) {
        progress.setParam(name.c_str(), value.c_str());
    }
    progress.setCrypto(crypto);
    progress.buildRequest();
    return progress.getUrl();
}

TEST(HttpProgressBuild, NamesGoInTheOrderOfTheirBytes) {
    EXPECT_EQ(builtUrl(HttpProgress::kHttpGet, {{"a", "1"}, {"B", "2"}, {"\xC3\xA9", "3"}, {"~", "4"}}),
              "http://127.0.0.1/p?B=2&a=1&~=4&%C3%A9=3");
}

TEST(HttpProgressBuild, PlainTextEscapesEverythingButTheUnreservedCharacters) {
    EXPECT_EQ(builtUrl(HttpProgress::kHttpGet, {{"k", "a&b=c+d/e?f"}, {"n m", "-._~Zz09"}}),
              "http://127.0.0.1/p?k=a%26b%3Dc%2Bd%2Fe%3Ff&n%20m=-._~Zz09");
}

TEST(HttpProgressBuild, NoParametersLeaveTheUrlAndTheBodyAlone) {
    HttpCrypto crypto(1, 2);
    EXPECT_EQ(builtUrl(HttpProgress::kHttpGet, {}), "http://127.0.0.1/p");
    EXPECT_EQ(builtUrl(HttpProgress::kHttpGet, {}, &crypto), "http://127.0.0.1/p");
    HttpProgress post(false, false, HttpProgress::kHttpPost, "http://127.0.0.1/p");
    post.setCrypto(&crypto);
    post.buildRequest();
    EXPECT_EQ(post.getHttpRequest()->getRequestDataSize(), 0u);
}

TEST(HttpProgressBuild, AScrambledBlockTakesValuesUnescaped) {
    HttpCrypto crypto(1, 2);
    // {"id": "7", "B": "ok"} scrambles to the base64 text worked out for the crypto object.
    EXPECT_EQ(builtUrl(HttpProgress::kHttpGet, {{"id", "7"}, {"B", "ok"}}, &crypto), "http://127.0.0.1/p?WhDRRLa0Hpqn");
    HttpProgress post(false, false, HttpProgress::kHttpPost, "http://127.0.0.1/p");
    post.setCrypto(&crypto);
    post.setParam("k", "&=");
    post.buildRequest();
    // 'k', 0x01, '&', '=' under the key bytes 0x18, 0x11, 0xBE, 0x2F.
    EXPECT_EQ(std::string(post.getHttpRequest()->getRequestData(), 4), "\x73\x10\x98\x12");
}

TEST(HttpProgressBuild, ASecondSendKeepsTheFirstQueryAndHasNoParameters) {
    HttpProgress get(false, false, HttpProgress::kHttpGet, "http://127.0.0.1/p");
    get.setParam("a", "1");
    get.buildRequest();
    get.buildRequest();
    EXPECT_STREQ(get.getUrl(), "http://127.0.0.1/p?a=1");
}

TEST(HttpProgressBuild, ANameSetTwiceKeepsTheLastValue) {
    HttpProgress get(false, false, HttpProgress::kHttpGet, "http://127.0.0.1/p");
    get.setParam("a", "1");
    get.setParam("a", "2");
    get.buildRequest();
    EXPECT_STREQ(get.getUrl(), "http://127.0.0.1/p?a=2");
}

TEST(HttpProgressBuild, ADownloadHasNoEngineRequestAndGetsTheQuery) {
    HttpProgress download(false, false, HttpProgress::kHttpDownload, "http://127.0.0.1/f");
    EXPECT_EQ(download.getHttpRequest(), nullptr);
    download.setParam("v", "2");
    download.buildRequest();
    EXPECT_STREQ(download.getUrl(), "http://127.0.0.1/f?v=2");
}

TEST(HttpProgressBuild, GetAndPostMakeEngineRequestsOfTheirType) {
    HttpProgress get(false, false, HttpProgress::kHttpGet, "http://127.0.0.1/p");
    HttpProgress post(false, false, HttpProgress::kHttpPost, "http://127.0.0.1/p");
    EXPECT_EQ(get.getHttpRequest()->getRequestType(), network::HttpRequest::Type::GET);
    EXPECT_EQ(post.getHttpRequest()->getRequestType(), network::HttpRequest::Type::POST);
}

// --- Download path ---

TEST_F(HttpModuleTest, ADownloadPathOutsideAScriptIsAssertedAndStoredAllTheSame) {
    HttpProgress* get = progress(HttpProgress::kHttpGet, "/echo");
    get->setDownloadPath("/tmp/x");
    EXPECT_TRUE(logs.contains("Assert failed: The request type should be download!"));
    EXPECT_STREQ(get->getDownloadPath(), "/tmp/x");
}

TEST_F(HttpModuleTest, ADownloadPathForAGetFromAScriptIsItsLuaError) {
    HttpProgress* get = progress(HttpProgress::kHttpGet, "/echo");
    engine->luaStack()->pushRef(get, "HttpProgress");
    lua_setglobal(L, "progress");
    engine->luaStack()->runString("setDownloadPath(progress, '/tmp/x')");
    EXPECT_TRUE(logs.contains("ASSERT FAILED ON LUA EXECUTE: The request type should be download!"));
    EXPECT_STREQ(get->getDownloadPath(), "");

    HttpProgress* download = progress(HttpProgress::kHttpDownload, "/bytes/1");
    engine->luaStack()->pushRef(download, "HttpProgress");
    lua_setglobal(L, "download");
    logs.clear();
    engine->luaStack()->runString("setDownloadPath(download, '/tmp/y')");
    EXPECT_FALSE(logs.contains("ASSERT"));
    EXPECT_STREQ(download->getDownloadPath(), "/tmp/y");
}

// --- Downloads ---

class HttpDownloadTest : public HttpModuleTest {
protected:
    HttpProgress* download(const std::string& path, const std::string& file, int id = 1) {
        HttpProgress* made = progress(HttpProgress::kHttpDownload, path, id);
        made->setDownloadPath((dir.path() + file).c_str());
        return made;
    }

    // The calls that carry a percentage: the progress reports.
    int reportCount() { return std::stoi(eval("(function() local n = 0 for _, c in ipairs(calls) do "
                                              "if c[4] == 1 then n = n + 1 end end return n end)()")); }

    test::TempDir dir;
};

TEST_F(HttpDownloadTest, ADownloadReportsItsProgressThenItsEndWithTheProgressAlone) {
    module()->sendRequest(download("/bytes/200000", "sub/file.bin", 5));
    // Every report and the end, then the release of the callback.
    ASSERT_TRUE(waitForReleases(1));
    const int calls = callCount();
    ASSERT_GE(calls, 3);
    EXPECT_EQ(reportCount(), calls - 2);
    // The reports: the id, the progress, one percentage, rising to 100.
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2] .. tostring(calls[1][3])"), "5HttpProgresstrue");
    EXPECT_EQ(eval("(function() local last = -1 for i = 1, #calls - 2 do local p = calls[i][5] "
                   "if p < last or p > 100 then return false end last = p end return last end)()"),
              "100");
    // The end: the progress alone, a success with the code 200 and no text.
    const int end = calls - 1;
    const std::string at = "calls[" + std::to_string(end) + "]";
    EXPECT_EQ(eval(at + "[4]"), "0");
    EXPECT_EQ(eval(at + "[6]"), "true");
    EXPECT_EQ(eval(at + "[7]"), "200");
    EXPECT_EQ(eval(at + "[8]"), "");
    EXPECT_EQ(test::readWholeFile(dir.path() + "sub/file.bin"), test::patternBytes(200000));
}

TEST_F(HttpDownloadTest, ADownloadCarriesItsParametersInItsUrl) {
    HttpProgress* file = download("/bytes/10", "ten");
    file->setParam("v", "a b");
    module()->sendRequest(file);
    EXPECT_EQ(file->getUrl(), server.url("/bytes/10?v=a%20b"));
    ASSERT_TRUE(waitForReleases(1));
    EXPECT_EQ(test::readWholeFile(dir.path() + "ten"), test::patternBytes(10));
}

TEST_F(HttpDownloadTest, AFailedDownloadIsLoggedAndEndsWithoutSuccess) {
    HttpProgress* missing = download("/status/404", "missing", 8);
    const std::string url = missing->getUrl();
    const int id = module()->sendRequest(missing);
    ASSERT_TRUE(waitForReleases(1));
    EXPECT_TRUE(logs.contains("Failed to download : " + url + ", identifier(" + std::to_string(id) +
                              ") error code(-3), internal error code(404) desc("))
        << ::testing::PrintToString(logs.lines());
    // The end, after any reports: the progress alone, without success.
    const std::string end = "calls[#calls - 1]";
    EXPECT_EQ(eval(end + "[1] .. " + end + "[4]"), "80");
    EXPECT_EQ(eval(end + "[6]"), "false");
    EXPECT_EQ(eval(end + "[7]"), "0");
}

TEST_F(HttpDownloadTest, ADownloadWithoutAPathFails) {
    module()->sendRequest(progress(HttpProgress::kHttpDownload, "/bytes/10", 2));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(eval("calls[1][6]"), "false");
    EXPECT_TRUE(logs.contains("a file download needs a storage path"));
}

TEST_F(HttpDownloadTest, TwoDownloadsOfOneUrlEachHearOfTheirOwnEnd) {
    module()->sendRequest(download("/bytes/1000", "first", 1));
    module()->sendRequest(download("/bytes/1000", "second", 2));
    ASSERT_TRUE(waitForReleases(2));
    // Each id ended once, with success.
    EXPECT_EQ(eval("(function() local ends = {} for _, c in ipairs(calls) do if c[4] == 0 and c[6] then "
                   "ends[c[1]] = (ends[c[1]] or 0) + 1 end end return tostring(ends[1]) .. tostring(ends[2]) end)()"),
              "11");
    EXPECT_EQ(test::readWholeFile(dir.path() + "first"), test::patternBytes(1000));
    EXPECT_EQ(test::readWholeFile(dir.path() + "second"), test::patternBytes(1000));
}

TEST_F(HttpDownloadTest, AFinishedDownloadIsGivenBack) {
    int deaths = 0;
    HttpProgress* file = new CountedProgress(&deaths, HttpProgress::kHttpDownload, server.url("/bytes/10"));
    file->setDownloadPath((dir.path() + "ten").c_str());
    file->setScriptCallback(makeCallback(1, "function(id, p, percent) record(id, percent) end"));
    module()->sendRequest(file);
    ASSERT_TRUE(test::stepFramesUntil([&] { return deaths == 1; }));
    EXPECT_EQ(eval("calls[#calls][1]"), "released");
}

TEST_F(HttpDownloadTest, WithoutACallbackADownloadNeverSucceeds) {
    HttpProgress* file = download("/bytes/10", "ten");
    file->setScriptCallback(nullptr);
    file->retain();
    module()->sendRequest(file);
    ASSERT_TRUE(test::stepFramesUntil([&] { return file->getReferenceCount() == 1; }));
    EXPECT_EQ(test::readWholeFile(dir.path() + "ten"), test::patternBytes(10));
    EXPECT_FALSE(file->isSuccess());
    EXPECT_EQ(file->getResponseCode(), 0);
    EXPECT_STREQ(file->getResponseString(), "");
    file->release();
}

TEST_F(HttpDownloadTest, AnUnknownTotalGivesTheScriptAnUnboundedPercentage) {
    module()->sendRequest(download("/unsized/5000", "unsized"));
    ASSERT_TRUE(waitForReleases(1));
    ASSERT_GE(reportCount(), 1);
    EXPECT_EQ(eval("(function() for i = 1, #calls - 2 do local p = calls[i][5] "
                   "if p == p and p ~= math.huge then return p end end return 'unbounded' end)()"),
              "unbounded");
    EXPECT_EQ(eval("calls[#calls - 1][6]"), "true");
}

// The script's crypto object may be collected before the send: the
// progress scrambles with its own copy.
TEST(HttpProgressBuild, TheCryptoObjectIsCopiedIntoTheRequest) {
    auto* crypto = new HttpCrypto(1, 2);
    HttpProgress progress(false, false, HttpProgress::kHttpGet, "http://127.0.0.1/p");
    progress.setParam("a", "bc");
    progress.setCrypto(crypto);
    delete crypto;
    progress.buildRequest();
    EXPECT_EQ(std::string(progress.getUrl()), "http://127.0.0.1/p?eRDcTA==");
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d
