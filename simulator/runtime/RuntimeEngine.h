#pragma once
#include <string>

#include "simulator/ProjectConfig.h"

// The remote runtime's centre. What runs in the simulator is its search-path
// preparation: files received from a remote tool, the configured first
// search paths and the project are found before anything else.
class RuntimeEngine {
public:
    // Created on first use and kept for the process.
    static RuntimeEngine* getInstance();
    // For tests: the next getInstance starts afresh.
    static void destroyInstance();

    RuntimeEngine(const RuntimeEngine&) = delete;
    RuntimeEngine& operator=(const RuntimeEngine&) = delete;

    // Keeps a copy of the project, then prepares the search paths for its
    // directory.
    void applyProjectConfig(const ProjectConfig& project);
    // Puts in front of the engine's search paths, in this order: the file
    // server's receive root, the project's first search paths, and the
    // project directory (the executable's directory when it is empty).
    void prepareProjectPaths(const std::string& projectDir);
    const ProjectConfig& getProjectConfig() const { return _project; }

private:
    RuntimeEngine() = default;

    ProjectConfig _project;
};
