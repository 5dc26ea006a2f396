// duroz-loopback-serve [--connections N] COMMAND [ARGUMENT...]
//
// Runs the command beside the tests' loopback HTTP and WebSocket servers:
// their bases reach it as DUROZ_HTTP_URL ("http://127.0.0.1:PORT") and
// DUROZ_WS_URL ("ws://127.0.0.1:PORT"). Exits with the command's status;
// a command still running after 60 s is killed (status 124). Each server
// takes at most N connections (default 64).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/NetworkFixtures.h"
#include "tests/support/WebSocketFixtures.h"

int main(int argc, char** argv) {
    int first = 1;
    size_t connections = duroz2d::test::LoopbackHttpServer::kMaxConnections;
    if (argc > 2 && std::string(argv[1]) == "--connections") {
        connections = std::strtoul(argv[2], nullptr, 10);
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: duroz-loopback-serve [--connections N] COMMAND [ARGUMENT...]\n");
        return 2;
    }
    duroz2d::test::LoopbackHttpServer http(connections);
    duroz2d::test::LoopbackWebSocketServer ws(connections);
    setenv("DUROZ_HTTP_URL", http.url("").c_str(), 1);
    setenv("DUROZ_WS_URL", ws.url("").c_str(), 1);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::fprintf(stderr, "duroz-loopback-serve: %s ran out of time\n", argv[first]);
            return 124;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
