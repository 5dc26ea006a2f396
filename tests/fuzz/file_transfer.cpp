// A connection to the file server: any bytes a tool may send, framed or
// not. The server must answer or drop the connection without crashing,
// without writing outside its receive root, and go on serving.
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
    fuzz::sendAll(fd, data, size);  // the server may end the connection first: allowed
    fuzz::shutWritesAndDrain(fd);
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
