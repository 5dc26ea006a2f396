#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {

DUROZ_REF_AT_OFFSET_ZERO(Scheduler);
DUROZ_REF_AT_OFFSET_ZERO(TimerTargetCallback);
DUROZ_REF_AT_OFFSET_ZERO(TimerScriptHandler);

// ---- Timer

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay) {
    _elapsed = 0.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    _repeat = repeat;
    _runForever = repeat == CC_REPEAT_FOREVER;
    _timesExecuted = 0;
}

void Timer::update(float dt) {
    _elapsed += dt;
    if (_useDelay) {
        if (_elapsed < _delay) {
            return;
        }
        _elapsed -= _delay;
        _useDelay = false;
        trigger(_delay);
        // A timer of interval 0 has had its run for this frame.
        if (_aborted || countRun() || _interval <= 0.0f) {
            return;
        }
    }
    // Interval 0 is once a frame, covering the whole frame.
    const float interval = _interval > 0.0f ? _interval : _elapsed;
    while (_elapsed >= interval) {
        _elapsed -= interval;
        trigger(interval);
        // The callback may have unscheduled this timer: then it must stop here.
        if (_aborted || countRun() || _elapsed <= 0.0f) {
            return;
        }
    }
}

bool Timer::countRun() {
    if (_runForever) {
        return false;
    }
    if (++_timesExecuted <= _repeat) {
        return false;
    }
    cancel();
    return true;
}

TimerTargetCallback::TimerTargetCallback(Scheduler* scheduler, void* target, const ccSchedulerFunc& callback,
                                         const std::string& key, float seconds, unsigned int repeat, float delay)
    : Timer(scheduler), _target(target), _callback(callback), _key(key) {
    setupTimerWithInterval(seconds, repeat, delay);
}

void TimerTargetCallback::trigger(float dt) {
    if (_callback) {
        _callback(dt);
    }
}

void TimerTargetCallback::cancel() { _scheduler->unschedule(_key, _target); }

TimerScriptHandler::TimerScriptHandler(Scheduler* scheduler, int32_t handler, unsigned int entryId, float seconds,
                                       bool paused)
    : Timer(scheduler), _handler(handler), _entryId(entryId), _paused(paused) {
    setupTimerWithInterval(seconds, CC_REPEAT_FOREVER, 0.0f);
}

TimerScriptHandler::~TimerScriptHandler() {
    if (_handler == 0) {
        return;
    }
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
        engine->releaseHandler(_handler);
    }
}

void TimerScriptHandler::trigger(float dt) {
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
        SchedulerScriptData data(_handler, dt);
        ScriptEvent event(kScheduleEvent, &data);
        engine->dispatchScriptEvent(&event);
    }
}

void TimerScriptHandler::cancel() { _scheduler->unscheduleScriptEntry(_entryId); }

// ---- Scheduler

struct Scheduler::TimerTarget {
    void* target;
    bool paused;
    Vector<TimerTargetCallback*> timers;
};

struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    bool paused;
    bool removed;
    ccSchedulerFunc callback;
};

namespace {
// Marks every timer spent before the list lets go of it, so that a frame
// still holding one in its snapshot skips it.
template <class T>
void abortAll(Vector<T*>& timers) {
    for (T* timer : timers) {
        timer->setAborted();
    }
    timers.clear();
}

void abortKey(Vector<TimerTargetCallback*>& timers, const std::string& key) {
    for (TimerTargetCallback* timer : timers) {
        if (timer->getKey() == key) {
            timer->setAborted();
            timers.eraseObject(timer);
            return;
        }
    }
}
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

void Scheduler::update(float dt) {
    // A callback may drop the scheduler's last other owner, as a script that
    // replaces the director's scheduler does.
    retain();
    if (_timeScale != 1.0f) {
        dt *= _timeScale;
    }
    runUpdates(dt);
    runTimers(dt);
    runScriptEntries(dt);
    runFunctionsToBePerformedInDurozThread();
    release();
}

// Each run works on a snapshot that holds its own reference to every entry:
// callbacks may add and remove entries freely, and one removed meanwhile is
// skipped through its mark.
void Scheduler::runUpdates(float dt) {
    const std::vector<std::shared_ptr<UpdateEntry>> entries(_updates);
    for (const auto& entry : entries) {
        if (!entry->removed && !entry->paused) {
            entry->callback(dt);
        }
    }
}

void Scheduler::runTimers(float dt) {
    const std::vector<std::shared_ptr<TimerTarget>> targets(_timerTargets);
    for (const auto& element : targets) {
        const Vector<TimerTargetCallback*> timers(element->timers);
        for (TimerTargetCallback* timer : timers) {
            if (element->paused) {
                break;
            }
            if (!timer->isAborted()) {
                timer->update(dt);
            }
        }
    }
}

void Scheduler::runScriptEntries(float dt) {
    const Vector<TimerScriptHandler*> entries(_scriptHandlerEntries);
    for (TimerScriptHandler* entry : entries) {
        if (!entry->isAborted() && !entry->isPaused()) {
            entry->update(dt);
        }
    }
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    DUROZ_ASSERT(target != nullptr, "Scheduler::schedule: the target should not be null");
    DUROZ_ASSERT(!key.empty(), "Scheduler::schedule: the key should not be empty");
    if (!target || key.empty()) {
        return;
    }
    auto found = _timersByTarget.find(target);
    std::shared_ptr<TimerTarget> element;
    if (found != _timersByTarget.end()) {
        element = found->second;
    } else {
        element = std::make_shared<TimerTarget>(TimerTarget{target, paused, {}});
        _timersByTarget.emplace(target, element);
        _timerTargets.push_back(element);
    }
    abortKey(element->timers, key);
    auto* timer = new TimerTargetCallback(this, target, callback, key, interval, repeat, delay);
    element->timers.pushBack(timer);
    timer->release();
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto found = _timersByTarget.find(target);
    if (found == _timersByTarget.end()) {
        return;
    }
    std::shared_ptr<TimerTarget> element = found->second;
    abortKey(element->timers, key);
    if (element->timers.empty()) {
        forgetTimerTarget(element);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto found = _timersByTarget.find(target);
    if (found == _timersByTarget.end()) {
        return false;
    }
    const Vector<TimerTargetCallback*>& timers = found->second->timers;
    return std::any_of(timers.begin(), timers.end(),
                       [&key](const TimerTargetCallback* timer) { return timer->getKey() == key; });
}

// Takes the element out of both indexes before its timers go: releasing a
// timer destroys its callback, and what that frees may call back in here.
void Scheduler::forgetTimerTarget(std::shared_ptr<TimerTarget> element) {
    auto found = _timersByTarget.find(element->target);
    if (found == _timersByTarget.end() || found->second != element) {
        return;
    }
    _timersByTarget.erase(found);
    _timerTargets.erase(std::find(_timerTargets.begin(), _timerTargets.end(), element));
    abortAll(element->timers);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    DUROZ_ASSERT(target != nullptr, "Scheduler::schedulePerFrame: the target should not be null");
    if (!target) {
        return;
    }
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, paused, false, callback});
    auto place = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                  [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(place, entry);
    _updateByTarget[target] = entry;
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = _updateByTarget.find(target);
    if (found == _updateByTarget.end()) {
        return;
    }
    std::shared_ptr<UpdateEntry> entry = found->second;  // its callback dies after the indexes are consistent
    entry->removed = true;
    _updateByTarget.erase(found);
    _updates.erase(std::find(_updates.begin(), _updates.end(), entry));
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto found = _timersByTarget.find(target);
    if (found != _timersByTarget.end()) {
        forgetTimerTarget(found->second);
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    std::vector<std::shared_ptr<TimerTarget>> targets;
    targets.swap(_timerTargets);
    _timersByTarget.clear();
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    updates.swap(_updates);
    _updateByTarget.clear();
    Vector<TimerScriptHandler*> scriptEntries(std::move(_scriptHandlerEntries));

    for (const auto& element : targets) {
        abortAll(element->timers);
    }
    for (const auto& entry : updates) {
        entry->removed = true;
    }
    abortAll(scriptEntries);
}

void Scheduler::pauseTarget(void* target) { setTargetPaused(target, true); }

void Scheduler::resumeTarget(void* target) { setTargetPaused(target, false); }

void Scheduler::setTargetPaused(const void* target, bool paused) {
    auto timers = _timersByTarget.find(target);
    if (timers != _timersByTarget.end()) {
        timers->second->paused = paused;
    }
    auto update = _updateByTarget.find(target);
    if (update != _updateByTarget.end()) {
        update->second->paused = paused;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    auto timers = _timersByTarget.find(target);
    if (timers != _timersByTarget.end()) {
        return timers->second->paused;
    }
    auto update = _updateByTarget.find(target);
    return update != _updateByTarget.end() && update->second->paused;
}

unsigned int Scheduler::scheduleScriptFunc(unsigned int handler, float interval, bool paused) {
    if (handler > static_cast<unsigned int>(INT32_MAX)) {
        log("Scheduler::scheduleScriptFunc: handler %u cannot be scheduled", handler);
        return 0;
    }
    const unsigned int entryId = _nextScriptEntryId++;
    auto* entry = new TimerScriptHandler(this, static_cast<int32_t>(handler), entryId, interval, paused);
    _scriptHandlerEntries.pushBack(entry);
    entry->release();
    return entryId;
}

void Scheduler::unscheduleScriptEntry(unsigned int entryId) {
    for (TimerScriptHandler* entry : _scriptHandlerEntries) {
        if (entry->getEntryId() == entryId) {
            entry->setAborted();
            _scriptHandlerEntries.eraseObject(entry);
            return;
        }
    }
}

void Scheduler::performFunctionInDurozThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInDurozThread() {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

void Scheduler::runFunctionsToBePerformedInDurozThread() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        functions.swap(_functionsToPerform);
    }
    for (const auto& function : functions) {
        function();
    }
}

}  // namespace duroz2d
