// The file server on a free loopback port, receiving into a scratch folder
// until standard input closes: bench/run-fileserver-bench drives it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "simulator/runtime/FileServer.h"

int main() {
    char folder[] = "/tmp/duroz-fileserver-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 1;
    }
    duroz2d::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    FileServer* server = FileServer::getInstance();
    if (!server->startListening(0)) {
        return 1;
    }
    printf("port %d\n", server->getListeningPort());
    fflush(stdout);
    char byte;
    while (read(0, &byte, 1) > 0) {
    }
    FileServer::destroyInstance();
    const std::string remove = std::string("rm -rf ") + folder;
    return system(remove.c_str()) == 0 ? 0 : 1;
}
