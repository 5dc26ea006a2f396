#include "engine/base/Director.h"

#include "engine/2d/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Renderer.h"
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
      _lastUpdate(std::chrono::steady_clock::now()),
      _renderer(new Renderer()) {
    scheduleActionManager();
    resetMatrixStack();
}

Director::~Director() {
    _scheduler->unscheduleUpdate(_actionManager);
    _actionManager->release();
    _eventDispatcher->release();
    _textureCache->release();
    _scheduler->release();
    delete _renderer;
}

// The actions move first in every frame, so that the other updates see
// where they have put the nodes.
void Director::scheduleActionManager() {
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

namespace {
const float kDefaultViewWidth = 960.0f;
const float kDefaultViewHeight = 640.0f;
}  // namespace

Vec2 Director::convertToGL(const Vec2& point) const { return Vec2(point.x, kDefaultViewHeight - point.y); }

Size Director::getWinSize() const { return Size(kDefaultViewWidth, kDefaultViewHeight); }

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

std::vector<Mat4>* Director::stackOf(MATRIX_STACK_TYPE type) {
    switch (type) {
        case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW: return &_modelViewMatrixStack;
        case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return projectionStack(0);
        case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return &_textureMatrixStack;
    }
    log("Director: unknown matrix stack type %d", static_cast<int>(type));
    return nullptr;
}

std::vector<Mat4>* Director::projectionStack(size_t index) {
    if (index >= _projectionMatrixStackList.size()) {
        log("Director: no projection matrix stack %zu", index);
        return nullptr;
    }
    return &_projectionMatrixStackList[index];
}

namespace {

void pushTop(std::vector<Mat4>* stack) {
    if (stack) {
        stack->push_back(stack->back());
    }
}

void popTop(std::vector<Mat4>* stack) {
    if (!stack) {
        return;
    }
    if (stack->size() <= 1) {
        log("Director: the bottom matrix of a stack is not popped");
        return;
    }
    stack->pop_back();
}

void loadTop(std::vector<Mat4>* stack, const Mat4& mat) {
    if (stack) {
        stack->back() = mat;
    }
}

void multiplyTop(std::vector<Mat4>* stack, const Mat4& mat) {
    if (stack) {
        stack->back() = stack->back() * mat;
    }
}

}  // namespace

void Director::pushMatrix(MATRIX_STACK_TYPE type) { pushTop(stackOf(type)); }
void Director::popMatrix(MATRIX_STACK_TYPE type) { popTop(stackOf(type)); }
void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { loadTop(stackOf(type), Mat4::IDENTITY); }
void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { loadTop(stackOf(type), mat); }
void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { multiplyTop(stackOf(type), mat); }

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    auto* stack = const_cast<Director*>(this)->stackOf(type);
    return stack ? stack->back() : Mat4::IDENTITY;
}

void Director::resetMatrixStack() {
    _modelViewMatrixStack.assign(1, Mat4::IDENTITY);
    _textureMatrixStack.assign(1, Mat4::IDENTITY);
    initProjectionMatrixStack(1);
}

void Director::initProjectionMatrixStack(size_t stackCount) {
    if (stackCount == 0) {
        log("Director::initProjectionMatrixStack: at least one stack is kept");
        stackCount = 1;
    }
    _projectionMatrixStackList.assign(stackCount, std::vector<Mat4>(1, Mat4::IDENTITY));
}

void Director::pushProjectionMatrix(size_t index) { pushTop(projectionStack(index)); }
void Director::popProjectionMatrix(size_t index) { popTop(projectionStack(index)); }
void Director::loadProjectionIdentityMatrix(size_t index) { loadTop(projectionStack(index), Mat4::IDENTITY); }
void Director::loadProjectionMatrix(const Mat4& mat, size_t index) { loadTop(projectionStack(index), mat); }
void Director::multiplyProjectionMatrix(const Mat4& mat, size_t index) { multiplyTop(projectionStack(index), mat); }

const Mat4& Director::getProjectionMatrix(size_t index) const {
    auto* stack = const_cast<Director*>(this)->projectionStack(index);
    return stack ? stack->back() : Mat4::IDENTITY;
}

}  // namespace duroz2d
