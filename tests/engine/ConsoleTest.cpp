#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Console.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

// A port nothing listens on at the moment.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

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
