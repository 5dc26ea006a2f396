#include "engine/base/Console.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"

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

Console::~Console() {
    stop();
    *_self = nullptr;
}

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
    if (pipe2(_wakeFds, O_CLOEXEC) != 0) {
        duroz2d::log("Console: no wake-up pipe: %s", std::strerror(errno));
        close(fd);
        return false;
    }
    _listenFd = fd;
    _scheduler = getMainScheduler();
    _scheduler->retain();
    _thread = std::thread(&Console::serve, this, fd, _wakeFds[0], _scheduler);
    return true;
}

void Console::stop() {
    if (!isListening()) {
        return;
    }
    const char wake = 1;
    if (write(_wakeFds[1], &wake, 1) < 0) {
        duroz2d::log("Console: cannot wake its thread: %s", std::strerror(errno));
    }
    if (_thread.joinable()) {
        _thread.join();
    }
    close(_wakeFds[0]);
    close(_wakeFds[1]);
    _wakeFds[0] = _wakeFds[1] = -1;
    close(_listenFd);
    _listenFd = -1;
    _scheduler->release();
    _scheduler = nullptr;
    _pendingLog.clear();
}

void Console::sendText(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

namespace {

// The descriptor of a client closes when the console's thread and every
// command line it queued for the main thread have let go of it.
struct ClientSocket {
    explicit ClientSocket(int fd) : fd(fd) {}
    ~ClientSocket() { close(fd); }
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;
    int fd;
};

struct Client {
    std::shared_ptr<ClientSocket> socket;
    std::string line;
};

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void Console::serve(int listenFd, int wakeFd, Scheduler* scheduler) {
    std::vector<Client> clients;
    const std::shared_ptr<Console*> self = _self;
    for (;;) {
        std::vector<pollfd> polled{{wakeFd, POLLIN, 0}, {listenFd, POLLIN, 0}};
        for (const Client& client : clients) {
            polled.push_back({client.socket->fd, POLLIN, 0});
        }
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Stopped, or a listener that can no longer accept (a descriptor
        // that never listened hangs up at once).
        if (polled[0].revents || (polled[1].revents & (POLLERR | POLLHUP | POLLNVAL))) {
            break;
        }
        // Clients first: a client accepted now is not among the polled.
        for (size_t i = clients.size(); i-- > 0;) {
            if (!polled[i + 2].revents) {
                continue;
            }
            Client& client = clients[i];
            char buffer[4096];
            const ssize_t n = recv(client.socket->fd, buffer, sizeof(buffer), 0);
            bool keep = n > 0;
            for (ssize_t k = 0; keep && k < n; ++k) {
                if (buffer[k] != '\n') {
                    // A line longer than the limit ends the client.
                    keep = client.line.size() < kMaxLineLength;
                    client.line.push_back(buffer[k]);
                    continue;
                }
                const std::string line = trimmed(client.line);
                client.line.clear();
                if (line.empty()) {
                    continue;
                }
                const std::shared_ptr<ClientSocket> socket = client.socket;
                scheduler->performFunctionInDurozThread([self, socket, line] {
                    if (Console* console = *self) {
                        console->_currentClient = socket;
                        console->runLine(socket->fd, line);
                        console->_currentClient.reset();
                    }
                });
            }
            if (!keep) {
                shutdown(client.socket->fd, SHUT_RD);
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (polled[1].revents & POLLIN) {
            const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0 && clients.size() >= kMaxClients) {
                close(fd);
            } else if (fd >= 0) {
                clients.push_back({std::make_shared<ClientSocket>(fd), std::string()});
            }
        }
    }
    clients.clear();
}

void Console::runLine(int fd, const std::string& line) {
    const size_t end = line.find_first_of(" \t");
    const std::string name = line.substr(0, end);
    const std::string args = end == std::string::npos ? std::string() : trimmed(line.substr(end));
    const Command* command = getCommand(name);
    if (!command) {
        sendText(fd, "Unknown command '" + name + "'.\n");
        return;
    }
    if (command->getCallback()) {
        // A copy: the callback may change the commands.
        const Command::Callback callback = command->getCallback();
        callback(fd, args);
    }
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
