#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

// One program run as a child process: its standard output and standard
// error go into one pipe that the parent reads without blocking, its
// standard input is empty. The program is started with exactly the given
// arguments, never through a shell.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;

    // Starts the program, looked up on PATH when it has no "/". False when
    // it cannot be started (the program missing, no pipe).
    virtual bool start(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // Appends at most maxBytes of what waits in the pipe; 0 when nothing
    // waits. Never blocks.
    virtual size_t readAvailable(std::string& into, size_t maxBytes) = 0;
    // True once the child has ended; exitCode is its exit status, or 128
    // plus the signal that ended it.
    virtual bool poll(int* exitCode) = 0;
    // Ends a running child at once (SIGKILL) and waits for it.
    virtual void kill() = 0;
    virtual bool isRunning() const = 0;
};

}  // namespace desktop
