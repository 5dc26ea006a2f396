#pragma once
#include "engine/2d/Transition.h"

namespace duroz2d {

class ProgressTimer;

// A picture of one scene, drawn into a window-sized render texture as it
// stands when the transition starts, is shown through a progress timer
// whose percentage runs from one end to the other over the duration: the
// outgoing scene's picture shrinks away from over the incoming scene, or
// (InOut) the incoming scene's grows over the outgoing one. The plain
// transition has no timer of its own: it shows the outgoing scene, then
// cuts to the incoming one.
class TransitionProgress : public TransitionScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionProgress);

    TransitionProgress() = default;
    ~TransitionProgress() override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    void startTransition() override;
    // Which scene is pictured and the percentages it runs between.
    virtual void setupTransition();
    // The timer that shows the picture; null for the plain transition.
    virtual ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture);
    // A timer over the texture's picture, centred in the window, at the
    // starting percentage.
    ProgressTimer* timerOver(RenderTexture* texture) const;

    float _to = 0.0f;
    float _from = 0.0f;
    Scene* _sceneToBeModified = nullptr;

private:
    RenderTexture* _texture = nullptr;  // retained while the transition runs
    ProgressTimer* _timer = nullptr;    // a child while the transition runs
    bool _captured = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionProgress);

#define DUROZ_PROGRESS_TRANSITION(CLASS)                                                  \
    class CLASS : public TransitionProgress {                                            \
    public:                                                                              \
        DUROZ_TRANSITION_CREATE(CLASS);                                                  \
                                                                                         \
    protected:                                                                           \
        ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override; \
    };                                                                                   \
    DUROZ_REF_AT_OFFSET_ZERO(CLASS)

// The outgoing picture is swept away counter-clockwise, or clockwise.
DUROZ_PROGRESS_TRANSITION(TransitionProgressRadialCCW);
DUROZ_PROGRESS_TRANSITION(TransitionProgressRadialCW);
// The outgoing picture shrinks towards its right edge, or its top.
DUROZ_PROGRESS_TRANSITION(TransitionProgressHorizontal);
DUROZ_PROGRESS_TRANSITION(TransitionProgressVertical);
// The outgoing picture shrinks to its centre.
DUROZ_PROGRESS_TRANSITION(TransitionProgressOutIn);

// The incoming scene's picture grows from the centre over the outgoing one.
class TransitionProgressInOut : public TransitionProgress {
public:
    DUROZ_TRANSITION_CREATE(TransitionProgressInOut);

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void setupTransition() override;
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionProgressInOut);

}  // namespace duroz2d
