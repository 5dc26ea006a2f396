#include "engine/base/Director.h"

#include "engine/2d/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventDispatcher.h"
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
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _textureCache(new TextureCache()),
      _lastUpdate(std::chrono::steady_clock::now()) {
    scheduleActionManager();
}

Director::~Director() {
    _scheduler->unscheduleUpdate(_actionManager);
    _actionManager->release();
    _eventDispatcher->release();
    _textureCache->release();
    _scheduler->release();
}

// The actions move first in every frame, so that the other updates see
// where they have put the nodes.
void Director::scheduleActionManager() {
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

namespace {
const float kDefaultViewHeight = 640.0f;
}  // namespace

Vec2 Director::convertToGL(const Vec2& point) const { return Vec2(point.x, kDefaultViewHeight - point.y); }

// Holds the replacement in place of the held one, with the action
// manager's update moved to where it now belongs.
template <class T>
void Director::replaceFrameService(T*& held, T* replacement) {
    if (!replacement || replacement == held) {
        return;
    }
    replacement->retain();
    _scheduler->unscheduleUpdate(_actionManager);
    held->release();
    held = replacement;
    scheduleActionManager();
}

void Director::setScheduler(Scheduler* scheduler) {
    DUROZ_ASSERT(scheduler != nullptr, "Director::setScheduler: the scheduler should not be null");
    replaceFrameService(_scheduler, scheduler);
}

void Director::setActionManager(ActionManager* actionManager) {
    DUROZ_ASSERT(actionManager != nullptr, "Director::setActionManager: the action manager should not be null");
    replaceFrameService(_actionManager, actionManager);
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
