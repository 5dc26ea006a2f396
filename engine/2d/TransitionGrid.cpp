#include "engine/2d/TransitionGrid.h"

#include <initializer_list>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionFactory.h"
#include "engine/2d/ActionGrid.h"
#include "engine/2d/ActionGrid3D.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionTiledGrid.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/Director.h"

namespace duroz2d {

namespace {

// The tiles of the tiled transitions: 12 rows, square tiles across.
Size tileGridSize() {
    const Size s = Director::getInstance()->getWinSize();
    const float aspect = s.height > 0.0f ? s.width / s.height : 1.0f;
    return Size(static_cast<float>(static_cast<int>(12 * aspect)), 12.0f);
}

NodeGrid* retainedProxy() {
    NodeGrid* proxy = NodeGrid::create();
    DUROZ_SAFE_RETAIN(proxy);
    return proxy;
}

// A proxy shows its scene while the transition runs: it takes the scene as
// its target and runs its own actions.
void startProxy(NodeGrid* proxy, Scene* scene) {
    proxy->setTarget(scene);
    proxy->onEnter();
}

void stopProxy(NodeGrid* proxy) {
    if (proxy->isRunning()) {
        proxy->onExit();
    }
    proxy->stopAllActions();
    proxy->setTarget(nullptr);
}

// The incoming scene (or what shows it) and the proxy of the outgoing one,
// the one on top drawn last.
void drawOverProxy(Scene* transition, Node* in, NodeGrid* outProxy, bool inOnTop, Renderer* renderer,
                   const Mat4& transform, uint32_t flags) {
    transition->Scene::draw(renderer, transform, flags);
    if (!in) {
        return;
    }
    Node* below = inOnTop ? static_cast<Node*>(outProxy) : in;
    Node* above = inOnTop ? in : static_cast<Node*>(outProxy);
    below->visit(renderer, transform, flags);
    above->visit(renderer, transform, flags);
}

// Its actions call back into the transition that goes with it.
void releaseProxy(NodeGrid*& proxy) {
    if (proxy) {
        stopProxy(proxy);
        proxy->release();
        proxy = nullptr;
    }
}

}  // namespace

// ---- The outgoing scene through a grid: TurnOffTiles, FadeTR and its kin

TransitionOutSceneGrid::TransitionOutSceneGrid() : _outSceneProxy(retainedProxy()) {}

TransitionOutSceneGrid::~TransitionOutSceneGrid() { releaseProxy(_outSceneProxy); }

ActionInterval* TransitionOutSceneGrid::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionOutSceneGrid::startTransition() {
    startProxy(_outSceneProxy, _outScene);
    runTransitionAction(_outSceneProxy, sequenceOf({easeActionWithAction(gridAction(tileGridSize())), finishAction(),
                                                    StopGrid::create()}));
}

void TransitionOutSceneGrid::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    drawOverProxy(this, _inScene, _outSceneProxy, _isInSceneOnTop, renderer, transform, flags);
}

void TransitionOutSceneGrid::onExit() {
    stopProxy(_outSceneProxy);
    TransitionScene::onExit();
}

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float t, Scene* scene) {
    return createTransition<TransitionTurnOffTiles>(t, scene);
}

ActionInterval* TransitionTurnOffTiles::gridAction(const Size& size) { return TurnOffTiles::create(_duration, size); }

// ---- SplitCols, SplitRows -----------------------------------------------

TransitionSplitCols* TransitionSplitCols::create(float t, Scene* scene) {
    return createTransition<TransitionSplitCols>(t, scene);
}

TransitionSplitCols::TransitionSplitCols() : _gridProxy(retainedProxy()) {}

TransitionSplitCols::~TransitionSplitCols() { releaseProxy(_gridProxy); }

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return action ? EaseInOut::create(action, 3.0f) : nullptr;
}

void TransitionSplitCols::switchTargetToInscene() { _gridProxy->setTarget(_inScene); }

void TransitionSplitCols::startTransition() {
    startProxy(_gridProxy, _outScene);
    ActionInterval* split = action();
    if (!split) {
        TransitionScene::startTransition();
        return;
    }
    ActionInterval* both =
        sequenceOf({split, CallFunc::create([this] { switchTargetToInscene(); }), split->reverse()});
    runTransitionAction(_gridProxy, sequenceOf({easeActionWithAction(both), finishAction(), StopGrid::create()}));
}

void TransitionSplitCols::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    _gridProxy->visit(renderer, transform, flags);
}

void TransitionSplitCols::onExit() {
    stopProxy(_gridProxy);
    TransitionScene::onExit();
}

TransitionSplitRows* TransitionSplitRows::create(float t, Scene* scene) {
    return createTransition<TransitionSplitRows>(t, scene);
}

ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2, 3); }

// ---- FadeTR, FadeBL, FadeUp, FadeDown -----------------------------------

TransitionFadeTR* TransitionFadeTR::create(float t, Scene* scene) { return createTransition<TransitionFadeTR>(t, scene); }

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }

TransitionFadeBL* TransitionFadeBL::create(float t, Scene* scene) { return createTransition<TransitionFadeBL>(t, scene); }
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }

TransitionFadeUp* TransitionFadeUp::create(float t, Scene* scene) { return createTransition<TransitionFadeUp>(t, scene); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }

TransitionFadeDown* TransitionFadeDown::create(float t, Scene* scene) {
    return createTransition<TransitionFadeDown>(t, scene);
}
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

// ---- PageTurn -----------------------------------------------------------

TransitionPageTurn* TransitionPageTurn::create(float t, Scene* scene, bool backwards) {
    return createTransition<TransitionPageTurn>(t, scene, backwards);
}

TransitionPageTurn::TransitionPageTurn() : _inSceneProxy(retainedProxy()), _outSceneProxy(retainedProxy()) {}

TransitionPageTurn::~TransitionPageTurn() {
    releaseProxy(_inSceneProxy);
    releaseProxy(_outSceneProxy);
}

bool TransitionPageTurn::initWithDuration(float t, Scene* scene, bool backwards) {
    // The order of the scenes follows the direction, which must be known first.
    _back = backwards;
    return TransitionScene::initWithDuration(t, scene);
}

ActionInterval* TransitionPageTurn::actionWithSize(const Size& vector) {
    PageTurn3D* turn = PageTurn3D::create(_duration, vector);
    if (!turn || !_back) {
        return turn;
    }
    return ReverseTime::create(turn);
}

void TransitionPageTurn::startTransition() {
    startProxy(_inSceneProxy, _inScene);
    startProxy(_outSceneProxy, _outScene);
    const Size s = Director::getInstance()->getWinSize();
    const Size grid = s.width > s.height ? Size(16, 12) : Size(12, 16);
    ActionInterval* action = actionWithSize(grid);
    if (!_back) {
        runTransitionAction(_outSceneProxy, sequenceOf({action, finishAction(), StopGrid::create()}));
    } else {
        _inSceneProxy->setVisible(false);
        runTransitionAction(_inSceneProxy,
                            sequenceOf({Show::create(), action, finishAction(), StopGrid::create()}));
    }
}

void TransitionPageTurn::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    drawOverProxy(this, _inSceneProxy, _outSceneProxy, _isInSceneOnTop, renderer, transform, flags);
}

void TransitionPageTurn::onExit() {
    stopProxy(_inSceneProxy);
    stopProxy(_outSceneProxy);
    _inSceneProxy->setVisible(true);
    TransitionScene::onExit();
}

}  // namespace duroz2d
