// The head of an HTTP response as cc.XMLHttpRequest reads it: its status
// line and header lines. Each input is read twice: as the header text that
// the engine's HTTP client hands over, and as the whole answer of a
// loopback server to a request sent through that client (curl's parser and
// the client's body bound in front of the object's own). Whatever arrives,
// the object ends in a state a script can read, keeps no more than arrived,
// gives back the reference its request held, and answers within a bound.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "bindings/network/LuaMinXmlHttpRequest.h"
#include "engine/2d/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

// Small, so that inputs reach past it.
constexpr size_t kMaxBody = 16 * 1024;
constexpr auto kDeadline = std::chrono::seconds(8);

// The client follows redirects to any host: no Location header of an input
// may point it off this machine.
std::string withoutRedirects(std::string answer) {
    std::string lower = answer;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (size_t at = lower.find("location"); at != std::string::npos; at = lower.find("location", at + 1)) {
        answer[at] = 'x';
    }
    return answer;
}

// One connection: the request read, the answer sent, the connection closed.
void serveOnce(int listener, const std::string& answer) {
    std::string request;
    const int connection = fuzz::acceptWithHead(listener, &request);
    if (connection < 0) {
        return;
    }
    fuzz::sendAll(connection, answer);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

// What a script can read after a completion, against what arrived.
void check(const LuaMinXmlHttpRequest& xhr, size_t arrived, const char* how) {
    if (xhr.getStatusText().size() > arrived) {
        fuzz::fail("%s: a status text of %zu bytes from %zu", how, xhr.getStatusText().size(), arrived);
    }
    const std::string all = xhr.getAllResponseHeaders();
    size_t kept = 0;
    for (size_t at = all.find('\n'); at != std::string::npos; at = all.find('\n', at + 1)) {
        ++kept;
    }
    // Each entry adds ": " and "\n" (3 bytes) to the at least 2 bytes that
    // held it: a key (maybe empty) and its colon, then a line end.
    if (all.size() > arrived + 2 * kept) {
        fuzz::fail("%s: %zu bytes of headers from %zu", how, all.size(), arrived);
    }
    const bool done = xhr.getReadyState() == 4;
    if ((xhr.getReadyState() != 1 && !done) || (done != (xhr.getStatus() == 200)) ||
        (xhr.getStatus() != 0 && xhr.getStatus() != 200)) {
        fuzz::fail("%s: readyState %d with status %d", how, xhr.getReadyState(), xhr.getStatus());
    }
    if (xhr.getBodyLength() > kMaxBody || xhr.getBodyLength() != xhr.getBody().size()) {
        fuzz::fail("%s: a body of %u bytes past the bound of %zu", how, xhr.getBodyLength(), kMaxBody);
    }
    if (xhr.getReferenceCount() != 1) {
        fuzz::fail("%s: %u references after the completion", how, xhr.getReferenceCount());
    }
}

// The input as the header text of a response that succeeded with 200.
void readAsHeaderText(const std::string& input) {
    auto* xhr = new LuaMinXmlHttpRequest();
    xhr->open("GET", "http://127.0.0.1/", true);
    auto* response = new network::HttpResponse(xhr->getHttpRequest());
    response->setSucceed(true);
    response->setResponseCode(200);
    response->getResponseHeader()->assign(input.begin(), input.end());
    // The reference that send takes, which the completion gives back.
    xhr->retain();
    xhr->onRequestCompleted(nullptr, response);
    check(*xhr, input.size(), "header text");
    response->release();
    xhr->release();
}

// The input as the whole answer of a server.
void readAsAnswer(int listener, int port, const std::string& input) {
    std::thread server(serveOnce, listener, withoutRedirects(input));
    auto* xhr = new LuaMinXmlHttpRequest();
    xhr->open("GET", "http://127.0.0.1:" + std::to_string(port) + "/head", true);
    xhr->send(nullptr, 0);
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (xhr->getReferenceCount() > 1) {
        Director::getInstance()->stepFrame(1.0f / 60);
        if (std::chrono::steady_clock::now() > deadline) {
            fuzz::fail("no completion within %lld seconds", static_cast<long long>(kDeadline.count()));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    server.join();
    check(*xhr, input.size(), "answer");
    xhr->release();
    fuzz::drainAutoreleasePool();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int port = 0;
    static const int listener = [] {
        fuzz::quietEngineLog();
        network::HttpClient* client = network::HttpClient::getInstance();
        client->setMaxBodySize(kMaxBody);
        client->setTimeoutForConnect(2);
        client->setTimeoutForRead(4);
        return fuzz::listenOnLoopback(&port);
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    readAsHeaderText(input);
    readAsAnswer(listener, port, input);
    return 0;
}
