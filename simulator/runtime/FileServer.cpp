#include "simulator/runtime/FileServer.h"

#include "engine/platform/FileUtils.h"
#include "simulator/ProjectConfig.h"

namespace {

FileServer* g_fileServer = nullptr;

}  // namespace

FileServer* FileServer::getInstance() {
    if (!g_fileServer) {
        g_fileServer = new FileServer();
    }
    return g_fileServer;
}

void FileServer::destroyInstance() {
    delete g_fileServer;
    g_fileServer = nullptr;
}

FileServer::FileServer() {
    std::string root = duroz2d::FileUtils::getInstance()->getWritablePath();
    if (!root.empty() && root.back() != '/' && root.back() != '\\') {
        root += '/';
    }
    root += "debugruntime/";
    normalizePathSeparators(root);
    _receiveRoot = root;
}
