#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "simulator/ProjectConfig.h"

class RuntimeProtocol;

// The remote runtime's centre. What runs in the simulator is its search-path
// preparation: files received from a remote tool, the configured first
// search paths and the project are found before anything else. The rest
// (choosing a runtime for the entry file, starting it directly or behind the
// wait screen with the console commands and the file server, the usage
// report) stays idle until something calls startRuntime.
class RuntimeEngine {
public:
    // Project types: the keys of the runtimes.
    enum Type : int32_t { kTypeLua = 1, kTypeJs = 2, kTypeCcs = 4 };

    // Created on first use with the studio runtime, and kept for the process.
    static RuntimeEngine* getInstance();
    // For tests: the next getInstance starts afresh.
    static void destroyInstance();

    RuntimeEngine(const RuntimeEngine&) = delete;
    RuntimeEngine& operator=(const RuntimeEngine&) = delete;
    ~RuntimeEngine();

    // Keeps a copy of the project, then prepares the search paths for its
    // directory.
    void applyProjectConfig(const ProjectConfig& project);
    // Puts in front of the engine's search paths, in this order: the file
    // server's receive root, the project's first search paths, and the
    // project directory (the executable's directory when it is empty).
    void prepareProjectPaths(const std::string& projectDir);
    const ProjectConfig& getProjectConfig() const { return _project; }

    // The engine owns the runtime; a second one for a type is refused (and
    // stays the caller's).
    void registerRuntime(RuntimeProtocol* runtime, int32_t type);
    RuntimeProtocol* getCurrentRuntime() const { return _currentRuntime; }
    // The name of the project type chosen last: "lua", "js", "ccs", or
    // "empty" before any choice.
    const std::string& getRuntimeTypeName() const { return _runtimeTypeName; }
    // Chooses the runtime by the entry file's extension; a Lua or JavaScript
    // entry has none. An entry of no known type changes nothing.
    void selectRuntimeForEntry();
    // The entry file and bind address of the project, as the config reader
    // should hold them.
    void syncConfigReader();
    void applyViewSizeByOrientation();
    // Starts the path (the entry file when empty) with the current runtime,
    // then sends the launch report.
    void launchScript(const std::string& path);
    void startRuntime();
    bool startWithDebugger();
    void showConnectWaitLayer();
    // Ends the current runtime, deletes every runtime, ends the console
    // commands and the file server.
    void shutdownRuntime();

    void setUsageTrackingEnabled(bool enabled) { _usageTracking = enabled; }
    // Where the usage report goes: an http URL; empty (the default) sends
    // nothing, even with tracking on.
    void setUsageEndpoint(const std::string& url) { _usageEndpoint = url; }
    void sendUsageEvent(const std::string& action);
    void sendLaunchUsageEvent() { sendUsageEvent(_runtimeTypeName); }
    // The client id of the report: the user id's XXH32, lower-case hex
    // without leading zeros.
    static std::string clientIdOf(const std::string& userId);

private:
    RuntimeEngine() = default;

    RuntimeProtocol* _currentRuntime = nullptr;
    ProjectConfig _project;
    bool _usageTracking = false;
    std::string _runtimeTypeName = "empty";
    std::unordered_map<int32_t, std::unique_ptr<RuntimeProtocol>> _runtimes;
    std::string _usageEndpoint;
};
