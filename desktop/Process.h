#pragma once
#include <string>
#include <vector>

namespace desktop {

// The running process and the processes it starts.
class Process {
public:
    virtual ~Process() = default;

    // Starts program with exactly these arguments, no shell between, in the
    // current directory and environment, and does not wait for it. True when
    // the program runs.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // The running executable's absolute file name.
    virtual std::string executablePath() const = 0;

    virtual std::string currentDirectory() const = 0;
    virtual bool setCurrentDirectory(const std::string& path) = 0;
};

}  // namespace desktop
