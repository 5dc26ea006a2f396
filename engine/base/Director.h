#pragma once
#include <chrono>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

// Runs the frames: it owns the scheduler and drains the autorelease pool at
// the end of every frame. One instance lives for the process; tests tear it
// down with destroyInstance.
//
// The host loop calls mainLoop once per animation interval and stops once
// isEndRequested() is true.
class Director {
public:
    static Director* getInstance();
    static void destroyInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    // The director holds a reference to its scheduler; null is refused.
    // The action manager's update moves along to the new scheduler.
    void setScheduler(Scheduler* scheduler);
    // The shared texture cache, which lives as long as the director.
    TextureCache* getTextureCache() const { return _textureCache; }

    // Runs the actions of the nodes, before any other per-frame update.
    ActionManager* getActionManager() const { return _actionManager; }
    // Held like the scheduler; null is refused.
    void setActionManager(ActionManager* actionManager);

    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // One frame with the time measured since the previous one. Does nothing
    // while the animation is stopped or once the end has been requested.
    void mainLoop();
    // One frame with the given time: the scheduler, then the pool drain.
    // While paused the scheduler's timers and updates stand still, but the
    // functions other threads queued for the main thread still run: a
    // console command or a finished download must not wait for a resume
    // that may be among them.
    void stepFrame(float dt);

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }

    // Seconds between frames, 1/60 by default; the host loop's timer runs at it.
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }

    // The next measured frame counts no time, so that a stall (a stopped
    // animation, a long load) does not jump every timer ahead.
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // A stopped animation runs no frames in mainLoop; isValid() tells whether it runs.
    void startAnimation();
    void stopAnimation() { _invalid = true; }
    bool isValid() const { return !_invalid; }

    // Asks the host loop to stop after the current frame. Scene clean-up
    // will hook in here once the director holds scenes.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    // View coordinates (origin top left) to GL coordinates (origin bottom
    // left). Until the director holds a GL view it flips against the
    // default 960 x 640 view.
    Vec2 convertToGL(const Vec2& point) const;
    // The design size in points; the default 960 x 640 until the director
    // holds a GL view.
    Size getWinSize() const;

    // Draws the frames' render commands; lives as long as the director.
    Renderer* getRenderer() const { return _renderer; }

    // ---- Matrix stacks ----
    // Each stack keeps at least its bottom matrix: popping it is refused, as
    // are unknown stack types and projection indices out of range (logged).
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    // The top of the stack; the identity for an unknown type.
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();
    // One projection stack per view (1 by default).
    void initProjectionMatrixStack(size_t stackCount);
    size_t getProjectionMatrixStackSize() const { return _projectionMatrixStackList.size(); }
    void pushProjectionMatrix(size_t index);
    void popProjectionMatrix(size_t index);
    void loadProjectionIdentityMatrix(size_t index);
    void loadProjectionMatrix(const Mat4& mat, size_t index);
    void multiplyProjectionMatrix(const Mat4& mat, size_t index);
    const Mat4& getProjectionMatrix(size_t index) const;

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    float measureDeltaTime();
    void scheduleActionManager();
    template <class T>
    void replaceFrameService(T*& held, T* replacement);
    std::vector<Mat4>* stackOf(MATRIX_STACK_TYPE type);
    std::vector<Mat4>* projectionStack(size_t index);

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    TextureCache* _textureCache;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    double _animationInterval = 1.0 / 60;
    bool _nextDeltaTimeZero = true;  // the first frame does not count the start-up
    bool _paused = false;
    bool _invalid = false;
    bool _endRequested = false;
    std::chrono::steady_clock::time_point _lastUpdate;
    Renderer* _renderer;

    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<std::vector<Mat4>> _projectionMatrixStackList;
    std::vector<Mat4> _textureMatrixStack;
};

}  // namespace duroz2d
