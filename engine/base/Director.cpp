#include "engine/base/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
    }
    return g_director;
}

void Director::destroyInstance() {
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : _scheduler(new Scheduler()), _textureCache(new TextureCache()), _lastUpdate(std::chrono::steady_clock::now()) {}

Director::~Director() {
    _textureCache->release();
    _scheduler->release();
}

namespace {
const float kDefaultViewHeight = 640.0f;
}  // namespace

Vec2 Director::convertToGL(const Vec2& point) const { return Vec2(point.x, kDefaultViewHeight - point.y); }

void Director::setScheduler(Scheduler* scheduler) {
    DUROZ_ASSERT(scheduler != nullptr, "Director::setScheduler: the scheduler should not be null");
    if (!scheduler || scheduler == _scheduler) {
        return;
    }
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

void Director::mainLoop() {
    if (_endRequested || _invalid) {
        return;
    }
    stepFrame(measureDeltaTime());
}

void Director::stepFrame(float dt) {
    _deltaTime = dt;
    if (!_paused) {
        _scheduler->update(dt);
    } else {
        _scheduler->runFunctionsToBePerformedInDurozThread();
    }
    // The running scene will be drawn here, after the scheduler and before the drain.
    ++_totalFrames;
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::startAnimation() {
    _invalid = false;
    _nextDeltaTimeZero = true;
}

float Director::measureDeltaTime() {
    const auto now = std::chrono::steady_clock::now();
    float dt = 0.0f;
    if (_nextDeltaTimeZero) {
        _nextDeltaTimeZero = false;
    } else {
        dt = std::chrono::duration<float>(now - _lastUpdate).count();
    }
    _lastUpdate = now;
    return dt;
}

}  // namespace duroz2d
