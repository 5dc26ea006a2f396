// The argument text of a "sendrequest" console command: any text a tool may
// send. A request is answered with one whole frame or not at all, and
// nothing outside the receive root is removed.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "simulator/runtime/ConsoleCommand.h"
#include "simulator/runtime/FileServer.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string keep = [] {
        fuzz::quietEngineLog();
        FileUtils::getInstance()->setWritablePath(fuzz::scratchDirectory() + "writable/");
        FileServer::getInstance();
        return fuzz::writeFile(fuzz::scratchDirectory() + "keep.txt", reinterpret_cast<const uint8_t*>("k"), 1);
    }();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        return 0;
    }
    ConsoleCommand::getInstance()->dispatchRequest(std::string(reinterpret_cast<const char*>(data), size), pair[0]);
    close(pair[0]);
    std::string reply;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(pair[1], buffer, sizeof(buffer), 0)) > 0) {
        reply.append(buffer, static_cast<size_t>(n));
    }
    close(pair[1]);
    if (!reply.empty()) {
        const size_t colon = reply.find(':');
        if (reply[0] != '\x01' || colon == std::string::npos ||
            std::stoul(reply.substr(1, colon - 1)) != reply.size() - colon - 1) {
            fuzz::fail("a reply that is not one whole frame");
        }
    }
    if (!std::filesystem::exists(keep)) {
        fuzz::fail("a file outside the receive root was removed");
    }
    // "workdir" and "writablePath" may have moved the engine's paths; the
    // receive root stays where it was made.
    return 0;
}
