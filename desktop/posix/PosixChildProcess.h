#pragma once
#include <sys/types.h>

#include "desktop/ChildProcess.h"

namespace desktop {

// A child process started with posix_spawnp.
class PosixChildProcess : public ChildProcess {
public:
    PosixChildProcess() = default;
    ~PosixChildProcess() override;
    PosixChildProcess(const PosixChildProcess&) = delete;
    PosixChildProcess& operator=(const PosixChildProcess&) = delete;

    bool start(const std::string& program, const std::vector<std::string>& arguments) override;
    size_t readAvailable(std::string& into, size_t maxBytes) override;
    bool poll(int* exitCode) override;
    void kill() override;
    bool isRunning() const override { return _pid > 0; }

private:
    void reaped(int status);

    pid_t _pid = -1;
    int _output = -1;
    int _exitCode = 0;
};

}  // namespace desktop
