#include "simulator/runtime/RuntimeHelpers.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

bool recvExactly(int socket, void* destination, uint32_t count, int idleTimeoutMs,
                 std::chrono::steady_clock::time_point deadline) {
    auto* bytes = static_cast<char*>(destination);
    uint32_t received = 0;
    while (received < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int wait = static_cast<int>(std::min<int64_t>(idleTimeoutMs, std::max<int64_t>(left.count(), 0)));
        pollfd polled{socket, POLLIN, 0};
        const int ready = poll(&polled, 1, wait);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        const ssize_t n = ready < 0 ? -1 : recv(socket, bytes + received, count - received, MSG_DONTWAIT);
        if (n > 0) {
            received += static_cast<uint32_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool sendAll(int socket, const void* source, uint32_t count) {
    const auto* bytes = static_cast<const char*>(source);
    uint32_t sent = 0;
    while (sent < count) {
        const ssize_t n = send(socket, bytes + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<uint32_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;  // EAGAIN too: waiting would hold the sender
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
