#include "simulator/player/PlayerTaskServiceWin.h"

#include "desktop/Process.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "simulator/ProjectConfig.h"

namespace player {

PlayerTaskWin* PlayerTaskWin::create(const std::string& name, const std::string& executePath,
                                     const std::string& commandLineArguments, desktop::Process* process) {
    auto* task = new PlayerTaskWin(name, executePath, commandLineArguments, process);
    task->autorelease();
    return task;
}

PlayerTaskWin::PlayerTaskWin(const std::string& name, const std::string& executePath,
                             const std::string& commandLineArguments, desktop::Process* process)
    : PlayerTask(name, executePath, commandLineArguments), _process(process) {}

PlayerTaskWin::~PlayerTaskWin() {
    if (_scheduled) {
        duroz2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    }
    finishTask();
}

std::vector<std::string> PlayerTaskWin::buildArguments() const {
    return ProjectConfig::splitCommandLine(_commandLineArguments);
}

bool PlayerTaskWin::run() {
    if (!isIdle()) {
        duroz2d::log("PlayerTaskWin::run() - task is not idle");
        return false;
    }
    _child = _process ? _process->createChildProcess() : nullptr;
    if (!_child || !_child->start(_executePath, buildArguments())) {
        duroz2d::log("PlayerTaskWin::run() - create process failed, for execute %s", _executePath.c_str());
        finishTask();
        return false;
    }
    _state = kStateRunning;
    _scheduled = true;
    duroz2d::Director::getInstance()->getScheduler()->schedulePerFrame([this](float elapsed) { update(elapsed); },
                                                                       this, 0, false);
    return true;
}

void PlayerTaskWin::drainOutput() {
    std::string bytes;
    // A child that writes more than a pipe holds would wait for ever on a
    // pipe that is no longer read: past the limit the bytes are dropped.
    while (_child && _child->readAvailable(bytes, kReadSize) > 0) {
        if (_output.size() <= kOutputLimit) {
            _decoder.feed(bytes, _output);
        }
        bytes.clear();
    }
}

void PlayerTaskWin::update(float elapsed) {
    _lifetime += elapsed;
    drainOutput();
    int exitCode = 0;
    if (!_child || !_child->poll(&exitCode)) {
        return;
    }
    drainOutput();  // what the child wrote just before it ended
    if (_output.size() <= kOutputLimit) {
        _decoder.finish(_output);
    }
    _resultCode = exitCode;
    duroz2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    _scheduled = false;
    finishTask();
}

void PlayerTaskWin::stopProcess() {
    if (_child && _child->isRunning()) {
        _child->kill();
        _resultCode = -1;
    }
    if (_scheduled) {
        duroz2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        _scheduled = false;
    }
    finishTask();
}

void PlayerTaskWin::finishTask() {
    if (_child) {
        _child->kill();
        _child.reset();
    }
    _state = kStateCompleted;
    duroz2d::log("CMD: %s", _output.c_str());
    duroz2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(_name);
}

void PlayerTaskWin::runInConsoleWindow() {
    if (!_process) {
        return;
    }
    std::vector<std::string> arguments{"-e", _executePath};
    for (const std::string& argument : buildArguments()) {
        arguments.push_back(argument);
    }
    _process->startDetached("x-terminal-emulator", arguments);
}

PlayerTaskServiceWin::~PlayerTaskServiceWin() {
    for (const std::string& name : _tasks.keys()) {
        _tasks.at(name)->stopProcess();
    }
    _tasks.clear();
}

PlayerTask* PlayerTaskServiceWin::addTask(const std::string& name, const std::string& executePath,
                                          const std::string& commandLineArguments) {
    PlayerTaskWin* existing = _tasks.at(name);
    DUROZ_ASSERT(existing == nullptr, "Task already exists.");
    if (existing) {
        return existing;
    }
    PlayerTaskWin* task = PlayerTaskWin::create(name, executePath, commandLineArguments, _process);
    _tasks.insert(name, task);
    return task;
}

PlayerTask* PlayerTaskServiceWin::findTask(const std::string& name) {
    return _tasks.at(name);
}

void PlayerTaskServiceWin::dropTask(const std::string& name) {
    PlayerTaskWin* task = _tasks.at(name);
    if (!task) {
        return;
    }
    if (!task->isCompleted()) {
        task->stopProcess();
    }
    _tasks.erase(name);
}

}  // namespace player
