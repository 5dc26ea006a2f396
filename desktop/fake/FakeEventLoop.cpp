#include "desktop/fake/FakeEventLoop.h"

namespace desktop {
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
}  // namespace desktop
