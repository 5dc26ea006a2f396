#include "simulator/runtime/RuntimeHelpers.h"

#include <sys/socket.h>

#include <cerrno>

bool recvExactly(int socket, void* destination, uint32_t count) {
    auto* bytes = static_cast<char*>(destination);
    uint32_t received = 0;
    while (received < count) {
        const ssize_t n = recv(socket, bytes + received, count - received, 0);
        if (n > 0) {
            received += static_cast<uint32_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // 0: the peer closed; EAGAIN: the receive timeout passed.
            return false;
        }
    }
    return true;
}

bool sendAll(int socket, const void* source, uint32_t count) {
    const auto* bytes = static_cast<const char*>(source);
    uint32_t sent = 0;
    while (sent < count) {
        const ssize_t n = send(socket, bytes + sent, count - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<uint32_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

std::string& replaceEvery(std::string& text, const std::string& searched, const std::string& replacement) {
    if (searched.empty()) {
        return text;
    }
    size_t at = 0;
    while ((at = text.find(searched, at)) != std::string::npos) {
        text.replace(at, searched.size(), replacement);
        at += replacement.size();
    }
    return text;
}

const char* runtimeVersionString() {
    return "2.0";
}
