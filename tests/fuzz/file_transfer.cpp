// A connection to the file server: any bytes a tool may send, framed or
// not. The server must answer or drop the connection without crashing,
// without writing outside its receive root, and go on serving.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "simulator/runtime/FileServer.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

FileServer* startServer() {
    fuzz::quietEngineLog();
    const std::string writable = fuzz::scratchDirectory() + "writable/";
    std::filesystem::create_directories(writable + "outside");
    FileUtils::getInstance()->setWritablePath(writable);
    FileServer* server = FileServer::getInstance();
    server->setIdleTimeout(2000);
    if (!server->startListening(0)) {
        fuzz::fail("the file server cannot listen");
    }
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FileServer* server = startServer();
    static size_t runs = 0;
    const int fd = fuzz::connectToLoopback(server->getListeningPort());
    if (fd < 0) {
        fuzz::fail("the file server stopped accepting: %s", std::strerror(errno));
    }
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // the server ended the connection: allowed
        }
        sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (ssize_t n = 1; n > 0 || (n < 0 && errno == EINTR);) {
        n = recv(fd, buffer, sizeof(buffer), 0);
    }
    close(fd);
    const std::string outside = fuzz::scratchDirectory() + "writable/outside";
    if (!std::filesystem::is_empty(outside)) {
        fuzz::fail("a file was written outside the receive root");
    }
    if (++runs % 256 == 0) {
        fuzz::emptyDirectory(server->getReceiveRoot());
    }
    return 0;
}
