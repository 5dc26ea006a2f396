#pragma once
#include <memory>
#include <string>

#include "desktop/ChildProcess.h"
#include "engine/base/Map.h"
#include "simulator/player/PlayerTaskServiceProtocol.h"
#include "simulator/player/Utf8Stream.h"

namespace desktop {
class Process;
}

namespace player {

// A task over a desktop child process. The argument text is split into
// arguments as a command line is (quotes group, no shell ever runs); the
// child's output, taken as UTF-8, is collected up to a little past 16 KiB,
// and its pipe is drained to the end all the same. The engine's scheduler
// polls a running task once a frame.
class PlayerTaskWin : public PlayerTask {
public:
    static constexpr size_t kOutputLimit = 0x4000;
    static constexpr size_t kReadSize = 4095;

    // Idle, autoreleased; the process (the desktop's) outlives the task.
    static PlayerTaskWin* create(const std::string& name, const std::string& executePath,
                                 const std::string& commandLineArguments, desktop::Process* process);

    ~PlayerTaskWin() override;

    bool run() override;
    void stopProcess() override;
    // Opens the program in a terminal window (x-terminal-emulator -e, as an
    // argument vector); the task itself does not change.
    void runInConsoleWindow() override;
    virtual void update(float elapsed);

    // The program's arguments, as the child gets them.
    std::vector<std::string> buildArguments() const;

private:
    PlayerTaskWin(const std::string& name, const std::string& executePath, const std::string& commandLineArguments,
                  desktop::Process* process);
    // Reads what waits in the pipe; collects it while under the limit.
    void drainOutput();
    void finishTask();

    desktop::Process* _process;
    std::unique_ptr<desktop::ChildProcess> _child;
    Utf8Stream _decoder;
    bool _scheduled = false;
};
DUROZ_REF_AT_OFFSET_ZERO(PlayerTaskWin);

// Named tasks over the desktop's child processes.
class PlayerTaskServiceWin : public PlayerTaskServiceProtocol {
public:
    explicit PlayerTaskServiceWin(desktop::Process* process) : _process(process) {}
    ~PlayerTaskServiceWin() override;

    PlayerTask* addTask(const std::string& name, const std::string& executePath,
                        const std::string& commandLineArguments) override;
    PlayerTask* findTask(const std::string& name) override;
    void dropTask(const std::string& name) override;

private:
    desktop::Process* _process;
    duroz2d::Map<std::string, PlayerTaskWin*> _tasks;
};

}  // namespace player
