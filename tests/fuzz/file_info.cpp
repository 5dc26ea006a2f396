// The file server's own record, "fileinfo_debug.json", as it may lie on disk
// when the server starts: any bytes. What reads is an object's string
// members, which save and read back unchanged; nested however deep, the
// record cannot exhaust the stack, and one over its size bound is not read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "simulator/runtime/FileServer.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

FileServer* makeServer() {
    fuzz::quietEngineLog();
    FileUtils::getInstance()->setWritablePath(fuzz::scratchDirectory() + "writable/");
    FileServer* server = FileServer::getInstance();
    std::filesystem::create_directories(server->getReceiveRoot());
    // A record one byte over the bound (sparse: it costs no disk) is refused
    // before a byte of it is read.
    const std::string path = server->getReceiveRoot() + FileServer::kFileInfoName;
    fuzz::writeFile(path, reinterpret_cast<const uint8_t*>("{}"), 2);
    if (truncate(path.c_str(), static_cast<off_t>(FileServer::kMaxFileInfoSize + 1)) != 0) {
        fuzz::fail("cannot make a record over the bound");
    }
    server->recordFileInfo("stale", 1);
    server->loadFileInfo();
    if (!server->getFileInfoEntries().empty()) {
        fuzz::fail("a record over the bound was read");
    }
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FileServer* server = makeServer();
    const std::string path = server->getReceiveRoot() + FileServer::kFileInfoName;
    fuzz::writeFile(path, data, size);
    server->loadFileInfo();
    const std::vector<std::pair<std::string, std::string>> entries = server->getFileInfoEntries();
    // Each member takes at least `"":""` and a separator.
    if (entries.size() > size / 5 + 1) {
        fuzz::fail("%zu entries from %zu bytes", entries.size(), size);
    }
    server->saveFileInfoJson(0);
    server->loadFileInfo();
    if (server->getFileInfoEntries() != entries) {
        fuzz::fail("the record read back differs from the one saved");
    }
    return 0;
}
