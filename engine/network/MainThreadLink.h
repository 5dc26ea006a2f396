#pragma once
#include <functional>

namespace duroz2d {

class Scheduler;

namespace network {

// The way back from a worker to the main thread: the main scheduler as it
// was when the work was handed out. It is retained, so a worker can always
// post to it even if the director replaces its scheduler meanwhile.
// Made and destroyed on the main thread; post may be called from any thread.
class MainThreadLink {
public:
    MainThreadLink();
    ~MainThreadLink();
    MainThreadLink(const MainThreadLink&) = delete;
    MainThreadLink& operator=(const MainThreadLink&) = delete;

    // The function runs on the main thread in a later frame.
    void post(std::function<void()> function) const;

private:
    Scheduler* _scheduler;
};

}  // namespace network
}  // namespace duroz2d
