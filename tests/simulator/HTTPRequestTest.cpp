#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "simulator/runtime/HTTPRequest.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"

using duroz2d::extra::HTTPRequest;
using duroz2d::extra::HTTPRequestListener;
using duroz2d::test::LoopbackHttpServer;

namespace {

struct Recorder : HTTPRequestListener {
    void onRequestFinished(HTTPRequest* request) override {
        ++finished;
        status = request->getStatusCode();
        body = request->getResponseString();
        size = request->getResponseSize();
    }
    void onRequestFailed(HTTPRequest* request) override {
        ++failed;
        curlCode = request->getCurlErrorCode();
        curlText = request->getCurlErrorText();
    }
    int finished = 0;
    int failed = 0;
    int status = 0;
    int size = 0;
    std::string body;
    int curlCode = 0;
    std::string curlText;
};

// Starts the request (kept alive by the caller) and steps frames until the
// listener heard of its end.
bool runToEnd(HTTPRequest* request, Recorder& recorder) {
    request->start();
    return duroz2d::test::stepFramesUntil([&] { return recorder.finished + recorder.failed > 0; });
}

TEST(HTTPRequestTest, APostSendsItsValuesInKeyOrderAndTheAnswerIsRead) {
    LoopbackHttpServer server;
    Recorder recorder;
    HTTPRequest* request = HTTPRequest::createRequest(&recorder, server.url("/echo").c_str(), HTTPRequest::kMethodPost);
    request->retain();
    EXPECT_EQ(request->getRequestUrl(), "");
    request->addPOSTValue("b", "2");
    request->addPOSTValue("a", "one two");
    request->addRequestHeader("X-Asked: yes");
    request->setAcceptEncoding(0);
    {
        duroz2d::test::LogCapture logs;
        EXPECT_EQ(request->getStatusCode(), 0);  // not completed yet: empty, after the line
        EXPECT_EQ(request->getResponseString(), "");
        EXPECT_TRUE(logs.contains("Assert failed: Request not completed"));
    }
    ASSERT_TRUE(runToEnd(request, recorder));
    EXPECT_EQ(request->getRequestState(), HTTPRequest::kStateCompleted);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(recorder.status, 200);
    EXPECT_NE(recorder.body.find("\r\n\r\na=one%20two&b=2&"), std::string::npos) << recorder.body;
    EXPECT_NE(recorder.body.find("X-Asked: yes"), std::string::npos);
    EXPECT_NE(recorder.body.find("Accept-Encoding: identity"), std::string::npos);
    EXPECT_NE(recorder.body.find("User-Agent: libcurl"), std::string::npos);
    EXPECT_NE(request->getResponseHeadersString().find("X-Test: yes"), std::string::npos);
    void* data = request->getResponseData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(data), request->getResponseSize()), recorder.body);
    free(data);

    duroz2d::test::TempDir dir;
    EXPECT_EQ(request->saveResponseData((dir.path() + "body.txt").c_str()), request->getResponseSize());
    EXPECT_EQ(duroz2d::test::readWholeFile(dir.path() + "body.txt"), recorder.body);
    duroz2d::test::LogCapture logs;
    EXPECT_EQ(request->saveResponseData((dir.path() + "no/such/dir/body.txt").c_str()), 0);
    EXPECT_TRUE(logs.contains("HTTPRequest::saveResponseData() - open file failure"));
    request->release();
}

TEST(HTTPRequestTest, RawDataReplacesTheValuesAndFormsTravelAsParts) {
    LoopbackHttpServer server;
    Recorder raw;
    HTTPRequest* request = HTTPRequest::createRequest(&raw, server.url("/echo").c_str(), HTTPRequest::kMethodGet);
    request->retain();
    request->addPOSTValue("dropped", "1");
    request->setPOSTData("just=this");
    ASSERT_TRUE(runToEnd(request, raw));
    EXPECT_NE(raw.body.find("POST /echo"), std::string::npos);
    EXPECT_EQ(raw.body.substr(raw.body.size() - 9), "just=this");
    EXPECT_EQ(raw.body.find("dropped"), std::string::npos);
    request->release();

    Recorder form;
    request = HTTPRequest::createRequest(&form, server.url("/echo").c_str(), HTTPRequest::kMethodPost);
    request->retain();
    request->addFormTextPart("field", "value one");
    ASSERT_TRUE(runToEnd(request, form));
    EXPECT_NE(form.body.find("Content-Type: multipart/form-data"), std::string::npos);
    EXPECT_NE(form.body.find("name=\"field\"\r\n\r\nvalue one"), std::string::npos) << form.body;
    request->release();
}

TEST(HTTPRequestTest, EndingsOfARequest) {
    LoopbackHttpServer server;
    struct Case {
        std::string target;
        int timeout;
        size_t maxBody;  // 0: the default bound
        int state;
        int status;
        int curlCode;
    };
    for (const Case& c : std::vector<Case>{
             {"/status/404", 0, 0, HTTPRequest::kStateCompleted, 404, CURLE_OK},
             {"/bytes/100000", 0, 0, HTTPRequest::kStateCompleted, 200, CURLE_OK},
             {"/bytes/100000", 0, 100000, HTTPRequest::kStateCompleted, 200, CURLE_OK},
             {duroz2d::test::kRefusedTarget, 0, 0, HTTPRequest::kStateFailed, 0, CURLE_COULDNT_CONNECT},
             {"file:///etc/passwd", 0, 0, HTTPRequest::kStateFailed, 0, CURLE_UNSUPPORTED_PROTOCOL},
             {"/hang", 1, 0, HTTPRequest::kStateFailed, 0, CURLE_OPERATION_TIMEDOUT},
             {"/redirect//echo", 0, 0, HTTPRequest::kStateCompleted, 302, CURLE_OK},
             {"/bytes/100000", 0, 99999, HTTPRequest::kStateFailed, 0, CURLE_FILESIZE_EXCEEDED},
             {"/endless/1073741824", 0, 65536, HTTPRequest::kStateFailed, 0, CURLE_WRITE_ERROR},
         }) {
        Recorder recorder;
        HTTPRequest* request =
            HTTPRequest::createRequest(&recorder, server.resolve(c.target).c_str(), HTTPRequest::kMethodGet);
        request->retain();
        if (c.timeout) {
            request->setTimeout(c.timeout);
        }
        if (c.maxBody) {
            request->setMaxBodySize(c.maxBody);
        }
        duroz2d::test::LogCapture logs;
        ASSERT_TRUE(runToEnd(request, recorder)) << c.target;
        EXPECT_EQ(request->getRequestState(), c.state) << c.target;
        EXPECT_EQ(request->getCurlErrorCode(), c.curlCode) << c.target;
        if (c.state == HTTPRequest::kStateCompleted) {
            EXPECT_EQ(recorder.finished, 1) << c.target;
            EXPECT_EQ(recorder.status, c.status) << c.target;
        } else {
            EXPECT_EQ(recorder.failed, 1) << c.target;
            EXPECT_EQ(recorder.curlText, curl_easy_strerror(static_cast<CURLcode>(c.curlCode))) << c.target;
        }
        if (c.target == "/bytes/100000" && c.state == HTTPRequest::kStateCompleted) {
            EXPECT_EQ(recorder.size, 100000);
        }
        const bool overBound = c.curlCode == CURLE_FILESIZE_EXCEEDED || c.curlCode == CURLE_WRITE_ERROR;
        EXPECT_EQ(logs.count("HTTPRequest: the answer of " + server.resolve(c.target) +
                             " failed: the response body is larger than " + std::to_string(c.maxBody) + " bytes"),
                  overBound ? 1u : 0u)
            << c.target;
        request->release();
    }
}

TEST(HTTPRequestTest, AnAbortedRequestTellsNobodyAndReleasesItselfLater) {
    LoopbackHttpServer server;
    Recorder recorder;
    HTTPRequest* request = HTTPRequest::createRequest(&recorder, server.url("/hang").c_str(), HTTPRequest::kMethodGet);
    request->retain();
    request->start();
    EXPECT_TRUE(server.waitForRequests(1));
    request->abort();
    EXPECT_EQ(request->getRequestState(), HTTPRequest::kStateCancelled);
    EXPECT_EQ(request->getListener(), nullptr);
    // The worker notices within its next progress report and ends.
    EXPECT_TRUE(duroz2d::test::stepFramesUntil([&] { return request->getReferenceCount() == 1; }));
    EXPECT_EQ(recorder.finished + recorder.failed, 0);
    EXPECT_EQ(request->getRequestState(), HTTPRequest::kStateCancelled);
    request->release();

    // Never started: freed with its pool, no listener call.
    Recorder idle;
    HTTPRequest::createRequest(&idle, server.url("/echo").c_str(), HTTPRequest::kMethodGet);
    duroz2d::test::stepFrames();
    EXPECT_EQ(idle.finished + idle.failed, 0);
}

}  // namespace
