#include "engine/2d/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TextImage.h"
#include "engine/renderer/Texture2D.h"
#include "engine/2d/Transition.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Console.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"
#include "engine/base/WindowFlip.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/DrawContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {
Director* g_director = nullptr;

// Textures draw text through the fonts of this floor from the start, with
// or without a director made: a program that links the director links them.
const bool g_textImageRendererInstalled = (Texture2D::setTextImageRenderer(renderTextImage), true);

// What the floors below were handed goes back to the state before any
// director: the next one starts afresh, as it did before.
void takeHandDownsBack() {
    setWindowHeightSource(nullptr);
    GLView::setEventSink(nullptr);
    GLView::setDesignSizeListener(nullptr);
    IMEDispatcher::sharedDispatcher()->setKeyboardView(nullptr);
    DrawContext::reset();
    setMainScheduler(nullptr);
}
}  // namespace

Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
    }
    return g_director;
}

void Director::destroyInstance() {
    if (g_director) {
        g_director->purgeScenes();
    }
    delete g_director;
    g_director = nullptr;
    // A scheduler or cache made before any director is let go as well.
    takeHandDownsBack();
}

// The scheduler and the texture cache are held below, where the floors
// under the director reach them: made there when first asked for, maybe
// before the director starts.
Director::Director()
    : _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _lastUpdate(std::chrono::steady_clock::now()),
      _renderer(new Renderer()) {
    handDown();
    scheduleActionManager();
    resetMatrixStack();
}

// What the floors below ask of the director, installed there once.
void Director::handDown() {
    DrawContext::setRenderer(_renderer.get());
    DrawContext::setContentScaleFactor(_contentScaleFactor);
    setWindowHeightSource([this] { return getWinSize().height; });
    GLView::setEventSink([this](Event* event) { _eventDispatcher->dispatchEvent(event); });
    GLView::setDesignSizeListener([this](GLView* view) {
        if (view == _openGLView) {
            setProjection(_projection);
        }
    });
}

void Director::handDownMatrices() {
    DrawContext::setMatrices(getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION),
                             getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

Director::~Director() {
    if (_statsLabel) {
        _statsLabel->release();
    }
    if (_notificationNode) {
        _notificationNode->release();
    }
    if (_openGLView) {
        _openGLView->release();
    }
    if (_console) {
        _console->release();
    }
    getMainScheduler()->unscheduleUpdate(_actionManager);
    _actionManager->release();
    _eventDispatcher->release();
    takeHandDownsBack();
}

bool Director::init() {
    setDefaultValues();
    resetMatrixStack();
    _paused = false;
    _nextDeltaTimeZero = true;
    return true;
}

// ---- services ------------------------------------------------------------

// The actions move first in every frame, so that the other updates see
// where they have put the nodes.
void Director::scheduleActionManager() {
    getMainScheduler()->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

Scheduler* Director::getScheduler() const { return getMainScheduler(); }

TextureCache* Director::getTextureCache() const { return DrawContext::getTextureCache(); }

// The action manager's update moves along to the new scheduler.
void Director::setScheduler(Scheduler* scheduler) {
    DUROZ_ASSERT(scheduler != nullptr, "Director::setScheduler: the scheduler should not be null");
    Scheduler* held = getMainScheduler();
    if (!scheduler || scheduler == held) {
        return;
    }
    held->unscheduleUpdate(_actionManager);
    setMainScheduler(scheduler);
    scheduleActionManager();
}

void Director::setActionManager(ActionManager* actionManager) {
    DUROZ_ASSERT(actionManager != nullptr, "Director::setActionManager: the action manager should not be null");
    if (!actionManager || actionManager == _actionManager) {
        return;
    }
    getMainScheduler()->unscheduleUpdate(_actionManager);
    assignRetained(_actionManager, actionManager);
    scheduleActionManager();
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher) {
        log("Director::setEventDispatcher: the dispatcher should not be null");
        return;
    }
    if (dispatcher == _eventDispatcher) {
        return;
    }
    dispatcher->retain();
    _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

Console* Director::getConsole() {
    if (!_console) {
        _console = new Console();
    }
    return _console;
}

// ---- scenes --------------------------------------------------------------

// A transition that was never initialised has no scene to bring in.
bool Director::isRunnable(Scene* scene, const char* where) const {
    if (!scene) {
        log("Director::%s: the scene should not be null", where);
        return false;
    }
    auto* transition = dynamic_cast<TransitionScene*>(scene);
    if (transition && !transition->isInitialised()) {
        log("Director::%s: the transition has no incoming scene (it was not initialised); refused", where);
        return false;
    }
    return true;
}

void Director::runWithScene(Scene* scene) {
    if (!isRunnable(scene, "runWithScene")) {
        return;
    }
    if (_runningScene || !_scenesStack.empty()) {
        log("Director::runWithScene: a scene is already running; it is replaced");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!isRunnable(scene, "replaceScene")) {
        return;
    }
    if (_scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) {
        return;
    }
    // A scene that was to come next and never ran is dropped cleanly.
    if (_nextScene && _nextScene != _runningScene) {
        if (_nextScene->isRunning()) {
            _nextScene->onExit();
        }
        _nextScene->cleanup();
    }
    _sendCleanupToScene = true;
    _scenesStack.replace(_scenesStack.size() - 1, scene);
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!isRunnable(scene, "pushScene")) {
        return;
    }
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenesStack.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::popToSceneStackLevel(int level) {
    if (level <= 0) {
        end();
        return;
    }
    ssize_t count = _scenesStack.size();
    if (level >= count) {
        return;
    }
    if (_scenesStack.back() == _runningScene) {
        _scenesStack.popBack();
        --count;
    }
    while (count > level) {
        Scene* current = _scenesStack.back();
        if (current->isRunning()) {
            current->onExit();
        }
        current->cleanup();
        _scenesStack.popBack();
        --count;
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

void Director::setNotificationNode(Node* node) {
    if (node) {
        node->retain();
    }
    if (_notificationNode) {
        _notificationNode->release();
    }
    _notificationNode = node;
}

// A transition takes over the scene it leaves: it gives that scene its exit
// steps itself, as it runs and when it ends. The scene a transition brought
// in has entered already when the transition hands it over.
void Director::setNextScene() {
    Scene* leaving = _runningScene;
    auto* coming = dynamic_cast<TransitionScene*>(_nextScene);
    auto* left = dynamic_cast<TransitionScene*>(leaving);
    const bool takenOver = coming && leaving && coming->getOutScene() == leaving;
    const bool entered = left && left->hasFinished() && left->getInScene() == _nextScene;
    if (leaving && !takenOver) {
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        if (_sendCleanupToScene) {
            leaving->cleanup();
        }
    }
    _runningScene = _nextScene;
    _nextScene = nullptr;
    if (_runningScene) {
        _runningScene->retain();
    }
    // Released after the new scene is held: the stack may no longer keep it.
    if (leaving) {
        leaving->release();
    }
    if (_runningScene && !entered) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::purgeScenes() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    _nextScene = nullptr;
    _scenesStack.clear();
}

// ---- frames --------------------------------------------------------------

void Director::mainLoop() {
    if (_purgeInNextLoop) {
        _purgeInNextLoop = false;
        presentPendingFrame();
        purgeScenes();
        if (_endInNextLoop) {
            _endInNextLoop = false;
            _invalid = true;
            // The run ends here: a game that never flushed keeps its values.
            UserDefault::writePendingChanges();
            if (_openGLView) {
                _openGLView->end();
            }
        }
        return;
    }
    if (_endRequested || _invalid) {
        return;
    }
    stepFrame(measureDeltaTime());
}

void Director::stepFrame(float dt) {
    _frameStart = std::chrono::steady_clock::now();
    _deltaTime = dt;
    if (_nextScene) {
        setNextScene();
    }
    if (!_paused) {
        getMainScheduler()->update(dt);
    } else {
        getMainScheduler()->runFunctionsToBePerformedInDurozThread();
    }
    // A change asked for during this frame waits for the next one.
    renderScenes();
    ++_totalFrames;
    _secondsPerFrame = dt;
    _frameRate = dt > 0.0f ? 1.0f / dt : 0.0f;
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene() {
    _frameStart = std::chrono::steady_clock::now();
    if (_nextScene) {
        setNextScene();
    }
    renderScenes();
}

// The scenes queue their commands while they are visited; the renderer
// draws them once the whole frame is queued. Without a GL context the
// commands are still queued, ordered and run, and only GL is skipped.
void Director::renderScenes() {
    if (_openGLView) {
        _openGLView->makeContextCurrent();
    }
    // The window may have been resized, or the host may have set a viewport
    // of its own, since the last frame.
    setViewport();
    _lastDrawnBatches = _renderer->getDrawnBatches();
    _lastDrawnVertices = _renderer->getDrawnVertices();
    _renderer->clearDrawStats();
    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // A scene of several cameras draws each camera's pass while it renders:
    // the frame is presented and cleared before. Otherwise visiting only
    // queues commands, and the buffer is touched after the visits.
    const bool sceneDraws = _runningScene && _runningScene->drawsCameraByCamera();
    if (sceneDraws) {
        startDrawing();
    }
    if (_runningScene) {
        _runningScene->render(_renderer.get(), getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), nullptr);
    }
    if (_notificationNode) {
        _notificationNode->visit(_renderer.get(), getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
    }
    if (_displayStats) {
        showStats();
    }
    if (!sceneDraws) {
        // What needs no GL is done while the GL may still finish the frame
        // that startDrawing presents.
        _renderer->prepare();
        startDrawing();
    }
    _renderer->render();
    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // A task queued by a task runs after the following frame.
    std::vector<std::function<void()>> tasks;
    tasks.swap(_afterDrawTasks);
    for (auto& task : tasks) {
        task();
    }
    if (!_openGLView) {
        return;
    }
    // A frame that used up its interval is followed by the next at once:
    // it is presented after the next one's update and visit, which run
    // while the GL finishes it. Any other frame is presented now.
    const std::chrono::duration<double> busy = std::chrono::steady_clock::now() - _frameStart;
    if (_animationInterval <= 0.0 || busy.count() >= _animationInterval) {
        GL::flush();
        _framePending = true;
    } else {
        _openGLView->swapBuffers();
    }
}

Node* Director::getStatsNode() const { return _statsLabel; }

// Called while the frame is visited, after the scenes: the label's own
// draws count in the next frame's figures.
void Director::showStats() {
    if (!_statsLabel) {
        _statsLabel = Label::createWithSystemFont("", "", 14);
        if (!_statsLabel) {
            return;
        }
        _statsLabel->retain();
        _statsLabel->setAnchorPoint(Vec2(0, 0));
        _statsLabel->setTextColor(Color4B(255, 255, 255, 255));
        _statsTime = 0.0f;
        _statsFrames = 0;
    }
    _statsTime += _deltaTime;
    ++_statsFrames;
    // Figures that change every frame could not be read; half a second of
    // frames gives steady ones. The first frame shows at once.
    if (_statsLabel->getString().empty() || _statsTime >= 0.5f) {
        const float fps = _statsTime > 0.0f ? static_cast<float>(_statsFrames) / _statsTime : 0.0f;
        const float spf = _statsFrames > 0 ? _statsTime / static_cast<float>(_statsFrames) : 0.0f;
        char text[128];
        std::snprintf(text, sizeof(text), "GL verts: %ld\nGL calls: %ld\n%.1f / %.3f",
                      static_cast<long>(_lastDrawnVertices), static_cast<long>(_lastDrawnBatches), fps, spf);
        _statsLabel->setString(text);
        _statsTime = 0.0f;
        _statsFrames = 0;
    }
    _statsLabel->setPosition(getVisibleOrigin());
    _statsLabel->visit(_renderer.get(), getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
}

void Director::startDrawing() {
    presentPendingFrame();
    _renderer->setClearColor(_clearColor);
    _renderer->clear();
}

void Director::presentPendingFrame() {
    if (_framePending) {
        _framePending = false;
        if (_openGLView) {
            _openGLView->swapBuffers();
        }
    }
}

void Director::setAlphaBlending(bool on) {
    _alphaBlending = on;
    const BlendFunc blend = on ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::DISABLE;
    GL::blendFunc(blend.src, blend.dst);
}

void Director::setDepthTest(bool on) {
    _depthTest = on;
    _renderer->setDepthTest(on);
}

void Director::resume() {
    if (_paused) {
        // The pause does not count as frame time.
        _nextDeltaTimeZero = true;
    }
    _paused = false;
}

void Director::startAnimation() {
    _invalid = false;
    _nextDeltaTimeZero = true;
}

void Director::end() {
    _endRequested = true;
    _purgeInNextLoop = true;
    _endInNextLoop = true;
}

void Director::restart() { _purgeInNextLoop = true; }

void Director::purgeCachedData() { FileUtils::getInstance()->purgeCachedEntries(); }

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

// ---- view ----------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (!view) {
        log("Director::setOpenGLView: the view should not be null");
        return;
    }
    if (view == _openGLView) {
        return;
    }
    presentPendingFrame();
    view->retain();
    if (_openGLView) {
        _openGLView->release();
    }
    _openGLView = view;
    IMEDispatcher::sharedDispatcher()->setKeyboardView(view);
    setGLDefaultValues();
}

Size Director::getWinSize() const { return _openGLView ? _openGLView->getDesignResolutionSize() : kDefaultWindowSize; }

Size Director::getWinSizeInPixels() const {
    Size size = getWinSize();
    return Size(size.width * _contentScaleFactor, size.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& point) const { return flipAcrossWindow(point); }

Vec2 Director::convertToUI(const Vec2& point) const { return flipAcrossWindow(point); }

void Director::setContentScaleFactor(float scaleFactor) {
    if (!(scaleFactor > 0.0f)) {
        log("Director::setContentScaleFactor: %g is no scale factor", scaleFactor);
        return;
    }
    _contentScaleFactor = scaleFactor;
    DrawContext::setContentScaleFactor(scaleFactor);
}

// Half the height over the tangent of half the field of view, height /
// (2 tan 30 degrees) = height / 1.1547...: any other distance scales the
// plane z = 0 about the window's middle (height / 1.1566 by 0.165 %, which
// puts every edge more than 300 points out a pixel further out). The
// tangent is taken as the perspective matrix takes it, so that they cancel.
float Director::getZEye() const {
    return getWinSize().height * 0.5f / std::tan(DUROZ_DEGREES_TO_RADIANS(kFieldOfView3D) * 0.5f);
}

void Director::setViewport() {
    Size size = getWinSize();
    experimental::Viewport viewport;
    viewport.width = size.width;
    viewport.height = size.height;
    if (_openGLView) {
        _openGLView->setViewPortInPoints(0, 0, size.width, size.height);
        const Rect& rect = _openGLView->getViewPortRect();
        viewport.left = rect.origin.x;
        viewport.bottom = rect.origin.y;
        viewport.width = rect.size.width;
        viewport.height = rect.size.height;
    }
    Camera::setDefaultViewport(viewport);
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

void Director::setDefaultValues() {
    _animationInterval = 1.0 / 60;
    _displayStats = false;
    _projection = Projection::DEFAULT;
}

// ---- matrix stacks -------------------------------------------------------

void Director::setProjection(Projection projection) {
    Size size = getWinSize();
    setViewport();
    Mat4 matrix;
    switch (projection) {
        case Projection::_2D:
            Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &matrix);
            break;
        case Projection::_3D: {
            const float zeye = getZEye();
            Mat4 perspective;
            Mat4 view;
            const float aspect = size.height > 0 ? size.width / size.height : 1.0f;
            Mat4::createPerspective(kFieldOfView3D, aspect, 10, zeye + size.height / 2, &perspective);
            Vec3 eye(size.width / 2, size.height / 2, zeye);
            Vec3 center(size.width / 2, size.height / 2, 0.0f);
            Vec3 up(0.0f, 1.0f, 0.0f);
            Mat4::createLookAt(eye, center, up, &view);
            matrix = perspective * view;
            break;
        }
        case Projection::CUSTOM:
            // The projection stays as the application loaded it.
            _projection = projection;
            return;
        default:
            log("Director::setProjection: unknown projection %d", static_cast<int>(projection));
            return;
    }
    _projection = projection;
    for (size_t i = 0; i < _projectionMatrixStackList.size(); ++i) {
        loadProjectionMatrix(matrix, i);
    }
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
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

// Every change of a stack's top is handed down to the drawing code.
void Director::pushMatrix(MATRIX_STACK_TYPE type) { pushTop(stackOf(type)); }

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    popTop(stackOf(type));
    handDownMatrices();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { loadMatrix(type, Mat4::IDENTITY); }

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    loadTop(stackOf(type), mat);
    handDownMatrices();
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    multiplyTop(stackOf(type), mat);
    handDownMatrices();
}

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
    handDownMatrices();
}

void Director::pushProjectionMatrix(size_t index) { pushTop(projectionStack(index)); }

void Director::popProjectionMatrix(size_t index) {
    popTop(projectionStack(index));
    handDownMatrices();
}

void Director::loadProjectionIdentityMatrix(size_t index) { loadProjectionMatrix(Mat4::IDENTITY, index); }

void Director::loadProjectionMatrix(const Mat4& mat, size_t index) {
    loadTop(projectionStack(index), mat);
    handDownMatrices();
}

void Director::multiplyProjectionMatrix(const Mat4& mat, size_t index) {
    multiplyTop(projectionStack(index), mat);
    handDownMatrices();
}

const Mat4& Director::getProjectionMatrix(size_t index) const {
    auto* stack = const_cast<Director*>(this)->projectionStack(index);
    return stack ? stack->back() : Mat4::IDENTITY;
}

}  // namespace duroz2d
