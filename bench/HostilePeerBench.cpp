// What a hostile peer on loopback costs the others: the longest frame while
// a console client floods lines and never reads a reply (plain unknown
// commands, and the remote runtime's "sendrequest"), and how long a second
// tool waits for its reply while a first one stalls in an upload (claiming
// 200 MiB and sending 10 bytes, or dripping a byte every 2 s). Each case is
// cut off after CAP seconds (first argument, default 30): a figure at the
// cap means the game or the tool was held for all of it.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/ConsoleCommand.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/FileTransfer.pb.h"
#include "tests/support/NetworkFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The process's peak resident memory so far.
long peakResidentMiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = 0;
    while (status && std::fgets(line, sizeof(line), status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
            break;
        }
    }
    if (status) {
        std::fclose(status);
    }
    return kib / 1024;
}

int connectTo(int port, bool smallReceiveBuffer) {
    const int fd = duroz2d::test::connectToLoopback(port, smallReceiveBuffer ? 4096 : 0);
    if (fd < 0) {
        perror("connect");
        std::exit(1);
    }
    return fd;
}

// Frames run while the client floods the line and never reads; a thread
// closes the client at the cap, which ends a send that waits for it.
void floodConsole(const char* what, int port, const std::string& line, double cap) {
    const int client = connectTo(port, true);
    std::atomic<bool> done{false};
    std::thread flooder([&] {
        std::string flood;
        while (flood.size() < 64 * 1024) {
            flood += line;
        }
        const Clock::time_point start = Clock::now();
        while (!done && secondsSince(start) < cap) {
            if (send(client, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) {
                break;  // dropped
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Unread replies make the close a reset, which ends a waiting send.
        close(client);
    });
    duroz2d::Scheduler* scheduler = duroz2d::Director::getInstance()->getScheduler();
    const Clock::time_point start = Clock::now();
    double longest = 0;
    long frames = 0;
    while (secondsSince(start) < std::min(cap, 5.0)) {
        const Clock::time_point frame = Clock::now();
        scheduler->runFunctionsToBePerformedInDurozThread();
        longest = std::max(longest, secondsSince(frame));
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
    flooder.join();
    scheduler->runFunctionsToBePerformedInDurozThread();
    std::printf("%-44s longest frame %9.3f ms over %ld frames, peak RSS %ld MiB\n", what, longest * 1000, frames,
                peakResidentMiB());
}

std::string package(const std::string& path, uint64_t bodySize) {
    runtime::FileSendProtos message;
    message.set_file_path(path);
    message.set_package_index(1);
    message.set_package_total(1);
    message.set_body_size(bodySize);
    message.set_compression(runtime::FileSendProtos::NO_COMPRESS);
    message.set_modify_time(1);
    const std::string bytes = message.SerializeAsString();
    std::string frame = "RuntimeSend:";
    frame += '\x01';
    frame += '\x00';
    frame += static_cast<char>(bytes.size() & 0xFF);
    frame += static_cast<char>(bytes.size() >> 8);
    return frame + bytes;
}

// Seconds until a second tool has the reply to a one-byte file, while the
// first stalls as told.
void stallUpload(const char* what, int port, bool drip, double cap) {
    const int stalled = connectTo(port, false);
    const std::string head = package("stalled.bin", 200u << 20);
    std::atomic<bool> done{false};
    std::thread staller([&] {
        if (!drip) {
            send(stalled, (head + "0123456789").data(), head.size() + 10, MSG_NOSIGNAL);
            return;
        }
        for (size_t at = 0; at < head.size() && !done; ++at) {
            if (send(stalled, head.data() + at, 1, MSG_NOSIGNAL) <= 0) {
                return;
            }
            for (int i = 0; i < 200 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int second = connectTo(port, false);
    timeval timeout{static_cast<time_t>(cap), 0};
    setsockopt(second, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    const Clock::time_point start = Clock::now();
    const std::string file = package("second.txt", 1) + "s";
    send(second, file.data(), file.size(), MSG_NOSIGNAL);
    char header[18];
    size_t got = 0;
    while (got < sizeof(header)) {
        const ssize_t n = recv(second, header + got, sizeof(header) - got, 0);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    const double waited = secondsSince(start);
    done = true;
    staller.join();
    close(second);
    close(stalled);
    std::printf("%-44s second tool waited %9.3f s%s\n", what, waited, got < sizeof(header) ? " (no reply)" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const double cap = argc > 1 ? std::atof(argv[1]) : 30.0;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    duroz2d::setLogSink([](const std::string&) {});
    char folder[] = "/tmp/duroz-hostile-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 1;
    }
    duroz2d::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    reader->setConsolePort(0);
    reader->setUploadPort(0);
    ConsoleCommand::getInstance()->registerCommands();
    duroz2d::Console* console = duroz2d::Director::getInstance()->getConsole();
    console->stop();
    const int consolePort = 47000 + getpid() % 1000;
    if (!console->listenOnTCP(consolePort)) {
        return 1;
    }
    floodConsole("console, unknown commands, never read:", consolePort, "nosuch command\n", cap);
    floodConsole("console, sendrequest, never read:", consolePort, "sendrequest {\"cmd\":\"getversion\"}\n", cap);

    FileServer* server = FileServer::getInstance();
    server->shutdown();
    server->setIdleTimeout(static_cast<int>(cap * 1000));
    if (!server->startListening(0)) {
        return 1;
    }
    stallUpload("file server, 200 MiB claimed, 10 bytes sent:", server->getListeningPort(), false, cap);
    stallUpload("file server, a byte every 2 s:", server->getListeningPort(), true, cap);
    ConsoleCommand::destroyInstance();
    FileServer::destroyInstance();
    const std::string remove = std::string("rm -rf ") + folder;
    return system(remove.c_str()) == 0 ? 0 : 1;
}
