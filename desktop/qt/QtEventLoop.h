#pragma once
#include <chrono>
#include <functional>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "desktop/EventLoop.h"

namespace desktop {
namespace qt {

// Runs a QEventLoop with a precise single-shot timer that is set again after
// each frame for the next deadline, so the frame rate keeps to the interval
// although timers count whole milliseconds. Needs a QApplication.
class QtEventLoop : public EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    int run(double intervalSeconds, std::function<void()> frame) override;
    void setInterval(double seconds) override;
    double interval() const override;
    void quit(int exitCode = 0) override;

private:
    using Clock = std::chrono::steady_clock;

    void tick();
    void scheduleNext();

    QTimer _timer;
    QPointer<QEventLoop> _loop;
    std::function<void()> _frame;
    Clock::duration _interval{};
    Clock::time_point _deadline{};
    double _intervalSeconds = 0;
    bool _quitPending = false;
    int _exitCode = 0;
};

}  // namespace qt
}  // namespace desktop
