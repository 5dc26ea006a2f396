#include "tests/support/NetworkFixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "engine/2d/Director.h"

namespace duroz2d {
namespace test {

namespace {
constexpr auto kDeadline = std::chrono::seconds(30);
constexpr size_t kMaxRequestSize = 1 << 20;
constexpr size_t kChunkSize = 8192;
bool g_insideStepFrame = false;

int loopbackSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

std::string statusText(int code) {
    switch (code) {
    case 200:
        return "200 OK";
    case 302:
        return "302 Found";
    case 404:
        return "404 Not Found";
    default:
        return std::to_string(code) + " Status";
    }
}

std::string head(int code, size_t contentLength, const std::string& extraHeaders) {
    return "HTTP/1.1 " + statusText(code) + "\r\nContent-Length: " + std::to_string(contentLength) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
}

// The request's Content-Length, 0 when it has none.
size_t contentLength(const std::string& requestHead) {
    const std::string name = "\r\ncontent-length:";
    std::string lower = requestHead;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t at = lower.find(name);
    return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + name.size(), nullptr, 10);
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }
}  // namespace

LoopbackAcceptor::LoopbackAcceptor(size_t maxConnections, Serve serve)
    : _maxConnections(maxConnections), _serve(std::move(serve)) {
    _listener = loopbackSocket(&_port);
    if (_listener >= 0 && ::listen(_listener, 16) == 0) {
        _acceptor = std::thread([this] { acceptConnections(); });
    }
}

LoopbackAcceptor::~LoopbackAcceptor() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        for (int connection : _open) {
            ::shutdown(connection, SHUT_RDWR);
        }
    }
    _changed.notify_all();
    // Wakes the blocked accept.
    ::shutdown(_listener, SHUT_RDWR);
    if (_acceptor.joinable()) {
        _acceptor.join();
    }
    for (auto& connection : _connections) {
        connection.second.join();
    }
    ::close(_listener);
}

void LoopbackAcceptor::joinEnded() {
    for (std::thread::id ended : _ended) {
        for (auto at = _connections.begin(); at != _connections.end(); ++at) {
            if (at->second.get_id() == ended) {
                at->second.join();
                _connections.erase(at);
                break;
            }
        }
    }
    _ended.clear();
}

void LoopbackAcceptor::waitForStop(std::unique_lock<std::mutex>& lock) {
    _changed.wait(lock, [this] { return _stopping; });
}

void LoopbackAcceptor::acceptConnections() {
    while (true) {
        const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard<std::mutex> lock(_mutex);
        if (connection < 0 || _stopping) {
            if (connection >= 0) {
                ::close(connection);
            }
            return;
        }
        joinEnded();
        if (++_accepted > _maxConnections) {
            ::close(connection);
            continue;
        }
        // A client that stalls cannot hold its thread for ever.
        timeval timeout{10, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        _open.insert(connection);
        _connections[_accepted] = std::thread([this, connection] {
            _serve(connection);
            std::lock_guard<std::mutex> closing(_mutex);
            _open.erase(connection);
            ::close(connection);
            _ended.push_back(std::this_thread::get_id());
        });
    }
}

bool sendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

LoopbackHttpServer::LoopbackHttpServer(size_t maxConnections)
    : _acceptor(maxConnections, [this](int connection) { serve(connection); }) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_acceptor.port()) + path;
}

const char* const kRefusedTarget = "refused";

std::string LoopbackHttpServer::resolve(const std::string& target) const {
    if (target == kRefusedTarget) {
        int port = 0;
        ::close(loopbackSocket(&port));
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    return target[0] == '/' ? url(target) : target;
}

bool LoopbackHttpServer::waitForRequests(size_t count) {
    std::unique_lock<std::mutex> lock(_acceptor.mutex());
    return _acceptor.changed().wait_for(lock, kDeadline, [&] { return _requests >= count; });
}

int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

size_t LoopbackHttpServer::requestCount() {
    std::lock_guard<std::mutex> lock(_acceptor.mutex());
    return _requests;
}

void LoopbackHttpServer::serve(int connection) {
    std::string request;
    size_t expected = std::string::npos;
    char buffer[4096];
    while (request.size() < expected && request.size() < kMaxRequestSize) {
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(n));
        const size_t end = request.find("\r\n\r\n");
        if (expected == std::string::npos && end != std::string::npos) {
            expected = end + 4 + contentLength(request.substr(0, end + 2));
        }
    }
    if (request.size() >= expected) {
        {
            std::lock_guard<std::mutex> lock(_acceptor.mutex());
            ++_requests;
        }
        _acceptor.changed().notify_all();
        answer(connection, request);
    }
}

void LoopbackHttpServer::answer(int connection, const std::string& request) {
    const size_t space = request.find(' ');
    const std::string target = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    // Paths are matched without their query, so a request may carry one;
    // a redirect keeps its whole target.
    const std::string path = target.substr(0, target.find('?'));
    if (path == "/echo") {
        sendAll(connection, head(200, request.size(), "X-Test: yes\r\n") + request);
    } else if (startsWith(path, "/status/")) {
        const int code = std::atoi(path.c_str() + 8);
        const std::string body = "status " + std::to_string(code);
        sendAll(connection, head(code, body.size(), "") + body);
    } else if (startsWith(path, "/bytes/")) {
        const std::string body = patternBytes(std::strtoul(path.c_str() + 7, nullptr, 10));
        sendAll(connection, head(200, body.size(), ""));
        for (size_t at = 0; at < body.size(); at += kChunkSize) {
            sendAll(connection, body.substr(at, kChunkSize));
        }
    } else if (startsWith(path, "/unsized/")) {
        // No Content-Length: the body ends where the connection does.
        const std::string body = patternBytes(std::strtoul(path.c_str() + 9, nullptr, 10));
        sendAll(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
    } else if (startsWith(path, "/endless/")) {
        sendAll(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const std::string chunk(kChunkSize, 'e');
        for (uint64_t left = std::strtoull(path.c_str() + 9, nullptr, 10); left > 0;) {
            const size_t piece = left < chunk.size() ? static_cast<size_t>(left) : chunk.size();
            if (!sendAll(connection, chunk.substr(0, piece))) {
                break;
            }
            left -= piece;
        }
    } else if (path == "/data.json") {
        const std::string body = "{\"greeting\": \"hello\", \"count\": 3}";
        sendAll(connection, head(200, body.size(), "Content-Type: application/json\r\n") + body);
    } else if (path == "/twice") {
        sendAll(connection, head(200, 3, "X-Twice: first\r\nX-Twice: second\r\n") + "two");
    } else if (path == "/cookie") {
        sendAll(connection, head(200, 10, "Set-Cookie: flavour=oat; Path=/\r\n") + "cookie set");
    } else if (startsWith(path, "/redirect/")) {
        sendAll(connection, head(302, 0, "Location: " + target.substr(10) + "\r\n"));
    } else if (path == "/hang") {
        hang();
    } else {
        sendAll(connection, head(404, 0, ""));
    }
}

void LoopbackHttpServer::hang() {
    std::unique_lock<std::mutex> lock(_acceptor.mutex());
    _acceptor.waitForStop(lock);
}

std::string patternBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    }
    return bytes;
}

bool stepFramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (true) {
        stepFrames();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void stepFrames() {
    for (int i = 0; i < 2; ++i) {
        g_insideStepFrame = true;
        Director::getInstance()->stepFrame(1.0f / 60);
        g_insideStepFrame = false;
    }
}

long long millisecondsToRun(const std::function<void()>& function) {
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

bool insideStepFrame() { return g_insideStepFrame; }

}  // namespace test
}  // namespace duroz2d
