#include "tests/fuzz/FuzzSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace duroz2d {
namespace fuzz {

namespace fs = std::filesystem;

void quietEngineLog() {
    const char* keep = std::getenv("DUROZ_FUZZ_LOG");
    if (keep && *keep && std::string(keep) != "0") {
        return;
    }
    setLogSink([](const std::string&) {});
}

namespace {

const std::string* makeScratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/duroz-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        fail("cannot make a scratch directory from %s", pattern.c_str());
    }
    // Never destroyed, so that the exit handler below still finds it.
    auto* directory = new std::string(pattern + "/");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratchDirectory(), ignored);
    });
    return directory;
}

}  // namespace

const std::string& scratchDirectory() {
    static const std::string* directory = makeScratchDirectory();
    return *directory;
}

std::string writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        fail("cannot write %s", path.c_str());
    }
    return path;
}

FileAroundBound writeFileAroundBound(const std::string& path, const uint8_t* data, size_t size, size_t bound) {
    const bool padded = size > 0 && (data[0] == kPastBound || data[0] == kAtBound);
    FileAroundBound file;
    file.text.assign(reinterpret_cast<const char*>(data) + (padded ? 1 : 0), size - (padded ? 1 : 0));
    writeFile(path, reinterpret_cast<const uint8_t*>(file.text.data()), file.text.size());
    size_t fileSize = file.text.size();
    if (padded) {
        fileSize = std::max(fileSize, data[0] == kPastBound ? bound + 1 : bound);
        std::error_code error;
        fs::resize_file(path, fileSize, error);
        if (error) {
            fail("cannot pad %s to %zu bytes: %s", path.c_str(), fileSize, error.message().c_str());
        }
    }
    file.pastBound = fileSize > bound;
    return file;
}

void emptyDirectory(const std::string& path) {
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

void fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("fuzz: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

void drainAutoreleasePool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

int listenOnLoopback(int* port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("cannot listen on the loopback interface");
    }
    *port = ntohs(address.sin_port);
    return listener;
}

int acceptWithHead(int listener, std::string* head) {
    int connection;
    do {  // libFuzzer's timer signal may land on this thread
        connection = ::accept(listener, nullptr, nullptr);
    } while (connection < 0 && errno == EINTR);
    if (connection < 0) {
        return -1;
    }
    timeval timeout{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    head->clear();
    char buffer[4096];
    while (head->find("\r\n\r\n") == std::string::npos && head->size() < 65536) {
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        head->append(buffer, static_cast<size_t>(n));
    }
    return connection;
}

void sendAll(int connection, const void* bytes, size_t size) {
    const auto* at = static_cast<const char*>(bytes);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(connection, at + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

void sendAll(int connection, const std::string& bytes) { sendAll(connection, bytes.data(), bytes.size()); }

void shutWritesAndDrain(int connection) {
    ::shutdown(connection, SHUT_WR);
    char buffer[4096];
    for (ssize_t n = 1; n > 0 || (n < 0 && errno == EINTR);) {
        n = ::recv(connection, buffer, sizeof(buffer), 0);
    }
}

int connectToLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        return fd;
    }
    int error = errno;
    if (error == EINTR) {
        pollfd writable{fd, POLLOUT, 0};
        while (::poll(&writable, 1, -1) < 0 && errno == EINTR) {
        }
        socklen_t length = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            error = errno;
        }
        if (error == 0) {
            return fd;
        }
    }
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace fuzz
}  // namespace duroz2d
