#include "simulator/runtime/RuntimeEngine.h"

#include <vector>

#include "engine/platform/FileUtils.h"
#include "simulator/ExecutablePath.h"
#include "simulator/runtime/FileServer.h"

namespace {

RuntimeEngine* g_runtimeEngine = nullptr;

}  // namespace

RuntimeEngine* RuntimeEngine::getInstance() {
    if (!g_runtimeEngine) {
        g_runtimeEngine = new RuntimeEngine();
    }
    return g_runtimeEngine;
}

void RuntimeEngine::destroyInstance() {
    delete g_runtimeEngine;
    g_runtimeEngine = nullptr;
}

void RuntimeEngine::applyProjectConfig(const ProjectConfig& project) {
    _project = project;
    prepareProjectPaths(_project.getProjectDir());
}

void RuntimeEngine::prepareProjectPaths(const std::string& projectDir) {
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    const std::string projectPath = projectDir.empty() ? executableDirectory() : projectDir;
    paths.insert(paths.begin(), projectPath);
    const std::vector<std::string> first = _project.getFirstSearchPaths();
    paths.insert(paths.begin(), first.begin(), first.end());
    paths.insert(paths.begin(), FileServer::getInstance()->getReceiveRoot());
    files->setSearchPaths(paths);
}
