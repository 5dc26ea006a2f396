// What a console client sends, over a real loopback connection: the console
// cuts it into lines on its own thread and runs them on the main one. Every
// line that runs is one the client sent, whole, trimmed and within the line
// bound; no frame runs more than one line of the client; and the client is
// served to its end (or dropped for a line over the bound) without a frame
// that waits for it.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Console.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

constexpr long kMostIterations = 2000000;

std::vector<std::string> gRan;

Console* startConsole(int* port) {
    fuzz::quietEngineLog();
    auto* console = new Console();
    for (const char* name : {"echo", "x"}) {
        console->addCommand(Console::Command(name, "", [](int fd, const std::string& args) {
            gRan.push_back(args);
            Console::sendText(fd, args + "\n");
        }));
    }
    if (!console->listenOnFileDescriptor(fuzz::listenOnLoopback(port))) {
        fuzz::fail("the console cannot listen");
    }
    return console;
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno != EINPROGRESS) {
        fuzz::fail("the console stopped accepting");
    }
    return fd;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void checkArguments(const std::string& sent) {
    size_t lines = 0;
    for (char c : sent) {
        lines += c == '\n';
    }
    if (gRan.size() > lines) {
        fuzz::fail("%zu lines ran from %zu sent", gRan.size(), lines);
    }
    size_t at = 0;
    for (const std::string& args : gRan) {
        if (args.size() > Console::kMaxLineLength || args.find('\n') != std::string::npos ||
            (!args.empty() && (isBlank(args.front()) || isBlank(args.back())))) {
            fuzz::fail("a line ran that is not one whole trimmed line within the bound (%zu bytes)", args.size());
        }
        // Lines run in the order sent.
        at = sent.find(args, at);
        if (at == std::string::npos) {
            fuzz::fail("a line ran that the client did not send in that order");
        }
        at += args.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int port = 0;
    static Console* console = startConsole(&port);
    (void)console;
    Scheduler* scheduler = getMainScheduler();
    gRan.clear();
    const int fd = connectTo(port);
    size_t sent = 0;
    bool ended = false;
    bool closed = false;
    for (long i = 0; !closed; ++i) {
        if (i == kMostIterations) {
            fuzz::fail("the console neither served nor dropped the client");
        }
        if (sent < size) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != ENOTCONN) {
                sent = size;  // dropped: allowed
            }
        }
        if (sent == size && !ended) {
            ended = ::shutdown(fd, SHUT_WR) == 0 || errno != ENOTCONN;
        }
        const size_t before = gRan.size();
        scheduler->runFunctionsToBePerformedInDurozThread();
        if (gRan.size() > before + 1) {
            fuzz::fail("one frame ran %zu lines of one client", gRan.size() - before);
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        closed = ended && (n == 0 || (n < 0 && errno != EAGAIN && errno != ENOTCONN));
        if (n < 0) {
            std::this_thread::yield();
        }
    }
    ::close(fd);
    checkArguments(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
