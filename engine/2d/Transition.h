#pragma once
#include <utility>

#include "engine/2d/Scene.h"
#include "engine/base/Types.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

class ActionInterval;
class FiniteTimeAction;
class LayerColor;
class RenderTexture;

// How a transition's actions are eased; the transitions that ease derive
// from it beside TransitionScene.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

// A scene that moves from the running scene (the outgoing one) to another
// (the incoming one) over a duration; the director runs it like a scene.
//
// When it enters, the outgoing scene gets its exit-transition start and the
// incoming one enters; the event dispatcher is off while it runs. At the end
// (finish) both scenes stand as they stood, the incoming one visible, and the
// director replaces the transition with the incoming scene at the next frame:
// the transition's exit gives the outgoing scene its exit and the incoming
// one its enter-transition finish, and a cleanup of the transition cleans up
// the outgoing scene unless it stays on the director's stack (a push).
//
// The plain transition shows the incoming scene over the outgoing one and
// cuts to it after its duration. A duration of 0 or below (or NaN) runs as
// an instant.
class TransitionScene : public Scene {
public:
    // LEFT_OVER and UP_OVER share the first value, RIGHT_OVER and DOWN_OVER
    // the second; any other value acts as the first.
    enum class Orientation {
        LEFT_OVER = 0,
        RIGHT_OVER = 1,
        UP_OVER = 0,
        DOWN_OVER = 1,
    };

    static TransitionScene* create(float t, Scene* scene);

    TransitionScene() = default;
    ~TransitionScene() override;

    // False with a line for a null scene or the running scene itself.
    bool initWithDuration(float t, Scene* scene);
    // Whether initWithDuration made it: only then may the director run it.
    bool isInitialised() const { return _inScene != nullptr; }
    // Whether it ended and handed its incoming scene to the director.
    bool hasFinished() const { return _finished; }

    // Ends the transition: both scenes are put back as they stood, and the
    // director takes the incoming scene at the next frame.
    void finish();
    // The incoming scene becomes visible and the outgoing one hidden.
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    // Which scene draws on top; the incoming one unless a class says otherwise.
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // Starts what moves the scenes, once both have entered. The plain
    // transition waits out its duration and finishes.
    virtual void startTransition();
    // Runs the action on the node, tagged so that a transition left before
    // its end stops what it started.
    void runTransitionAction(Node* node, FiniteTimeAction* action);
    // An action that finishes this transition.
    FiniteTimeAction* finishAction();
    // Each scene turns and scales about its centre while the transition runs.
    void centreScenes();

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0.0f;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;

private:
    struct Pose {
        Vec2 anchor;
        bool ignoreAnchor = false;
    };
    void restore(Scene* scene, const Pose& pose, bool visible);
    void stopTransitionActions();

    Pose _inPose;
    Pose _outPose;
    bool _started = false;
    bool _finished = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionScene);

// A transition with an orientation; the plain one cuts after its duration.
class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float t, Scene* scene, Orientation orientation);

    TransitionSceneOriented() = default;
    bool initWithDuration(float t, Scene* scene, Orientation orientation);
    Orientation getOrientation() const { return _orientation; }

protected:
    // The second value, or the first for any other.
    bool isSecondOrientation() const { return static_cast<int>(_orientation) == 1; }
    // The flips: the scenes turn about the vertical axis tilted by angleX,
    // the positive way when forward.
    void startFlip(bool forward, float angleX, bool zoom);

    Orientation _orientation = Orientation::LEFT_OVER;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSceneOriented);

// The transitions' create: the initialised transition, autoreleased, or
// null when init refuses.
template <class T, class... Args>
T* createTransition(Args&&... args) {
    auto* transition = new T();
    if (!transition->initWithDuration(std::forward<Args>(args)...)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

#define DUROZ_TRANSITION_CREATE(CLASS) static CLASS* create(float t, Scene* scene)

// Both scenes spin twice and shrink away; the incoming one grows back.
class TransitionRotoZoom : public TransitionScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionRotoZoom);

protected:
    void startTransition() override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionRotoZoom);

// The outgoing scene shrinks and jumps out to the left; the incoming one
// jumps in from the right and grows.
class TransitionJumpZoom : public TransitionScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionJumpZoom);

protected:
    void startTransition() override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionJumpZoom);

// The incoming scene moves in over the outgoing one from the left (R, T, B:
// from the right, the top, the bottom), eased out.
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionMoveInL);

    // The move that brings the incoming scene to (0, 0).
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    // Where the incoming scene starts.
    virtual Vec2 startPosition() const;
    void startTransition() override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionMoveInL);

class TransitionMoveInR : public TransitionMoveInL {
public:
    DUROZ_TRANSITION_CREATE(TransitionMoveInR);

protected:
    Vec2 startPosition() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionMoveInR);

class TransitionMoveInT : public TransitionMoveInL {
public:
    DUROZ_TRANSITION_CREATE(TransitionMoveInT);

protected:
    Vec2 startPosition() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionMoveInT);

class TransitionMoveInB : public TransitionMoveInL {
public:
    DUROZ_TRANSITION_CREATE(TransitionMoveInB);

protected:
    Vec2 startPosition() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionMoveInB);

// The incoming scene slides in from the left (R, T, B: the right, the top,
// the bottom) and pushes the outgoing one out, edge to edge, eased out.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionSlideInL);

    // The move both scenes make: one window width (or height).
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    virtual Vec2 startPosition() const;
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startTransition() override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSlideInL);

class TransitionSlideInR : public TransitionSlideInL {
public:
    DUROZ_TRANSITION_CREATE(TransitionSlideInR);
    ActionInterval* action() override;

protected:
    Vec2 startPosition() const override;
    void sceneOrder() override { _isInSceneOnTop = true; }
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSlideInR);

class TransitionSlideInB : public TransitionSlideInL {
public:
    DUROZ_TRANSITION_CREATE(TransitionSlideInB);
    ActionInterval* action() override;

protected:
    Vec2 startPosition() const override;
    void sceneOrder() override { _isInSceneOnTop = true; }
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSlideInB);

class TransitionSlideInT : public TransitionSlideInL {
public:
    DUROZ_TRANSITION_CREATE(TransitionSlideInT);
    ActionInterval* action() override;

protected:
    Vec2 startPosition() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSlideInT);

// The outgoing scene shrinks away while the incoming one grows, eased out.
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionShrinkGrow);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void startTransition() override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionShrinkGrow);

// The flips turn the outgoing scene a quarter away through an orbiting
// camera, then the incoming one the last quarter in: about the vertical
// axis (X), the horizontal one (Y) or a slanted one (Angular); the zoom
// flips shrink the scenes to half while they turn.
#define DUROZ_FLIP_TRANSITION(CLASS)                                                   \
    class CLASS : public TransitionSceneOriented {                                     \
    public:                                                                            \
        static CLASS* create(float t, Scene* scene, Orientation o);                    \
        DUROZ_TRANSITION_CREATE(CLASS);                                                \
                                                                                       \
    protected:                                                                         \
        void startTransition() override;                                               \
    };                                                                                 \
    DUROZ_REF_AT_OFFSET_ZERO(CLASS)

DUROZ_FLIP_TRANSITION(TransitionFlipX);
DUROZ_FLIP_TRANSITION(TransitionFlipY);
DUROZ_FLIP_TRANSITION(TransitionFlipAngular);
DUROZ_FLIP_TRANSITION(TransitionZoomFlipX);
DUROZ_FLIP_TRANSITION(TransitionZoomFlipY);
DUROZ_FLIP_TRANSITION(TransitionZoomFlipAngular);

// A layer of one colour (black by default) fades in over the outgoing
// scene, then out over the incoming one.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    DUROZ_TRANSITION_CREATE(TransitionFade);

    TransitionFade() = default;
    bool initWithDuration(float t, Scene* scene, const Color3B& color);
    bool initWithDuration(float t, Scene* scene);
    // The colour the scenes fade through.
    Color3B getFadeColor() const { return Color3B(_color.r, _color.g, _color.b); }

    void onExit() override;

protected:
    void startTransition() override;

    Color4B _color{0, 0, 0, 0};
    LayerColor* _layer = nullptr;  // a child while the transition runs
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionFade);

// The outgoing scene fades out over the incoming one: both are drawn into
// window-sized render textures as they stand when the transition starts,
// and the outgoing picture's opacity runs from whole to none.
class TransitionCrossFade : public TransitionScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionCrossFade);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    void startTransition() override;

    RenderTexture* _inTexture = nullptr;   // children while the transition runs
    RenderTexture* _outTexture = nullptr;
    bool _captured = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionCrossFade);

// A window-sized render texture for a transition's picture of a scene; null
// with a line where the window is larger than the GL's textures allow.
RenderTexture* createTransitionTexture();
// Draws the scene into the texture, as it stands, over the director's clear
// colour made opaque; the scene is drawn even while it is hidden.
void captureScene(RenderTexture* texture, Scene* scene, Renderer* renderer);

}  // namespace duroz2d
