#pragma once
#include "engine/2d/Transition.h"

namespace duroz2d {

class NodeGrid;

// The transitions that bend a scene's picture through a grid: each shows
// the scene through a node grid of its own, on which the grid action runs,
// and switches the grid off at the end.

// Shows the outgoing scene through a node grid of its own, over the
// incoming scene, while a grid action of the subclass bends it away.
class TransitionOutSceneGrid : public TransitionScene, public TransitionEaseScene {
public:
    TransitionOutSceneGrid();
    ~TransitionOutSceneGrid() override;

    // Uneased: the action itself.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startTransition() override;
    // The grid action over a grid of the size.
    virtual ActionInterval* gridAction(const Size& size) = 0;

    NodeGrid* _outSceneProxy = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionOutSceneGrid);

// The outgoing scene's tiles go off one by one, in an order of their own,
// over the incoming scene.
class TransitionTurnOffTiles : public TransitionOutSceneGrid {
public:
    DUROZ_TRANSITION_CREATE(TransitionTurnOffTiles);

protected:
    ActionInterval* gridAction(const Size& size) override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionTurnOffTiles);

// The outgoing scene splits into three columns that slide out up and down;
// the incoming one comes in the same way, eased in and out.
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    DUROZ_TRANSITION_CREATE(TransitionSplitCols);

    TransitionSplitCols();
    ~TransitionSplitCols() override;

    // The split over half the duration; the second half runs it backwards.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    void startTransition() override;
    void switchTargetToInscene();

    NodeGrid* _gridProxy = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSplitCols);

// The same with three rows that slide out left and right.
class TransitionSplitRows : public TransitionSplitCols {
public:
    DUROZ_TRANSITION_CREATE(TransitionSplitRows);
    ActionInterval* action() override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionSplitRows);

// The outgoing scene's tiles fade out towards the top right (BL: the bottom
// left; Up: the top, bottom rows first; Down: the bottom), over the
// incoming scene.
class TransitionFadeTR : public TransitionOutSceneGrid {
public:
    DUROZ_TRANSITION_CREATE(TransitionFadeTR);

    // The tile fade over a grid of the size.
    virtual ActionInterval* actionWithSize(const Size& size);

protected:
    ActionInterval* gridAction(const Size& size) override { return actionWithSize(size); }
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionFadeTR);

class TransitionFadeBL : public TransitionFadeTR {
public:
    DUROZ_TRANSITION_CREATE(TransitionFadeBL);
    ActionInterval* actionWithSize(const Size& size) override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionFadeBL);

class TransitionFadeUp : public TransitionFadeTR {
public:
    DUROZ_TRANSITION_CREATE(TransitionFadeUp);
    ActionInterval* actionWithSize(const Size& size) override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionFadeUp);

class TransitionFadeDown : public TransitionFadeTR {
public:
    DUROZ_TRANSITION_CREATE(TransitionFadeDown);
    ActionInterval* actionWithSize(const Size& size) override;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionFadeDown);

// The outgoing scene turns away like a page from the bottom right corner;
// backwards, the incoming scene turns in like a page laid back down.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float t, Scene* scene, bool backwards);

    TransitionPageTurn();
    ~TransitionPageTurn() override;

    bool initWithDuration(float t, Scene* scene, bool backwards);
    // The page turn over a grid of the size, run backwards for a turn back.
    ActionInterval* actionWithSize(const Size& vector);
    bool isBackwards() const { return _back; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onExit() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = _back; }
    void startTransition() override;

    NodeGrid* _inSceneProxy = nullptr;   // retained
    NodeGrid* _outSceneProxy = nullptr;  // retained
    bool _back = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TransitionPageTurn);

}  // namespace duroz2d
