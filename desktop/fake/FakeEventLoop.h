#pragma once
#include "desktop/EventLoop.h"

namespace desktop {
namespace fake {

// Runs the frames back to back, with no events and no waiting, until quit or
// until frameLimit frames have run (so a forgotten quit cannot hang a test).
class FakeEventLoop : public EventLoop {
public:
    int run(double intervalSeconds, std::function<void()> frame) override;
    void setInterval(double seconds) override { intervalSeconds = seconds; }
    double interval() const override { return intervalSeconds; }
    void quit(int exitCode = 0) override;

    int frameLimit = 1000;
    int framesRun = 0;
    int runs = 0;
    double intervalSeconds = 0;
    bool quitRequested = false;
    int exitCode = 0;
};

}  // namespace fake
}  // namespace desktop
