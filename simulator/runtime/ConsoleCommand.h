#pragma once
#include <functional>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "engine/base/Console.h"

class FileServer;
class RuntimeProtocol;

// Lets a remote development tool drive the simulator through the engine's
// console: the command "sendrequest" takes a JSON request, runs it on the
// main thread and answers on the client's connection with a framed JSON
// reply (the byte 0x01, the reply's length in decimal, ":", the reply).
// Registering the command also starts the file server.
class ConsoleCommand {
public:
    static ConsoleCommand* getInstance();
    // Stops the console and forgets the instance.
    static void destroyInstance();

    ConsoleCommand(const ConsoleCommand&) = delete;
    ConsoleCommand& operator=(const ConsoleCommand&) = delete;
    ~ConsoleCommand();

    // Adds "sendrequest" to the director's console, listens on the console
    // port (on 127.0.0.1 only) and starts the file server on the upload port.
    void registerCommands();
    // From the console: hands the request to the main thread, holding the
    // client's connection open until the reply is written.
    void onConsoleRequest(int fd, const std::string& args);
    // Runs one request and writes its reply. A request that is not a JSON
    // object with a string "cmd" gets no reply.
    void dispatchRequest(const std::string& args, int fd);

    // The framed reply as it goes on the connection.
    static std::string frameReply(const std::string& json);

    // What the commands need of the runtime engine, which hands it down when
    // it registers them: its current runtime, and that runtime chosen for
    // the entry file when there is none yet. Unset, there is no runtime.
    struct RuntimeLink {
        std::function<RuntimeProtocol*()> current;
        std::function<RuntimeProtocol*()> chosenForEntry;
    };
    void setRuntimeLink(RuntimeLink link) { _runtimeLink = std::move(link); }

private:
    ConsoleCommand() = default;

    void runRuntimeHook(const std::string& cmd, const rapidjson::Document& request, rapidjson::Document& reply);
    void removeFiles(const rapidjson::Value& files, rapidjson::Document& reply);

    FileServer* _fileServer = nullptr;
    RuntimeLink _runtimeLink;
};
