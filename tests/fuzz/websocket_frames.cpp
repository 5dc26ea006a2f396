// WebSocket frames from a server: after a valid handshake a loopback peer
// sends the input as raw bytes and closes. Whatever arrives, the socket
// reports messages within its size bound, then exactly one close, and
// nothing after it.
#include <openssl/sha.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/Base64.h"
#include "engine/2d/Director.h"
#include "engine/network/WebSocket.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using network::WebSocket;

namespace {

constexpr size_t kMaxMessage = 64 * 1024;
constexpr auto kDeadline = std::chrono::seconds(8);

struct Recorder : WebSocket::Delegate {
    int opens = 0;
    int closes = 0;
    int afterClose = 0;
    void onOpen(WebSocket*) override { note(); ++opens; }
    void onMessage(WebSocket*, const WebSocket::Data& data) override {
        note();
        if (data.len < 0 || static_cast<size_t>(data.len) > kMaxMessage) {
            fuzz::fail("a message of %td bytes passed a bound of %zu", data.len, kMaxMessage);
        }
    }
    void onClose(WebSocket*) override { note(); ++closes; }
    void onError(WebSocket*, const WebSocket::ErrorCode&) override { note(); }
    void note() {
        if (closes > 0) {
            ++afterClose;
        }
    }
};

std::string acceptValue(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t at = lower.find("sec-websocket-key:");
    if (at == std::string::npos) {
        return std::string();
    }
    size_t start = at + std::strlen("sec-websocket-key:");
    while (start < head.size() && head[start] == ' ') {
        ++start;
    }
    const std::string key = head.substr(start, head.find("\r\n", start) - start) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    char* encoded = nullptr;
    unsigned int encodedLength = 0;
    base64Encode(reinterpret_cast<const char*>(digest), sizeof(digest), &encoded, &encodedLength);
    std::string value(encoded, encodedLength);
    delete[] encoded;
    return value;
}

// One connection: the handshake, the input, then the write side shut and
// whatever the client still sends read until it closes.
void serveOnce(int listener, const std::string& input) {
    std::string head;
    const int connection = fuzz::acceptWithHead(listener, &head);
    if (connection < 0) {
        return;
    }
    fuzz::sendAll(connection, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Accept: " + acceptValue(head) + "\r\n\r\n");
    fuzz::sendAll(connection, input);
    fuzz::shutWritesAndDrain(connection);
    ::close(connection);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int port = 0;
    static const int listener = [] {
        fuzz::quietEngineLog();
        WebSocket::Limits limits;
        limits.connectTimeoutSeconds = 2;
        limits.closeTimeoutSeconds = 1;
        limits.maxMessageSize = kMaxMessage;
        WebSocket::setDefaultLimits(limits);
        return fuzz::listenOnLoopback(&port);
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::thread server(serveOnce, listener, input);
    Recorder recorder;
    {
        WebSocket socket;
        if (!socket.init(recorder, "ws://127.0.0.1:" + std::to_string(port) + "/fuzz")) {
            fuzz::fail("a loopback URL is refused");
        }
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (recorder.closes == 0) {
            Director::getInstance()->stepFrame(1.0f / 60);
            if (std::chrono::steady_clock::now() > deadline) {
                fuzz::fail("no close within %lld seconds", static_cast<long long>(kDeadline.count()));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) {
            Director::getInstance()->stepFrame(1.0f / 60);
        }
        if (recorder.closes != 1 || recorder.afterClose != 0 || recorder.opens > 1) {
            fuzz::fail("%d opens, %d closes, %d events after the close", recorder.opens, recorder.closes,
                       recorder.afterClose);
        }
        if (socket.getReadyState() != WebSocket::State::CLOSED) {
            fuzz::fail("the socket is not closed after its close");
        }
    }
    server.join();
    return 0;
}
