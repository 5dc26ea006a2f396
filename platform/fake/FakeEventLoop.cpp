#include "platform/fake/FakeEventLoop.h"

namespace platform {
namespace fake {

int FakeEventLoop::run(double seconds, std::function<void()> frame) {
    ++runs;
    intervalSeconds = seconds;
    for (int frames = 0; !quitRequested && frames < frameLimit; ++frames) {
        if (frame) {
            frame();
        }
        ++framesRun;
    }
    quitRequested = false;
    return exitCode;
}

void FakeEventLoop::quit(int code) {
    quitRequested = true;
    exitCode = code;
}

}  // namespace fake
}  // namespace platform
