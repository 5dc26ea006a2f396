#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "simulator/player/PlayerServiceProtocol.h"

namespace player {

// One external program run as a child process under a name; its end is told
// to the engine's event system under that name.
class PlayerTask : public duroz2d::Ref {
public:
    enum State : int32_t { kStateIdle = 0, kStateRunning = 1, kStateCompleted = 2 };

    virtual bool run() = 0;
    virtual void stopProcess() = 0;
    virtual void runInConsoleWindow() = 0;

    std::string getName() const { return _name; }
    std::string getExecutePath() const { return _executePath; }
    std::string getCommandLineArguments() const { return _commandLineArguments; }
    std::string getOutput() const { return _output; }
    int32_t getState() const { return _state; }
    bool isIdle() const { return _state == kStateIdle; }
    bool isRunning() const { return _state == kStateRunning; }
    bool isCompleted() const { return _state == kStateCompleted; }
    float getLifetime() const { return _lifetime; }
    int32_t getResultCode() const { return _resultCode; }

protected:
    PlayerTask(const std::string& name, const std::string& executePath, const std::string& commandLineArguments)
        : _name(name), _executePath(executePath), _commandLineArguments(commandLineArguments) {}

    std::string _name;
    std::string _executePath;
    std::string _commandLineArguments;
    std::string _output;
    float _lifetime = 0.0f;
    int32_t _state = kStateIdle;
    int32_t _resultCode = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(PlayerTask);

// Named tasks; adding does not start a task, the caller runs it.
class PlayerTaskServiceProtocol : public PlayerServiceProtocol {
public:
    virtual PlayerTask* addTask(const std::string& name, const std::string& executePath,
                                const std::string& commandLineArguments) = 0;
    virtual PlayerTask* findTask(const std::string& name) = 0;
    virtual void dropTask(const std::string& name) = 0;
};

}  // namespace player
