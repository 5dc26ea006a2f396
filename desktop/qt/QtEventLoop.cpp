#include "desktop/qt/QtEventLoop.h"

#include <algorithm>

namespace desktop {
namespace qt {

QtEventLoop::QtEventLoop() {
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_timer, &QTimer::timeout, [this]() { tick(); });
}

QtEventLoop::~QtEventLoop() = default;

int QtEventLoop::run(double intervalSeconds, std::function<void()> frame) {
    if (_loop) {
        return -1;  // already running
    }
    if (_quitPending) {
        _quitPending = false;
        return _exitCode;
    }
    setInterval(intervalSeconds);
    _frame = std::move(frame);
    QEventLoop loop;
    _loop = &loop;
    _deadline = Clock::now();
    _timer.start(0);
    const int code = loop.exec();
    _timer.stop();
    _loop = nullptr;
    _frame = nullptr;
    _quitPending = false;
    return code;
}

void QtEventLoop::setInterval(double seconds) {
    // An hour bounds the wait well inside what the clock and the timer count.
    _intervalSeconds = std::clamp(seconds, 0.0, 3600.0);
    _interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_intervalSeconds));
}

double QtEventLoop::interval() const {
    return _intervalSeconds;
}

void QtEventLoop::quit(int exitCode) {
    _exitCode = exitCode;
    if (_loop) {
        _loop->exit(exitCode);
    } else {
        _quitPending = true;
    }
}

void QtEventLoop::tick() {
    // The timer is single-shot and set again only after the frame, so a
    // modal dialog inside a frame cannot start another one.
    if (_frame) {
        _frame();
    }
    if (_loop) {
        scheduleNext();
    }
}

void QtEventLoop::scheduleNext() {
    const Clock::time_point now = Clock::now();
    _deadline += _interval;
    if (_deadline < now) {
        _deadline = now;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - now);
    _timer.start(static_cast<int>(wait.count()));
}

}  // namespace qt
}  // namespace desktop
