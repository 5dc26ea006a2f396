#include "simulator/runtime/ConsoleCommand.h"

#include <cstdio>
#include <mutex>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "desktop/Window.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/host/GLViewImpl.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/LocalAddress.h"
#include "simulator/runtime/RuntimeHelpers.h"
#include "simulator/runtime/RuntimeProtocol.h"

namespace {

ConsoleCommand* g_consoleCommand = nullptr;

using Allocator = rapidjson::Document::AllocatorType;

rapidjson::Value textValue(const std::string& text, Allocator& allocator) {
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// {"key": text} as the reply's body, then "code": 0.
void answerBody(rapidjson::Document& reply, const char* key, const std::string& text) {
    Allocator& allocator = reply.GetAllocator();
    rapidjson::Value body(rapidjson::kObjectType);
    body.AddMember(rapidjson::StringRef(key), textValue(text, allocator), allocator);
    reply.AddMember("body", body, allocator);
    reply.AddMember("code", 0, allocator);
}

void answerCode(rapidjson::Document& reply) {
    reply.AddMember("code", 0, reply.GetAllocator());
}

const rapidjson::Value* pathOf(const rapidjson::Document& request) {
    auto found = request.FindMember("path");
    return found != request.MemberEnd() ? &found->value : nullptr;
}

// Members of another type than the commands read make the request one to
// ignore: "cmd" a string, "files" an array of strings, "path" a string.
bool hasExpectedTypes(const rapidjson::Document& request) {
    auto cmd = request.FindMember("cmd");
    if (cmd == request.MemberEnd() || !cmd->value.IsString()) {
        return false;
    }
    auto files = request.FindMember("files");
    if (files != request.MemberEnd()) {
        if (!files->value.IsArray()) {
            return false;
        }
        for (const rapidjson::Value& item : files->value.GetArray()) {
            if (!item.IsString()) {
                return false;
            }
        }
    }
    auto path = request.FindMember("path");
    return path == request.MemberEnd() || path->value.IsString();
}

void closeMainWindow() {
    auto* view = dynamic_cast<duroz2d::GLViewImpl*>(duroz2d::Director::getInstance()->getOpenGLView());
    desktop::Window* window = view ? view->getWindow() : nullptr;
    if (!window) {
        return;
    }
    // As the close box does: the owner decides, or the window closes.
    const desktop::WindowCallbacks callbacks = window->currentCallbacks();
    if (callbacks.closeRequested) {
        callbacks.closeRequested();
    } else {
        window->close();
    }
}

}  // namespace

ConsoleCommand* ConsoleCommand::getInstance() {
    if (!g_consoleCommand) {
        g_consoleCommand = new ConsoleCommand();
    }
    return g_consoleCommand;
}

void ConsoleCommand::destroyInstance() {
    delete g_consoleCommand;
    g_consoleCommand = nullptr;
}

ConsoleCommand::~ConsoleCommand() {
    duroz2d::Director::getInstance()->getConsole()->stop();
}

void ConsoleCommand::registerCommands() {
    duroz2d::Console* console = duroz2d::Director::getInstance()->getConsole();
    static std::once_flag built;
    static duroz2d::Console::Command sendRequest;
    std::call_once(built, [] {
        sendRequest = duroz2d::Console::Command(
            "sendrequest", "send command to runtime.Args[json format]",
            [](int fd, const std::string& args) { ConsoleCommand::getInstance()->onConsoleRequest(fd, args); });
    });
    console->addCommand(sendRequest);
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    // The console runs what it is told: it listens on the loopback address
    // whatever the bind address says.
    console->setBindAddress(reader->getBindAddress());
    console->listenOnTCP(reader->getConsolePort());
    _fileServer = FileServer::getInstance();
    _fileServer->startListening(reader->getUploadPort());
    _fileServer->loadFileInfo();
}

void ConsoleCommand::onConsoleRequest(int fd, const std::string& args) {
    duroz2d::Console::ClientHold hold = duroz2d::Director::getInstance()->getConsole()->holdCurrentClient();
    duroz2d::Director::getInstance()->getScheduler()->performFunctionInDurozThread([hold, fd, args] {
        (void)hold;  // kept until the reply is written
        if (g_consoleCommand) {
            g_consoleCommand->dispatchRequest(args, fd);
        }
    });
}

std::string ConsoleCommand::frameReply(const std::string& json) {
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "\x01%ld:", static_cast<long>(json.size()));
    return prefix + json;
}

void ConsoleCommand::runRuntimeHook(const std::string& cmd, const rapidjson::Document& request,
                                    rapidjson::Document& reply) {
    RuntimeProtocol* runtime = _runtimeLink.chosenForEntry ? _runtimeLink.chosenForEntry() : nullptr;
    if (!runtime) {
        return;
    }
    if (cmd == "start-logic") {
        runtime->onStartDebuger(request, reply);
    } else if (cmd == "clearcompile") {
        runtime->onClearCompile(request, reply);
    } else if (cmd == "precompile") {
        runtime->onPrecompile(request, reply);
    } else {
        runtime->onReload(request, reply);
    }
}

void ConsoleCommand::removeFiles(const rapidjson::Value& files, rapidjson::Document& reply) {
    Allocator& allocator = reply.GetAllocator();
    rapidjson::Value body(rapidjson::kObjectType);
    FileServer* server = _fileServer ? _fileServer : FileServer::getInstance();
    RuntimeProtocol* runtime = _runtimeLink.current ? _runtimeLink.current() : nullptr;
    duroz2d::FileUtils* fileUtils = duroz2d::FileUtils::getInstance();
    for (const rapidjson::Value& item : files.GetArray()) {
        const std::string name(item.GetString(), item.GetStringLength());
        // A name must stay below the receive root: another is refused as a
        // file that could not be deleted.
        if (!FileServer::isAcceptablePath(name)) {
            body.AddMember(textValue(name, allocator), rapidjson::Value(2), allocator);
            continue;
        }
        if (runtime) {
            runtime->onRemoveFile(name);
        }
        const std::string path = server->getReceiveRoot() + "/" + name;
        if (fileUtils->isFileExist(path)) {
            if (std::remove(path.c_str()) != 0) {
                body.AddMember(textValue(name, allocator), rapidjson::Value(2), allocator);
            }
        } else {
            body.AddMember(textValue(name, allocator), rapidjson::Value(1), allocator);
        }
        if (!fileUtils->isFileExist(path)) {
            server->dropFileInfo(name);
        }
    }
    reply.AddMember("body", body, allocator);
}

void ConsoleCommand::dispatchRequest(const std::string& args, int fd) {
    rapidjson::Document request;
    request.Parse<rapidjson::kParseIterativeFlag>(args.c_str(), args.size());
    if (request.HasParseError() || !request.IsObject() || !hasExpectedTypes(request)) {
        return;
    }
    auto cmdMember = request.FindMember("cmd");
    const std::string cmd(cmdMember->value.GetString(), cmdMember->value.GetStringLength());
    rapidjson::Document reply(rapidjson::kObjectType);
    Allocator& allocator = reply.GetAllocator();
    reply.AddMember("cmd", textValue(cmd, allocator), allocator);
    auto seq = request.FindMember("seq");
    if (seq != request.MemberEnd()) {
        reply.AddMember("seq", rapidjson::Value(seq->value, allocator), allocator);
    }

    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    if (cmd == "start-logic" || cmd == "clearcompile" || cmd == "precompile" || cmd == "reload") {
        runRuntimeHook(cmd, request, reply);
    } else if (cmd == "getversion") {
        answerBody(reply, "version", runtimeVersionString());
    } else if (cmd == "getfileinfo") {
        rapidjson::Value body(rapidjson::kObjectType);
        FileServer* server = _fileServer ? _fileServer : FileServer::getInstance();
        for (const auto& entry : server->getFileInfoEntries()) {
            body.AddMember(textValue(entry.first, allocator), textValue(entry.second, allocator), allocator);
        }
        reply.AddMember("body", body, allocator);
        answerCode(reply);
    } else if (cmd == "getEntryfile") {
        answerBody(reply, "entryfile", reader->getEntryFile());
    } else if (cmd == "getIP") {
        answerBody(reply, "IP", getLocalIPv4Address());
    } else if (cmd == "remove") {
        auto files = request.FindMember("files");
        if (files != request.MemberEnd()) {
            removeFiles(files->value, reply);
        }
        answerCode(reply);
    } else if (cmd == "shutdownapp") {
        closeMainWindow();
    } else if (cmd == "getplatform") {
        // The tool's protocol names the desktop platform so.
        answerBody(reply, "platform", "WIN32");
    } else if (cmd == "usewritablepath") {
        answerCode(reply);
    } else if (cmd == "workdir" || cmd == "writablePath") {
        if (const rapidjson::Value* path = pathOf(request)) {
            const std::string text(path->GetString(), path->GetStringLength());
            if (cmd == "workdir") {
                duroz2d::FileUtils::getInstance()->setDefaultResourceRootPath(text);
            } else {
                duroz2d::FileUtils::getInstance()->setWritablePath(text);
            }
            answerBody(reply, "path", text);
        } else {
            answerCode(reply);
        }
    }

    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    reply.Accept(writer);
    const std::string frame = frameReply(std::string(text.GetString(), text.GetSize()));
    duroz2d::Console::sendText(fd, frame);
}
