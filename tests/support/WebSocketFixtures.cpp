#include "tests/support/WebSocketFixtures.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace duroz2d {
namespace test {

namespace {

constexpr auto kDeadline = std::chrono::seconds(30);
constexpr size_t kMaxHead = 1 << 16;
constexpr size_t kMaxFrame = 64u << 20;
constexpr size_t kFloodWrite = 64u << 10;
constexpr const char* kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

enum Opcode : uint8_t { kContinuation = 0, kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };

// SHA-1 (FIPS 180-1): the handshake's accept value is built on it.
std::string sha1(const std::string& message) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string data = message;
    const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
    data += static_cast<char>(0x80);
    while (data.size() % 64 != 56) {
        data += '\0';
    }
    for (int i = 7; i >= 0; --i) {
        data += static_cast<char>((bits >> (i * 8)) & 0xff);
    }
    auto rotl = [](uint32_t x, int n) { return (x << n) | (x >> (32 - n)); };
    for (size_t block = 0; block < data.size(); block += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            for (int b = 0; b < 4; ++b) {
                w[i] = (w[i] << 8) | static_cast<unsigned char>(data[block + i * 4 + b]);
            }
        }
        for (int i = 16; i < 80; ++i) {
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d), k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d, k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d, k = 0xCA62C1D6;
            }
            const uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d, d = c, c = rotl(b, 30), b = a, a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::string digest;
    for (uint32_t word : h) {
        for (int i = 3; i >= 0; --i) {
            digest += static_cast<char>((word >> (i * 8)) & 0xff);
        }
    }
    return digest;
}

std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

bool readExactly(int connection, size_t count, std::string* out) {
    out->resize(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::recv(connection, &(*out)[got], count - got, 0);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// A frame's head for `length` payload bytes; `mask` adds a masking key.
std::string frameHead(bool fin, uint8_t opcode, uint64_t length, bool mask = false) {
    std::string head;
    head += static_cast<char>((fin ? 0x80 : 0) | opcode);
    const char maskBit = mask ? static_cast<char>(0x80) : 0;
    if (length < 126) {
        head += static_cast<char>(maskBit | static_cast<char>(length));
    } else if (length <= 0xffff) {
        head += static_cast<char>(maskBit | 126);
        head += static_cast<char>(length >> 8);
        head += static_cast<char>(length & 0xff);
    } else {
        head += static_cast<char>(maskBit | 127);
        for (int i = 7; i >= 0; --i) {
            head += static_cast<char>((length >> (i * 8)) & 0xff);
        }
    }
    return head;
}

std::string frame(bool fin, uint8_t opcode, const std::string& payload) {
    return frameHead(fin, opcode, payload.size()) + payload;
}

std::string closeFrame(int code) {
    std::string payload;
    payload += static_cast<char>((code >> 8) & 0xff);
    payload += static_cast<char>(code & 0xff);
    return frame(true, kClose, payload);
}

struct Frame {
    bool fin = false;
    uint8_t opcode = 0;
    std::string payload;
};

// One client frame, unmasked; false on a broken or closed connection.
bool readFrame(int connection, Frame* out) {
    std::string head;
    if (!readExactly(connection, 2, &head)) {
        return false;
    }
    out->fin = (head[0] & 0x80) != 0;
    out->opcode = head[0] & 0x0f;
    const bool masked = (head[1] & 0x80) != 0;
    uint64_t length = head[1] & 0x7f;
    std::string extended;
    if (length == 126 || length == 127) {
        if (!readExactly(connection, length == 126 ? 2 : 8, &extended)) {
            return false;
        }
        length = 0;
        for (char c : extended) {
            length = (length << 8) | static_cast<unsigned char>(c);
        }
    }
    std::string key;
    if (length > kMaxFrame || (masked && !readExactly(connection, 4, &key)) ||
        !readExactly(connection, static_cast<size_t>(length), &out->payload)) {
        return false;
    }
    for (size_t i = 0; masked && i < out->payload.size(); ++i) {
        out->payload[i] = static_cast<char>(out->payload[i] ^ key[i % 4]);
    }
    return true;
}

std::string headerValue(const std::string& head, const std::string& name) {
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) {
        return "";
    }
    const size_t begin = head.find_first_not_of(' ', at + name.size() + 3);
    return head.substr(begin, head.find("\r\n", begin) - begin);
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

int closeCode(const std::string& payload) {
    return payload.size() >= 2 ? (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1])
                               : 1005;
}

// One frame that a flood sends: its head, then `payload` bytes of 'f'.
struct FloodFrame {
    std::string head;
    uint64_t payload;
};

std::vector<FloodFrame> floodFrames(const std::string& path) {
    std::vector<FloodFrame> frames;
    const char* numbers = path.c_str() + path.find('/', 1) + 1;
    char* rest = nullptr;
    const uint64_t first = std::strtoull(numbers, &rest, 10);
    const uint64_t second = *rest == '/' ? std::strtoull(rest + 1, nullptr, 10) : 0;
    if (startsWith(path, "/declare/")) {
        frames.push_back({frameHead(true, kBinary, first), second ? second : 5000});
    } else {
        for (uint64_t i = 0; i < second; ++i) {
            frames.push_back({frameHead(i + 1 == second, i == 0 ? kBinary : kContinuation, first), first});
        }
    }
    return frames;
}

// Every frame goes out whole, whatever the client says meanwhile; the closes
// that it sends are kept as they come. False when the connection failed
// first, or stayed blocked for the acceptor's read bound.
bool flood(int connection, const std::vector<FloodFrame>& frames, std::vector<int>* closes) {
    const std::string filler(kFloodWrite, 'f');
    for (const FloodFrame& frame : frames) {
        std::string pending = frame.head;
        uint64_t payloadLeft = frame.payload;
        while (!pending.empty() || payloadLeft > 0) {
            if (pending.empty()) {
                const size_t piece = static_cast<size_t>(std::min<uint64_t>(payloadLeft, filler.size()));
                pending.assign(filler, 0, piece);
                payloadLeft -= piece;
            }
            pollfd ready{connection, POLLIN | POLLOUT, 0};
            if (::poll(&ready, 1, 10000) <= 0 || (ready.revents & (POLLERR | POLLHUP))) {
                return false;
            }
            Frame in;
            if (ready.revents & POLLIN) {
                if (!readFrame(connection, &in)) {
                    return false;
                }
                if (in.opcode == kClose) {
                    closes->push_back(closeCode(in.payload));
                }
            }
            if (ready.revents & POLLOUT) {
                const ssize_t n = ::send(connection, pending.data(), pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && errno != EAGAIN) {
                    return false;
                }
                pending.erase(0, n > 0 ? static_cast<size_t>(n) : 0);
            }
        }
    }
    return true;
}

}  // namespace

LoopbackWebSocketServer::LoopbackWebSocketServer(size_t maxConnections)
    : _acceptor(maxConnections, [this](int connection) { serve(connection); }) {}

LoopbackWebSocketServer::~LoopbackWebSocketServer() = default;

std::string LoopbackWebSocketServer::url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(_acceptor.port()) + path;
}

std::vector<int> LoopbackWebSocketServer::closeCodes() {
    std::lock_guard<std::mutex> lock(_acceptor.mutex());
    return _closeCodes;
}

bool LoopbackWebSocketServer::waitForCloseCodes(size_t count) {
    std::unique_lock<std::mutex> lock(_acceptor.mutex());
    return _acceptor.changed().wait_for(lock, kDeadline, [&] { return _closeCodes.size() >= count; });
}

std::vector<std::string> LoopbackWebSocketServer::requestedProtocols() {
    std::lock_guard<std::mutex> lock(_acceptor.mutex());
    return _protocols;
}

void LoopbackWebSocketServer::recordClose(int code) {
    {
        std::lock_guard<std::mutex> lock(_acceptor.mutex());
        _closeCodes.push_back(code);
    }
    _acceptor.changed().notify_all();
}

void LoopbackWebSocketServer::serve(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            break;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    const size_t space = head.find(' ');
    std::string path =
        space == std::string::npos ? "" : head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    const std::string protocol = headerValue(head, "sec-websocket-protocol");
    {
        std::lock_guard<std::mutex> lock(_acceptor.mutex());
        if (!protocol.empty()) {
            _protocols.push_back(protocol);
        }
    }

    bool mute = false;
    if (startsWith(path, "/status/")) {
        sendAll(connection, "HTTP/1.1 " + path.substr(8) + " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        path.clear();
    } else if (path == "/silent") {
        std::unique_lock<std::mutex> lock(_acceptor.mutex());
        _acceptor.waitForStop(lock);
    } else if (!path.empty()) {
        std::string accept = base64(sha1(headerValue(head, "sec-websocket-key") + kAcceptGuid));
        if (path == "/bad-accept") {
            accept = base64(sha1("not the key"));
        }
        std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Accept: " + accept + "\r\n";
        if (!protocol.empty()) {
            answer += "Sec-WebSocket-Protocol: " + protocol.substr(0, protocol.find(',')) + "\r\n";
        }
        sendAll(connection, answer + "\r\n");

        if (path == "/fragments") {
            sendAll(connection, frame(false, kText, "fragm") + frame(true, kPing, "between") +
                                    frame(false, kContinuation, "ented ") + frame(true, kContinuation, "text"));
        } else if (path == "/ping") {
            sendAll(connection, frame(true, kPing, "are you there"));
        } else if (startsWith(path, "/close/")) {
            sendAll(connection, closeFrame(std::atoi(path.c_str() + 7)));
        } else if (path == "/masked") {
            std::string payload = "hidden";
            const char key[4] = {1, 2, 3, 4};
            for (size_t i = 0; i < payload.size(); ++i) {
                payload[i] = static_cast<char>(payload[i] ^ key[i % 4]);
            }
            sendAll(connection, frameHead(true, kText, payload.size(), true) + std::string(key, 4) + payload);
        } else if (path == "/opcode") {
            sendAll(connection, frame(true, 3, "reserved"));
        } else if (path == "/continuation") {
            sendAll(connection, frame(true, kContinuation, "of nothing"));
        } else if (startsWith(path, "/declare/") || startsWith(path, "/pieces/")) {
            std::vector<int> closes;
            const bool sent = flood(connection, floodFrames(path), &closes);
            for (int code : closes) {
                recordClose(code);
            }
            if (!sent || !closes.empty()) {
                return;
            }
        } else if (path == "/drop") {
            path.clear();
        }
        mute = path == "/mute-close";
    }

    std::string message;
    uint8_t messageOpcode = kText;
    Frame in;
    while (!path.empty() && path != "/silent" && readFrame(connection, &in)) {
        if (in.opcode == kClose) {
            const int code = closeCode(in.payload);
            recordClose(code);
            if (!mute && !startsWith(path, "/close/")) {
                sendAll(connection, closeFrame(code));
            }
            if (!mute) {
                break;
            }
        } else if (in.opcode == kPing) {
            sendAll(connection, frame(true, kPong, in.payload));
        } else if (in.opcode == kPong) {
            if (path == "/ping" && in.payload == "are you there") {
                sendAll(connection, frame(true, kText, "pong ok"));
            }
        } else {
            if (in.opcode != kContinuation) {
                message.clear();
                messageOpcode = in.opcode;
            }
            message += in.payload;
            if (in.fin) {
                sendAll(connection, frame(true, messageOpcode, message));
            }
        }
    }
}

}  // namespace test
}  // namespace duroz2d
