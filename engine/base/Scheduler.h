#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace duroz2d {

class Scheduler;

using ccSchedulerFunc = std::function<void(float)>;

// As the repeat count of a timer: run until unscheduled.
constexpr unsigned int CC_REPEAT_FOREVER = UINT_MAX - 1;

// Counts time towards one scheduled callback: an optional delay before the
// first run, then one run per interval (every frame for interval 0), then
// `repeat` more runs unless it repeats for ever. A frame longer than the
// interval runs it as often as the frame covers.
class Timer : public Ref {
public:
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }

    void update(float dt);

    // Runs the callback with the time it covers.
    virtual void trigger(float dt) = 0;
    // Takes the timer out of its scheduler once its runs are spent.
    virtual void cancel() = 0;

    // Set by the scheduler when the timer is taken out: it must not run again.
    bool isAborted() const { return _aborted; }
    void setAborted() { _aborted = true; }

protected:
    explicit Timer(Scheduler* scheduler) : _scheduler(scheduler) {}

    // Counts one run; true when that was the last.
    bool countRun();

    Scheduler* _scheduler;  // not retained: the scheduler owns its timers

private:
    float _elapsed = 0.0f;
    float _interval = 0.0f;
    float _delay = 0.0f;
    unsigned int _repeat = 0;
    unsigned int _timesExecuted = 0;
    bool _runForever = false;
    bool _useDelay = false;
    bool _aborted = false;
};

// A timer calling a C++ function, filed under a target and a key.
class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback(Scheduler* scheduler, void* target, const ccSchedulerFunc& callback, const std::string& key,
                        float seconds, unsigned int repeat, float delay);

    void trigger(float dt) override;
    void cancel() override;

    const std::string& getKey() const { return _key; }
    void* getTarget() const { return _target; }

private:
    void* _target;
    ccSchedulerFunc _callback;
    std::string _key;
};

// A timer raising schedule events for a script handler.
class TimerScriptHandler : public Timer {
public:
    TimerScriptHandler(Scheduler* scheduler, int32_t handler, unsigned int entryId, float seconds, bool paused);
    // The handler is the entry's: it goes with it.
    ~TimerScriptHandler() override;

    void trigger(float dt) override;
    void cancel() override;

    int32_t getScriptHandler() const { return _handler; }
    unsigned int getEntryId() const { return _entryId; }
    bool isPaused() const { return _paused; }

private:
    int32_t _handler;
    unsigned int _entryId;
    bool _paused;
};

// Runs timers, per-frame updates and script entries once a frame, and the
// functions other threads hand to the main thread.
//
// A timer counts time from the first update after it is scheduled, so the
// frame that schedules it is not charged to it.
//
// Anything may be scheduled or unscheduled from inside a callback: what is
// scheduled during a frame first runs in the next one, and what is
// unscheduled during a frame does not run again, not even later in the
// same frame.
class Scheduler : public Ref {
public:
    // The priority of the engine's own per-frame updates, which run first.
    static const int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    // Every later frame's time is multiplied by the scale: 0.5 is slow motion.
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    // One frame: per-frame updates by priority, timers, script entries, then
    // the functions queued for the main thread.
    void update(float dt);

    // Schedules the callback under the key for the target. The same key
    // scheduled again replaces the earlier timer. `paused` applies only to a
    // target that has no timers yet; one that has keeps its state.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Calls target->update(dt) every frame: lower priorities first, equal
    // priorities in the order scheduled. Scheduling a target again replaces
    // its update.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    // Timers and the update of the target.
    void unscheduleAllForTarget(void* target);
    // Timers, updates and script entries.
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Raises a schedule event for the handler at the interval until the entry
    // is unscheduled; a paused entry never runs. Returns the entry id (0 when
    // the handler cannot be carried by a schedule event). The handler stays
    // the caller's: unscheduling the entry does not release it.
    unsigned int scheduleScriptFunc(unsigned int handler, float interval, bool paused);
    void unscheduleScriptEntry(unsigned int entryId);

    // Thread-safe: the function runs on the main thread at the end of the
    // next update, after those queued before it.
    void performFunctionInDurozThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInDurozThread();
    // Runs what is queued now; what those functions queue waits for the next call.
    void runFunctionsToBePerformedInDurozThread();

private:
    struct TimerTarget;
    struct UpdateEntry;

    void runUpdates(float dt);
    void runTimers(float dt);
    void runScriptEntries(float dt);
    void setTargetPaused(const void* target, bool paused);
    void forgetTimerTarget(std::shared_ptr<TimerTarget> element);

    float _timeScale = 1.0f;

    // Timers by target, targets kept in the order they were first scheduled.
    std::unordered_map<const void*, std::shared_ptr<TimerTarget>> _timersByTarget;
    std::vector<std::shared_ptr<TimerTarget>> _timerTargets;

    // Per-frame updates, sorted by priority.
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::unordered_map<const void*, std::shared_ptr<UpdateEntry>> _updateByTarget;

    Vector<TimerScriptHandler*> _scriptHandlerEntries;
    unsigned int _nextScriptEntryId = 1;

    std::mutex _performMutex;
    std::vector<std::function<void()>> _functionsToPerform;
};

}  // namespace duroz2d
