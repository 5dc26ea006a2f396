#include "desktop/posix/PosixChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace desktop {

PosixChildProcess::~PosixChildProcess() {
    kill();
    if (_output >= 0) {
        close(_output);
    }
}

bool PosixChildProcess::start(const std::string& program, const std::vector<std::string>& arguments) {
    if (_pid > 0 || program.empty()) {
        return false;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    // The child starts with default signal handling and nothing blocked,
    // whatever the parent set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return false;
    }
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    _pid = pid;
    _output = pipeFds[0];
    return true;
}

size_t PosixChildProcess::readAvailable(std::string& into, size_t maxBytes) {
    if (_output < 0 || maxBytes == 0) {
        return 0;
    }
    const size_t at = into.size();
    into.resize(at + maxBytes);
    ssize_t n;
    do {
        n = read(_output, &into[at], maxBytes);
    } while (n < 0 && errno == EINTR);
    into.resize(at + (n > 0 ? static_cast<size_t>(n) : 0));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

void PosixChildProcess::reaped(int status) {
    _exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    _pid = -1;
}

bool PosixChildProcess::poll(int* exitCode) {
    if (_pid > 0) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(_pid, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            return false;
        }
        if (done == _pid) {
            reaped(status);
        } else {
            _pid = -1;  // someone else reaped it
        }
    }
    if (exitCode) {
        *exitCode = _exitCode;
    }
    return true;
}

void PosixChildProcess::kill() {
    if (_pid <= 0) {
        return;
    }
    ::kill(_pid, SIGKILL);
    int status = 0;
    pid_t done;
    do {
        done = waitpid(_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == _pid) {
        reaped(status);
    } else {
        _pid = -1;
    }
}

}  // namespace desktop
