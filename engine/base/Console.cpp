#include "engine/base/Console.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_map>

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
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, static_cast<int>(kMaxClients)) != 0) {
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
    if (pipe2(_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        duroz2d::log("Console: no wake-up pipe: %s", std::strerror(errno));
        close(fd);
        return false;
    }
    _listenFd = fd;
    _stopping = false;
    _scheduler = getMainScheduler();
    _scheduler->retain();
    _thread = std::thread(&Console::serve, this, fd, _wakeFds[0], _scheduler);
    return true;
}

void Console::stop() {
    if (!isListening()) {
        return;
    }
    _stopping = true;
    const char wake = 1;
    if (write(_wakeFds[1], &wake, 1) < 0 && errno != EAGAIN) {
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

namespace {

using Clock = std::chrono::steady_clock;

// Sends what the socket takes now: the bytes sent, or -1 when the peer is
// gone or the socket fails.
ssize_t sendNow(int fd, const char* bytes, size_t count) {
    size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::send(fd, bytes + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            return -1;
        }
    }
    return static_cast<ssize_t>(sent);
}

void wakeThrough(int wakeFd) {
    const char wake = 1;
    if (wakeFd >= 0 && write(wakeFd, &wake, 1) < 0 && errno != EAGAIN) {
        duroz2d::log("Console: cannot wake its thread: %s", std::strerror(errno));
    }
}

// A client's descriptor and what waits to be written to it. The descriptor
// closes when the console's thread and everything that holds the client (a
// line queued for the main thread, a command that answers later) have let
// go of it, so that its number cannot pass to another client meanwhile.
struct ClientSocket {
    ClientSocket(int fd, int wakeFd) : fd(fd), _wakeFd(wakeFd) {}
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // From any thread; never waits for the peer.
    void write(const std::string& text);
    // On the console's thread, when the socket can take more: false when
    // nothing was written.
    bool flush();
    bool hasOutput() {
        std::lock_guard<std::mutex> lock(_mutex);
        return !_output.empty();
    }
    bool isDropped() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _dropped;
    }
    // Ends the connection both ways; nothing more is written or run. A
    // reason is logged; none for a client that is gone.
    void drop(const char* why);
    void wake() {
        std::lock_guard<std::mutex> lock(_mutex);
        wakeThrough(_wakeFd);
    }
    // The console's thread no longer serves the client: what a holder
    // writes later goes out as far as the socket takes it at once.
    void detach() {
        std::lock_guard<std::mutex> lock(_mutex);
        _wakeFd = -1;
        _output.clear();
    }

    const int fd;
    // A line of the client's waits for the main thread, or runs there.
    std::atomic<bool> linePending{false};

private:
    void dropLocked(const char* why);

    std::mutex _mutex;
    std::string _output;
    int _wakeFd;
    bool _dropped = false;
};

// The clients of every console by descriptor, for sendText. Never
// destroyed: a client held by a static may outlive the statics of this file.
struct ClientRegistry {
    std::mutex mutex;
    std::unordered_map<int, std::weak_ptr<ClientSocket>> clients;
};

ClientRegistry& registry() {
    static auto* clients = new ClientRegistry();
    return *clients;
}

std::shared_ptr<ClientSocket> registerClient(int fd, int wakeFd) {
    auto client = std::make_shared<ClientSocket>(fd, wakeFd);
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().clients[fd] = client;
    return client;
}

std::shared_ptr<ClientSocket> findClient(int fd) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto found = registry().clients.find(fd);
    return found == registry().clients.end() ? nullptr : found->second.lock();
}

ClientSocket::~ClientSocket() {
    // Forgotten before the number is free for another client.
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto found = registry().clients.find(fd);
    if (found != registry().clients.end() && found->second.expired()) {
        registry().clients.erase(found);
    }
    close(fd);
}

void ClientSocket::write(const std::string& text) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_dropped || text.empty()) {
        return;
    }
    if (!_output.empty()) {
        if (_output.size() > Console::kMaxPendingOutput) {
            dropLocked("does not read its replies");
        } else {
            _output += text;
        }
        return;
    }
    const ssize_t sent = sendNow(fd, text.data(), text.size());
    if (sent < 0) {
        _dropped = true;  // gone: its reading end sees to the rest
        wakeThrough(_wakeFd);
    } else if (static_cast<size_t>(sent) < text.size() && _wakeFd < 0) {
        duroz2d::log("Console: client %d has left; %zu bytes of a reply are not written", fd,
                     text.size() - static_cast<size_t>(sent));
    } else if (static_cast<size_t>(sent) < text.size()) {
        _output.assign(text, static_cast<size_t>(sent), std::string::npos);
        wakeThrough(_wakeFd);
    }
}

bool ClientSocket::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_dropped || _output.empty()) {
        return false;
    }
    const ssize_t sent = sendNow(fd, _output.data(), _output.size());
    if (sent < 0) {
        _dropped = true;
        _output.clear();
        return false;
    }
    _output.erase(0, static_cast<size_t>(sent));
    if (_output.empty()) {
        std::string().swap(_output);  // a large reply's memory goes with it
    }
    return sent > 0;
}

void ClientSocket::drop(const char* why) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_dropped) {
        dropLocked(why);
    }
}

void ClientSocket::dropLocked(const char* why) {
    if (why) {
        duroz2d::log("Console: client %d %s; it is dropped", fd, why);
    }
    _dropped = true;
    std::string().swap(_output);
    shutdown(fd, SHUT_RDWR);
    wakeThrough(_wakeFd);
}

// What the console's thread keeps of a client it serves.
struct Client {
    std::shared_ptr<ClientSocket> socket;
    std::string input;  // read, not yet taken as lines
    bool reading = true;
    Clock::time_point lastActive;
};

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool hasWholeLine(const Client& client) { return client.input.find('\n') != std::string::npos; }

// Reads what the client sent, unless it has a line to run first.
void readFrom(Client& client, Clock::time_point now) {
    char buffer[4096];
    const ssize_t n = recv(client.socket->fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n > 0) {
        client.input.append(buffer, static_cast<size_t>(n));
        client.lastActive = now;
    } else if (n == 0) {
        client.reading = false;  // its lines read so far still run
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        client.socket->drop("fails");
    }
}

// The next line of the client that is not blank, or "" when none is whole.
// A line longer than the limit drops the client.
std::string takeLine(Client& client) {
    for (;;) {
        const size_t end = client.input.find('\n');
        if (end == std::string::npos ? client.input.size() > Console::kMaxLineLength
                                     : end > Console::kMaxLineLength) {
            client.socket->drop("sent a line over the limit");
            return std::string();
        }
        if (end == std::string::npos) {
            return std::string();
        }
        std::string line = trimmed(client.input.substr(0, end));
        client.input.erase(0, end + 1);
        if (!line.empty()) {
            return line;
        }
    }
}

// Whether the console's thread is done with the client.
bool isFinished(const Client& client, Clock::time_point now, int idleTimeoutMs) {
    ClientSocket& socket = *client.socket;
    if (socket.isDropped()) {
        return true;
    }
    if (socket.linePending) {
        return false;  // the main thread has it
    }
    if (idleTimeoutMs > 0 && now - client.lastActive >= std::chrono::milliseconds(idleTimeoutMs)) {
        socket.drop("was silent too long");
        return true;
    }
    return !client.reading && !hasWholeLine(client) && !socket.hasOutput();
}

// How long poll may wait: until the first client falls silent too long.
int pollTimeout(const std::vector<Client>& clients, Clock::time_point now, int idleTimeoutMs) {
    if (idleTimeoutMs <= 0 || clients.empty()) {
        return -1;
    }
    Clock::time_point first = Clock::time_point::max();
    for (const Client& client : clients) {
        first = std::min(first, client.lastActive + std::chrono::milliseconds(idleTimeoutMs));
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(first - now).count() + 1;
    return static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX));
}

// What to wait for of a client. One with a line to run is not read: its
// lines wait in its own socket, not in the main thread's queue.
pollfd pollOf(Client& client, Clock::time_point now) {
    const bool pending = client.socket->linePending;
    if (pending) {
        client.lastActive = now;  // the wait is the main thread's
    }
    const bool wantsInput = client.reading && !pending && !hasWholeLine(client);
    const bool hasOutput = client.socket->hasOutput();
    return {client.socket->fd, static_cast<short>((wantsInput ? POLLIN : 0) | (hasOutput ? POLLOUT : 0)), 0};
}

// Writes, reads and hands on the client's next line as poll found it;
// true when the console's thread is done with the client.
template <typename QueueLine>
bool serveClient(Client& client, const pollfd& polled, Clock::time_point now, int idleTimeoutMs,
                 const QueueLine& queueLine) {
    ClientSocket& socket = *client.socket;
    if ((polled.revents & POLLOUT) && socket.flush()) {
        client.lastActive = now;
    }
    if ((polled.revents & (POLLIN | POLLHUP | POLLERR)) && (polled.events & POLLIN)) {
        readFrom(client, now);
    }
    if (polled.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        socket.drop(nullptr);  // reset by the peer: gone
    }
    if (!socket.linePending && !socket.isDropped()) {
        std::string line = takeLine(client);
        if (!line.empty()) {
            socket.linePending = true;
            queueLine(client.socket, std::move(line));
        }
    }
    if (!isFinished(client, now, idleTimeoutMs)) {
        return false;
    }
    shutdown(socket.fd, SHUT_RD);
    socket.detach();
    return true;
}

// Takes every client waiting, so that none waits on the backlog; one past
// the most is closed as it connects.
void acceptWaiting(int listenFd, short revents, std::vector<Client>& clients, int wakeFd, Clock::time_point now) {
    pollfd waiting{listenFd, POLLIN, revents};
    for (size_t taken = 0; (waiting.revents & POLLIN) && taken <= Console::kMaxClients; ++taken) {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0 && clients.size() >= Console::kMaxClients) {
            close(fd);
        } else if (fd >= 0) {
            clients.push_back({registerClient(fd, wakeFd), std::string(), true, now});
        }
        if (fd < 0 || poll(&waiting, 1, 0) <= 0) {
            break;
        }
    }
}

}  // namespace

void Console::sendText(int fd, const std::string& text) {
    if (std::shared_ptr<ClientSocket> client = findClient(fd)) {
        client->write(text);
    } else {
        const ssize_t sent = sendNow(fd, text.data(), text.size());
        if (sent >= 0 && static_cast<size_t>(sent) < text.size()) {
            duroz2d::log("Console: descriptor %d took %zd bytes of a reply of %zu", fd, sent, text.size());
        }
    }
}

void Console::serve(int listenFd, int wakeFd, Scheduler* scheduler) {
    std::vector<Client> clients;
    const std::shared_ptr<Console*> self = _self;
    const auto queueLine = [self, scheduler](const std::shared_ptr<ClientSocket>& socket, std::string line) {
        scheduler->performFunctionInDurozThread([self, socket, line = std::move(line)] {
            Console* console = *self;
            if (console && !socket->isDropped()) {
                console->_currentClient = socket;
                console->runLine(socket->fd, line);
                console->_currentClient.reset();
            }
            socket->linePending = false;
            socket->wake();  // its next line can be read
        });
    };
    std::vector<pollfd> polled;
    while (!_stopping) {
        const int idleTimeoutMs = _idleTimeoutMs;
        Clock::time_point now = Clock::now();
        polled.assign({{wakeFd, POLLIN, 0}, {listenFd, POLLIN, 0}});
        for (Client& client : clients) {
            polled.push_back(pollOf(client, now));
        }
        if (poll(polled.data(), polled.size(), pollTimeout(clients, now, idleTimeoutMs)) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (_stopping || (polled[1].revents & (POLLERR | POLLHUP | POLLNVAL))) {
            // Stopped, or a listener that can no longer accept (a descriptor
            // that never listened hangs up at once).
            break;
        }
        char drained[64];
        while (read(wakeFd, drained, sizeof(drained)) > 0) {
        }
        now = Clock::now();
        // Clients first: a client accepted now is not among the polled.
        for (size_t i = clients.size(); i-- > 0;) {
            if (serveClient(clients[i], polled[i + 2], now, idleTimeoutMs, queueLine)) {
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        acceptWaiting(listenFd, polled[1].revents, clients, _wakeFds[1], now);
    }
    for (Client& client : clients) {
        client.socket->detach();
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
