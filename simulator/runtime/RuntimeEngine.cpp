#include "simulator/runtime/RuntimeEngine.h"

#include <xxhash.h>

#include <cstdio>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Version.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/DeviceIdentity.h"
#include "simulator/ExecutablePath.h"
#include "simulator/runtime/ConnectWaitLayer.h"
#include "simulator/runtime/ConsoleCommand.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/HTTPRequest.h"
#include "simulator/runtime/RuntimeHelpers.h"
#include "simulator/runtime/RuntimeProtocol.h"

namespace {

RuntimeEngine* g_runtimeEngine = nullptr;

struct EntryType {
    const char* extension;
    int32_t type;
    const char* name;
};

// In the order they are tried: the first extension found anywhere in the
// entry's name decides.
const EntryType kEntryTypes[] = {
    {".lua", RuntimeEngine::kTypeLua, "lua"}, {".luac", RuntimeEngine::kTypeLua, "lua"},
    {".js", RuntimeEngine::kTypeJs, "js"},    {".jsc", RuntimeEngine::kTypeJs, "js"},
    {".csb", RuntimeEngine::kTypeCcs, "ccs"}, {".csd", RuntimeEngine::kTypeCcs, "ccs"},
};

}  // namespace

RuntimeEngine* RuntimeEngine::getInstance() {
    if (!g_runtimeEngine) {
        g_runtimeEngine = new RuntimeEngine();
        g_runtimeEngine->registerRuntime(RuntimeCCSImpl::create(), kTypeCcs);
    }
    return g_runtimeEngine;
}

void RuntimeEngine::destroyInstance() {
    delete g_runtimeEngine;
    g_runtimeEngine = nullptr;
}

RuntimeEngine::~RuntimeEngine() = default;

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

void RuntimeEngine::registerRuntime(RuntimeProtocol* runtime, int32_t type) {
    auto found = _runtimes.find(type);
    if (found != _runtimes.end()) {
        duroz2d::log("RuntimeEngine already has Runtime type %d.", type);
        return;
    }
    _runtimes[type].reset(runtime);
}

void RuntimeEngine::selectRuntimeForEntry() {
    syncConfigReader();
    const std::string entry = ConfigJsonReader::getInstance()->getEntryFile();
    for (const EntryType& candidate : kEntryTypes) {
        if (entry.rfind(candidate.extension) != std::string::npos) {
            _runtimeTypeName = candidate.name;
            _currentRuntime = _runtimes[candidate.type].get();
            return;
        }
    }
}

void RuntimeEngine::syncConfigReader() {
    std::string entry = _project.getExpandedScriptFile();
    const std::string projectDir = _project.getProjectDir();
    if (!projectDir.empty() && entry.find(projectDir) != std::string::npos) {
        entry = entry.substr(projectDir.size());
    }
    replaceEvery(entry, "\\", "/");
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    reader->setEntryFile(entry);
    reader->setBindAddress(_project.getBindAddress());
}

void RuntimeEngine::applyViewSizeByOrientation() {
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    duroz2d::Size size = reader->getInitViewSize();
    if ((reader->isLandscape() && size.height > size.width) || (!reader->isLandscape() && size.width > size.height)) {
        std::swap(size.width, size.height);
    }
    if (duroz2d::GLView* view = duroz2d::Director::getInstance()->getOpenGLView()) {
        view->setDesignResolutionSize(size.width, size.height, duroz2d::ResolutionPolicy::EXACT_FIT);
    }
}

void RuntimeEngine::launchScript(const std::string& path) {
    applyViewSizeByOrientation();
    if (_currentRuntime) {
        _currentRuntime->startScript(path);
    }
    sendLaunchUsageEvent();
}

void RuntimeEngine::startRuntime() {
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    std::string entry = files->fullPathForFilename(_project.getExpandedScriptFile());
    replaceEvery(entry, "\\", "/");
    const size_t slash = entry.rfind('/');
    if (slash != std::string::npos) {
        files->addSearchPath(entry.substr(0, slash), false);
    }
    files->addSearchPath(_project.getProjectDir(), false);
    for (const std::string& path : _project.getSearchPaths()) {
        files->addSearchPath(path, false);
    }
    if (_project.getDebuggerType() != 0) {
        startWithDebugger();
    } else {
        selectRuntimeForEntry();
        launchScript("");
    }
}

// The console commands and the wait screen may outlive this engine (tests
// start afresh): what they are handed asks for the engine of the moment.
bool RuntimeEngine::startWithDebugger() {
    ConsoleCommand* commands = ConsoleCommand::getInstance();
    commands->setRuntimeLink({[] { return getInstance()->getCurrentRuntime(); },
                              [] {
                                  RuntimeEngine* engine = getInstance();
                                  if (!engine->getCurrentRuntime()) {
                                      engine->selectRuntimeForEntry();
                                  }
                                  return engine->getCurrentRuntime();
                              }});
    commands->registerCommands();
    showConnectWaitLayer();
    return true;
}

void RuntimeEngine::showConnectWaitLayer() {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    ConnectWaitLayer* layer = ConnectWaitLayer::create([] {
        RuntimeEngine* engine = getInstance();
        engine->selectRuntimeForEntry();
        engine->launchScript("");
    });
    scene->addChild(layer);
    duroz2d::Director* director = duroz2d::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

void RuntimeEngine::shutdownRuntime() {
    if (_currentRuntime) {
        _currentRuntime->onRuntimeEnd();
    }
    _currentRuntime = nullptr;
    for (auto& entry : _runtimes) {
        entry.second.reset();
    }
    ConsoleCommand::destroyInstance();
    FileServer::getInstance()->shutdown();
    ConfigJsonReader::destroyInstance();
}

std::string RuntimeEngine::clientIdOf(const std::string& userId) {
    char text[16];
    snprintf(text, sizeof(text), "%x", static_cast<unsigned>(XXH32(userId.data(), userId.size(), 0)));
    return text;
}

void RuntimeEngine::sendUsageEvent(const std::string& action) {
    if (!_usageTracking || _usageEndpoint.empty()) {
        return;
    }
    auto* request = duroz2d::extra::HTTPRequest::createRequest(nullptr, _usageEndpoint.c_str(),
                                                                duroz2d::extra::HTTPRequest::kMethodPost);
    request->addPOSTValue("v", "1");
    request->addPOSTValue("tid", "QX-71946358-4");
    request->addPOSTValue("cid", clientIdOf(DeviceIdentity::getInstance()->getUserId()).c_str());
    request->addPOSTValue("t", "event");
    request->addPOSTValue("an", "simulator");
    request->addPOSTValue("av", duroz2d::duroz2dVersion());
    request->addPOSTValue("ec", "win");
    request->addPOSTValue("ea", action.c_str());
    request->start();
}
