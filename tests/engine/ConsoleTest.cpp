#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Console.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {
namespace {

int freePort() { return freeLoopbackPort(); }

// The local address, as the kernel lists it, of the socket listening on the port.
std::string listeningAddress(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        size_t colon = local.find(':');
        if (state == "0A" && std::stoi(local.substr(colon + 1), nullptr, 16) == port) {
            return local.substr(0, colon);
        }
    }
    return "";
}

int connectTo(int port, int receiveBuffer = 0) {
    const int fd = connectToLoopback(port, receiveBuffer);
    EXPECT_GE(fd, 0);
    return fd;
}

// Runs the main thread's queue until the client has a line, or 5 s passed.
std::string answerOf(int fd) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        Director::getInstance()->getScheduler()->runFunctionsToBePerformedInDurozThread();
        char buffer[256];
        const ssize_t n = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            return text + "(closed)";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return text;
}

void sendAll(int fd, const std::string& text) {
    ASSERT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
}

// Lines are read on the console's thread and run on the main one; the
// rest of the line, trimmed, is the argument text.
TEST(ConsoleTest, ClientLinesRunTheirCommandsOnTheMainThread) {
    Console console;
    const std::thread::id main = std::this_thread::get_id();
    console.addCommand(Console::Command("echo", "", [main](int fd, const std::string& args) {
        Console::sendText(fd, (std::this_thread::get_id() == main ? "main:" : "other:") + args + "\n");
    }));
    const int port = freePort();
    ASSERT_TRUE(console.listenOnTCP(port));
    const int client = connectTo(port);
    struct Case {
        std::string line;
        std::string answer;
    };
    for (const Case& c : std::vector<Case>{
             {"echo   two  words \r\n", "main:two  words\n"},
             {"echo\n", "main:\n"},
             {"nosuch thing\n", "Unknown command 'nosuch'.\n"},
             // long lines run whole
             {"echo " + std::string(20000, 'x') + "\n", "main:" + std::string(20000, 'x') + "\n"},
         }) {
        sendAll(client, c.line);
        EXPECT_EQ(answerOf(client), c.answer) << c.line;
    }
    // A line past 64 KiB closes its client; the console serves the others.
    const int other = connectTo(port);
    std::string overlong(Console::kMaxLineLength + 10, 'x');
    send(client, overlong.data(), overlong.size(), MSG_NOSIGNAL);
    EXPECT_EQ(answerOf(client), "(closed)");
    sendAll(other, "echo still\n");
    EXPECT_EQ(answerOf(other), "main:still\n");
    close(other);
    close(client);
    console.stop();
}

// A client that leaves before its command ran keeps its descriptor until
// the command has answered: the answer cannot reach another client that got
// the same descriptor number.
TEST(ConsoleTest, AClientGoneKeepsItsDescriptorUntilItsCommandsRan) {
    Console console;
    int heldFd = -1;
    Console::ClientHold hold;
    console.addCommand(Console::Command("later", "", [&](int fd, const std::string&) {
        heldFd = fd;
        hold = console.holdCurrentClient();
    }));
    console.addCommand(Console::Command("now", "", [](int fd, const std::string&) { Console::sendText(fd, "now\n"); }));
    const int port = freePort();
    ASSERT_TRUE(console.listenOnTCP(port));
    const int first = connectTo(port);
    sendAll(first, "later\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!hold && std::chrono::steady_clock::now() < end) {
        Director::getInstance()->getScheduler()->runFunctionsToBePerformedInDurozThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(hold);
    close(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the console sees the client gone
    const int second = connectTo(port);
    sendAll(second, "now\n");
    EXPECT_EQ(answerOf(second), "now\n");
    EXPECT_NE(fcntl(heldFd, F_GETFD), -1);  // still the first client's
    hold.reset();
    EXPECT_EQ(fcntl(heldFd, F_GETFD), -1);
    close(second);
    console.stop();
}

// Sixteen clients at once: a seventeenth is closed as it connects, and a
// client gone before its answer is written leaves the console serving.
TEST(ConsoleTest, ClientsAreBoundedAndAClientGoneIsIgnored) {
    Console console;
    console.addCommand(Console::Command("hi", "", [](int fd, const std::string&) { Console::sendText(fd, "hi\n"); }));
    const int port = freePort();
    ASSERT_TRUE(console.listenOnTCP(port));
    std::vector<int> clients;
    for (size_t i = 0; i < Console::kMaxClients; ++i) {
        clients.push_back(connectTo(port));
        sendAll(clients.back(), "hi\n");
        EXPECT_EQ(answerOf(clients.back()), "hi\n");
    }
    const int extra = connectTo(port);
    EXPECT_EQ(answerOf(extra), "(closed)");
    close(extra);
    sendAll(clients[0], "hi\n");
    close(clients[0]);
    Director::getInstance()->getScheduler()->runFunctionsToBePerformedInDurozThread();
    sendAll(clients[1], "hi\n");
    EXPECT_EQ(answerOf(clients[1]), "hi\n");
    for (size_t i = 1; i < clients.size(); ++i) {
        close(clients[i]);
    }
    console.stop();
}

// A client that floods commands with big answers and never reads them:
// each frame runs at most one of its lines, no reply waits for the client,
// and once more than the bound waits for it the client is dropped, while
// another client is served as before.
TEST(ConsoleTest, AClientThatNeverReadsHoldsNoFrameAndIsDropped) {
    LogCapture logs;
    Console console;
    size_t runs = 0;
    const std::string reply(64 * 1024, 'r');
    console.addCommand(Console::Command("big", "", [&](int fd, const std::string&) {
        ++runs;
        Console::sendText(fd, reply);
    }));
    console.addCommand(Console::Command("echo", "", [](int fd, const std::string& args) {
        Console::sendText(fd, args + "\n");
    }));
    const int port = freePort();
    ASSERT_TRUE(console.listenOnTCP(port));
    const int flooder = connectTo(port, 4096);
    const int other = connectTo(port);
    std::string flood;
    for (int i = 0; i < 1000; ++i) {
        flood += "big\n";
    }
    size_t mostInOneFrame = 0;
    bool dropped = false;
    for (int frame = 0; frame < 20000 && !dropped; ++frame) {
        // as much as the console takes now; it stops reading while a line waits
        send(flooder, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        const size_t before = runs;
        Director::getInstance()->getScheduler()->runFunctionsToBePerformedInDurozThread();
        mostInOneFrame = std::max(mostInOneFrame, runs - before);
        dropped = logs.contains("does not read its replies; it is dropped");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(dropped);
    EXPECT_EQ(mostInOneFrame, 1u);
    // Replies past the kernel's buffers and the bound were never made.
    EXPECT_LT(runs * reply.size(), Console::kMaxPendingOutput + (32u << 20));
    sendAll(other, "echo still here\n");
    EXPECT_EQ(answerOf(other), "still here\n");
    close(flooder);
    close(other);
    console.stop();
}

// Clients that connect and say nothing are dropped once idle, and the
// places they held serve others.
TEST(ConsoleTest, SilentClientsAreDroppedAndGiveUpTheirPlaces) {
    LogCapture logs;
    Console console;
    console.setIdleTimeout(200);
    console.addCommand(Console::Command("hi", "", [](int fd, const std::string&) { Console::sendText(fd, "hi\n"); }));
    const int port = freePort();
    ASSERT_TRUE(console.listenOnTCP(port));
    std::vector<int> silent;
    for (size_t i = 0; i < Console::kMaxClients; ++i) {
        silent.push_back(connectTo(port));
        timeval timeout{10, 0};
        setsockopt(silent.back(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    }
    for (int fd : silent) {
        char byte;
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0);  // closed by the console
        close(fd);
    }
    EXPECT_EQ(logs.count("was silent too long; it is dropped"), Console::kMaxClients);
    const int late = connectTo(port);
    sendAll(late, "hi\n");
    EXPECT_EQ(answerOf(late), "hi\n");
    close(late);
    console.stop();
}

TEST(ConsoleTest, ListensOnTheLoopbackAddressOnly) {
    LogCapture logs;
    Console console;
    console.setBindAddress("0.0.0.0");
    int port = freePort();
    ASSERT_TRUE(console.listenOnTCP(port));
    EXPECT_EQ(listeningAddress(port), "0100007F");  // 127.0.0.1
    EXPECT_TRUE(logs.contains("Console: listens on 127.0.0.1 only, not on 0.0.0.0"));
    EXPECT_FALSE(console.listenOnTCP(port));
    console.stop();
    EXPECT_EQ(listeningAddress(port), "");
    EXPECT_FALSE(console.listenOnTCP(-1));
}

TEST(ConsoleTest, TakesADescriptorThatIsOpen) {
    Console console;
    EXPECT_FALSE(console.listenOnFileDescriptor(-1));
    int unused = socket(AF_INET, SOCK_STREAM, 0);
    close(unused);
    EXPECT_FALSE(console.listenOnFileDescriptor(unused));
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_TRUE(console.listenOnFileDescriptor(fd));
    EXPECT_TRUE(console.isListening());
}

TEST(ConsoleTest, CommandsAndSubCommandsByName) {
    LogCapture logs;
    Console console;
    int ran = 0;
    console.addCommand(Console::Command("fps", "frame rate", [&](int, const std::string&) { ++ran; }));
    console.addSubCommand("fps", Console::Command("on", "show it"));
    console.addSubCommand("missing", Console::Command("on", "show it"));
    EXPECT_TRUE(logs.contains("Console: no command 'missing' to add 'on' to"));
    ASSERT_NE(console.getCommand("fps"), nullptr);
    console.getCommand("fps")->getCallback()(0, "");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(console.getSubCommand("fps", "on")->getHelp(), "show it");
    // a command of the same name takes the old one's place
    console.addCommand(Console::Command("fps", "replaced"));
    EXPECT_EQ(console.getCommand("fps")->getHelp(), "replaced");
    EXPECT_EQ(console.getSubCommand("fps", "on"), nullptr);
    console.delCommand("fps");
    EXPECT_EQ(console.getCommand("fps"), nullptr);
    console.delSubCommand("fps", "on");  // nothing to delete
}

TEST(ConsoleTest, LogIsKeptWhileListeningAndBounded) {
    Console console;
    console.log("before");
    ASSERT_TRUE(console.listenOnTCP(freePort()));
    for (size_t i = 0; i < Console::kMaxPendingLogLines + 2; ++i) {
        console.log(std::to_string(i).c_str());
    }
    console.log(nullptr);
    std::vector<std::string> lines = console.takePendingLog();
    ASSERT_EQ(lines.size(), Console::kMaxPendingLogLines);
    EXPECT_EQ(lines.front(), "2");
    EXPECT_TRUE(console.takePendingLog().empty());
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
