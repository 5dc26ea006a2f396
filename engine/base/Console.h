#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace duroz2d {

class Scheduler;

// The engine's debug console: a table of named commands, each with its
// sub-commands, and a TCP listener for the clients that type them. The
// listener only ever binds the loopback address: the console runs what it is
// told, and nothing outside this machine may tell it.
class Console : public Ref {
public:
    // One command: a name, a help line, what it runs with the client's
    // descriptor and the rest of the line, and its sub-commands by name.
    class Command {
    public:
        using Callback = std::function<void(int fd, const std::string& args)>;

        Command() = default;
        Command(const std::string& name, const std::string& help, const Callback& callback = nullptr);

        const std::string& getName() const { return _name; }
        const std::string& getHelp() const { return _help; }
        const Callback& getCallback() const { return _callback; }

        // A sub-command of the same name is replaced.
        void addSubCommand(const Command& subCmd);
        // Null when there is none of that name; valid until the sub-commands change.
        const Command* getSubCommand(const std::string& subCmdName) const;
        void delSubCommand(const std::string& subCmdName);

    private:
        std::string _name;
        std::string _help;
        Callback _callback;
        std::vector<Command> _subCommands;
    };

    // Lines of log kept for the clients at the most; older ones are dropped.
    static constexpr size_t kMaxPendingLogLines = 256;
    // Clients served at once; a further one is closed as it connects.
    static constexpr size_t kMaxClients = 16;
    // The longest command line; a client that sends a longer one is closed.
    static constexpr size_t kMaxLineLength = 64 * 1024;

    // Keeps a client's descriptor open while held: a command that answers
    // later holds its client, so the descriptor cannot be closed and reused
    // by another client before the answer is written.
    using ClientHold = std::shared_ptr<void>;
    // The client whose command runs now; empty outside a command.
    ClientHold holdCurrentClient() const { return _currentClient; }

    // Writes the whole text to a client; a client gone is ignored.
    static void sendText(int fd, const std::string& text);

    Console();
    ~Console() override;

    // Listens on 127.0.0.1 at the port. False when already listening, for a
    // port outside 0..65535, or when the socket cannot be bound.
    bool listenOnTCP(int port);
    // Takes a descriptor that already listens; the console closes it on stop.
    // False when already listening or for a descriptor that is not open.
    bool listenOnFileDescriptor(int fd);
    // Closes the listener; nothing when not listening.
    void stop();
    bool isListening() const { return _listenFd >= 0; }

    // The address asked for. Any address but the loopback one is refused
    // when the console listens, with a log line, and 127.0.0.1 is used.
    void setBindAddress(const std::string& address) { _bindAddress = address; }
    const std::string& getBindAddress() const { return _bindAddress; }

    // A command of the same name is replaced.
    void addCommand(const Command& cmd);
    void addSubCommand(const std::string& cmdName, const Command& subCmd);
    void addSubCommand(Command& cmd, const Command& subCmd);
    // Null when there is none; valid until the commands change.
    const Command* getCommand(const std::string& cmdName) const;
    const Command* getSubCommand(const std::string& cmdName, const std::string& subCmdName) const;
    const Command* getSubCommand(const Command& cmd, const std::string& subCmdName) const;
    void delCommand(const std::string& cmdName);
    void delSubCommand(const std::string& cmdName, const std::string& subCmdName);
    void delSubCommand(Command& cmd, const std::string& subCmdName);

    // Keeps the text for the clients while the console listens; a null
    // text, or one logged while nobody can be listening, is dropped.
    void log(const char* buf);
    // The lines kept so far, oldest first; the console forgets them.
    std::vector<std::string> takePendingLog();

private:
    Command* findCommand(const std::string& cmdName);
    bool startListening(int fd);
    // The console's thread: accepts clients and reads their lines.
    void serve(int listenFd, int wakeFd, Scheduler* scheduler);
    // On the main thread: the command named first on the line runs with the
    // rest of the line, trimmed; an unknown name is answered with one line.
    void runLine(int fd, const std::string& line);

    // The client whose line runs now on the main thread.
    ClientHold _currentClient;

    // Null once the console is gone: what its thread queued for the main
    // thread then runs nothing.
    std::shared_ptr<Console*> _self = std::make_shared<Console*>(this);
    std::thread _thread;
    // The main scheduler when listening began, held until the
    // console stops: the thread queues commands on it.
    Scheduler* _scheduler = nullptr;
    int _wakeFds[2] = {-1, -1};

    std::vector<Command> _commands;
    std::string _bindAddress;
    int _listenFd = -1;
    std::deque<std::string> _pendingLog;
};
DUROZ_REF_AT_OFFSET_ZERO(Console);

}  // namespace duroz2d
