#pragma once
#include <memory>
#include <string>
#include <vector>

#include "desktop/ChildProcess.h"

namespace desktop {

// The running process and the processes it starts.
class Process {
public:
    virtual ~Process() = default;

    // Starts program with exactly these arguments, no shell between, in the
    // current directory and environment, and does not wait for it. True when
    // the program runs.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // A child process whose output the caller reads (not started yet).
    virtual std::unique_ptr<ChildProcess> createChildProcess() = 0;
    // The running executable's absolute file name.
    virtual std::string executablePath() const = 0;

    virtual std::string currentDirectory() const = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;
};

}  // namespace desktop
