#pragma once
#include <functional>

namespace desktop {

// The desktop's event loop with the frame timer of the game's main loop.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Delivers window and menu events and calls frame once every interval
    // until quit; returns quit's exit code (-1 at once when the loop already
    // runs). A frame that falls behind is not made up for by a burst of
    // frames; frame is never re-entered (a modal dialog opened inside a frame
    // pauses the frames).
    virtual int run(double intervalSeconds, std::function<void()> frame) = 0;
    // From the next frame on; kept between 0 and one hour.
    virtual void setInterval(double seconds) = 0;
    virtual double interval() const = 0;
    // Ends run after the current event; called before run, the next run
    // returns at once.
    virtual void quit(int exitCode = 0) = 0;
};

}  // namespace desktop
