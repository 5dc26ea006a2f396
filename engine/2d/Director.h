#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class ActionManager;
class Console;
class EventDispatcher;
class GLView;
class Label;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

// Runs the frames: it owns the scheduler and the event dispatcher, holds the
// running scene and the stack of pushed scenes, and drains the autorelease
// pool at the end of every frame. One instance lives for the process; tests
// tear it down with destroyInstance.
//
// Scene changes take effect at the start of the next frame: the scene that
// leaves gets its exit steps (exit transition start, exit, and cleanup
// unless it stays on the stack), then the new one its enter steps (enter,
// enter transition finished). A transition (TransitionScene) runs like a
// scene, but the scene it leaves gets only its exit-transition start when
// the transition comes; the rest of its exit steps, and the incoming scene's
// enter steps, come from the transition while it runs and as it hands the
// incoming scene over.
//
// The host loop calls mainLoop once per animation interval and stops once
// isEndRequested() is true.
class Director : public Ref {
public:
    enum class Projection {
        _2D,
        _3D,
        CUSTOM,
        DEFAULT = _3D,
    };

    static Director* getInstance();
    static void destroyInstance();
    // Sets the defaults up again; true.
    bool init();

    // The main scheduler (engine/base), which the floors below reach too.
    Scheduler* getScheduler() const;
    // The director holds a reference to its scheduler; null is refused.
    // The action manager's update moves along to the new scheduler.
    void setScheduler(Scheduler* scheduler);
    // The shared texture cache, which lives as long as the director.
    TextureCache* getTextureCache() const;
    // Runs the actions of the nodes, before any other per-frame update.
    ActionManager* getActionManager() const { return _actionManager; }
    // Held like the scheduler; null is refused.
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // Held like the scheduler; null is refused.
    void setEventDispatcher(EventDispatcher* dispatcher);
    // Made when first asked for.
    Console* getConsole();
    // Takes the frame's render commands; the director's own.
    Renderer* getRenderer() const { return _renderer.get(); }

    // ---- Scenes ----
    // Null scenes are refused (logged). runWithScene needs a director without
    // a running scene; with one it replaces instead.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Suspends the running scene on the stack (no cleanup) for the new one.
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last scene ends the director.
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    // Pops every scene above the level; level 0 ends the director.
    void popToSceneStackLevel(int level);
    Scene* getRunningScene() const { return _runningScene; }
    // Whether the scene that leaves at the next switch is cleaned up.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // Drawn over the running scene; retained, null for none.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    // ---- Frames ----
    // One frame with the time measured since the previous one. Does nothing
    // while the animation is stopped or once the end has been requested.
    void mainLoop();
    // One frame with the given time: the pending scene switch, the
    // scheduler, the drawing, then the pool drain. While paused the
    // scheduler's timers and updates stand still, but the functions other
    // threads queued for the main thread still run: a console command or a
    // finished download must not wait for a resume that may be among them.
    void stepFrame(float dt);
    // The drawing part of a frame on its own: the pending scene switch, then
    // the scene.
    void drawScene();
    // Runs the task once, right after the next frame's drawing and before
    // it is presented (with no GL view, after the frame's commands ran).
    void runAfterNextDraw(std::function<void()> task) { _afterDrawTasks.push_back(std::move(task)); }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Frames per second over the last frame, and the seconds it took.
    float getFrameRate() const { return _frameRate; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }

    // Seconds between frames, 1/60 by default; the host loop's timer runs at it.
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }

    // The next measured frame counts no time, so that a stall (a stopped
    // animation, a long load) does not jump every timer ahead.
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }

    void pause() { _paused = true; }
    void resume();
    bool isPaused() const { return _paused; }

    // A stopped animation runs no frames in mainLoop; isValid() tells whether it runs.
    void startAnimation();
    void stopAnimation() { _invalid = true; }
    bool isValid() const { return !_invalid; }

    // Asks the host loop to stop: the scenes leave and are cleaned up at the
    // next mainLoop, the GL view ends and no frame runs after that.
    void end();
    bool isEndRequested() const { return _endRequested; }
    // Leaves the scenes as end does, but keeps the director running.
    void restart();
    void purgeCachedData();

    // ---- View ----
    GLView* getOpenGLView() const { return _openGLView; }
    // Retains the view and takes its design size as the window size; null
    // is refused.
    void setOpenGLView(GLView* view);
    // The design size in points; without a view the default 960 x 640.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // The part of the design area that the view shows; the window size
    // without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // View coordinates (points, origin top left) to GL coordinates (origin
    // bottom left) and back, against the window size.
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // Positive factors only; others are refused.
    void setContentScaleFactor(float scaleFactor);
    // The vertical field of view of the 3D projection, in degrees.
    static constexpr float kFieldOfView3D = 60.0f;
    // The eye's distance from the scene in the 3D projection: the distance
    // at which the field of view spans the window's height, so that the
    // plane z = 0 is drawn point for point as under the 2D projection.
    float getZEye() const;
    void setViewport();

    // ---- Drawing state ----
    // The colour every frame starts from.
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    // Blending of premultiplied alpha, or none; set on GL at once.
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    bool isDepthTest() const { return _depthTest; }
    void setGLDefaultValues();
    void setDefaultValues();
    // The statistics are drawn over the scenes in the lower-left corner:
    // frames per second and seconds per frame (averaged over about half a
    // second), and the draw calls and vertices of the last frame.
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    // The label that shows them; null until they were first shown.
    Node* getStatsNode() const;

    // ---- Matrix stacks ----
    // Each stack keeps at least its bottom matrix: popping it is refused, as
    // are unknown stack types and projection indices out of range (logged).
    Projection getProjection() const { return _projection; }
    // Builds the projection for the window size and loads it.
    void setProjection(Projection projection);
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
    ~Director() override;
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void handDown();
    void handDownMatrices();
    float measureDeltaTime();
    void scheduleActionManager();
    bool isRunnable(Scene* scene, const char* where) const;
    void setNextScene();
    void renderScenes();
    void presentPendingFrame();
    // Presents the frame drawn before and clears for the new one.
    void startDrawing();
    void purgeScenes();
    std::vector<Mat4>* stackOf(MATRIX_STACK_TYPE type);
    std::vector<Mat4>* projectionStack(size_t index);

    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    double _animationInterval = 1.0 / 60;
    bool _nextDeltaTimeZero = true;  // the first frame does not count the start-up
    bool _paused = false;
    bool _invalid = false;
    bool _endRequested = false;
    std::chrono::steady_clock::time_point _lastUpdate;
    // A frame drawn but not yet presented: when frames follow each other
    // with no wait, the GL finishes one while the next runs its scripts and
    // walks its scene, and presents it just before drawing the next.
    bool _framePending = false;
    std::chrono::steady_clock::time_point _frameStart;
    std::vector<std::function<void()>> _afterDrawTasks;

    Console* _console = nullptr;
    std::unique_ptr<Renderer> _renderer;
    GLView* _openGLView = nullptr;

    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // held by the stack
    Vector<Scene*> _scenesStack;
    bool _sendCleanupToScene = false;
    bool _purgeInNextLoop = false;
    bool _endInNextLoop = false;
    Node* _notificationNode = nullptr;

    void showStats();

    float _frameRate = 0.0f;
    float _secondsPerFrame = 0.0f;
    Label* _statsLabel = nullptr;  // retained
    float _statsTime = 0.0f;       // since the figures were last shown
    int _statsFrames = 0;
    ptrdiff_t _lastDrawnBatches = 0;
    ptrdiff_t _lastDrawnVertices = 0;
    float _contentScaleFactor = 1.0f;
    Color4F _clearColor{0, 0, 0, 0};
    bool _alphaBlending = true;
    bool _depthTest = false;
    bool _displayStats = false;

    Projection _projection = Projection::DEFAULT;
    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<std::vector<Mat4>> _projectionMatrixStackList;
    std::vector<Mat4> _textureMatrixStack;
};
DUROZ_REF_AT_OFFSET_ZERO(Director);

}  // namespace duroz2d
