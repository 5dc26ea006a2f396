#pragma once
#include <string>

// The receiver of project files sent by a remote development tool. Only the
// folder it stores them in is used here: the search paths put it first, so
// that a received file overrides the project's own. Creating the server
// opens no socket and starts no thread.
class FileServer {
public:
    // Created on first use; its receive root is fixed then.
    static FileServer* getInstance();
    static void destroyInstance();

    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // "debugruntime/" under the engine's writable path at creation, with
    // "/" separators and a trailing "/".
    std::string getReceiveRoot() const { return _receiveRoot; }

private:
    FileServer();

    std::string _receiveRoot;
};
