#include "engine/base/Console.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace duroz2d {

namespace {

const char* const kLoopback = "127.0.0.1";

template <class List>
auto findByName(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const Console::Command& c) { return c.getName() == name; });
}

template <class List>
void putByName(List& list, const Console::Command& cmd) {
    auto found = findByName(list, cmd.getName());
    if (found != list.end()) {
        *found = cmd;
    } else {
        list.push_back(cmd);
    }
}

template <class List>
void eraseByName(List& list, const std::string& name) {
    auto found = findByName(list, name);
    if (found != list.end()) {
        list.erase(found);
    }
}

bool isLoopback(const std::string& address) {
    return address.empty() || address == kLoopback || address == "localhost";
}

}  // namespace

Console::Command::Command(const std::string& name, const std::string& help, const Callback& callback)
    : _name(name), _help(help), _callback(callback) {}

void Console::Command::addSubCommand(const Command& subCmd) { putByName(_subCommands, subCmd); }

const Console::Command* Console::Command::getSubCommand(const std::string& subCmdName) const {
    auto found = findByName(_subCommands, subCmdName);
    return found == _subCommands.end() ? nullptr : &*found;
}

void Console::Command::delSubCommand(const std::string& subCmdName) { eraseByName(_subCommands, subCmdName); }

Console::Console() = default;

Console::~Console() { stop(); }

bool Console::listenOnTCP(int port) {
    if (isListening()) {
        duroz2d::log("Console: already listening; stop it before listening again");
        return false;
    }
    if (port < 0 || port > 65535) {
        duroz2d::log("Console: no TCP port %d", port);
        return false;
    }
    if (!isLoopback(_bindAddress)) {
        duroz2d::log("Console: listens on %s only, not on %s", kLoopback, _bindAddress.c_str());
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        duroz2d::log("Console: no socket: %s", std::strerror(errno));
        return false;
    }
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 5) != 0) {
        duroz2d::log("Console: cannot listen on %s:%d: %s", kLoopback, port, std::strerror(errno));
        close(fd);
        return false;
    }
    return startListening(fd);
}

bool Console::listenOnFileDescriptor(int fd) {
    if (isListening()) {
        duroz2d::log("Console: already listening; stop it before listening again");
        return false;
    }
    if (fd < 0 || fcntl(fd, F_GETFD) == -1) {
        duroz2d::log("Console: descriptor %d is not open", fd);
        return false;
    }
    return startListening(fd);
}

bool Console::startListening(int fd) {
    _listenFd = fd;
    return true;
}

void Console::stop() {
    if (!isListening()) {
        return;
    }
    close(_listenFd);
    _listenFd = -1;
    _pendingLog.clear();
}

void Console::addCommand(const Command& cmd) { putByName(_commands, cmd); }

void Console::addSubCommand(const std::string& cmdName, const Command& subCmd) {
    Command* cmd = findCommand(cmdName);
    if (!cmd) {
        duroz2d::log("Console: no command '%s' to add '%s' to", cmdName.c_str(), subCmd.getName().c_str());
        return;
    }
    cmd->addSubCommand(subCmd);
}

void Console::addSubCommand(Command& cmd, const Command& subCmd) { cmd.addSubCommand(subCmd); }

const Console::Command* Console::getCommand(const std::string& cmdName) const {
    auto found = findByName(_commands, cmdName);
    return found == _commands.end() ? nullptr : &*found;
}

const Console::Command* Console::getSubCommand(const std::string& cmdName, const std::string& subCmdName) const {
    const Command* cmd = getCommand(cmdName);
    return cmd ? cmd->getSubCommand(subCmdName) : nullptr;
}

const Console::Command* Console::getSubCommand(const Command& cmd, const std::string& subCmdName) const {
    return cmd.getSubCommand(subCmdName);
}

void Console::delCommand(const std::string& cmdName) { eraseByName(_commands, cmdName); }

void Console::delSubCommand(const std::string& cmdName, const std::string& subCmdName) {
    Command* cmd = findCommand(cmdName);
    if (cmd) {
        cmd->delSubCommand(subCmdName);
    }
}

void Console::delSubCommand(Command& cmd, const std::string& subCmdName) { cmd.delSubCommand(subCmdName); }

Console::Command* Console::findCommand(const std::string& cmdName) {
    return const_cast<Command*>(getCommand(cmdName));
}

void Console::log(const char* buf) {
    if (!buf || !isListening()) {
        return;
    }
    if (_pendingLog.size() == kMaxPendingLogLines) {
        _pendingLog.pop_front();
    }
    _pendingLog.emplace_back(buf);
}

std::vector<std::string> Console::takePendingLog() {
    std::vector<std::string> lines(_pendingLog.begin(), _pendingLog.end());
    _pendingLog.clear();
    return lines;
}

}  // namespace duroz2d
