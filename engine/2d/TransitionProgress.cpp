#include "engine/2d/TransitionProgress.h"

#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"

namespace duroz2d {

TransitionProgress* TransitionProgress::create(float t, Scene* scene) {
    return createTransition<TransitionProgress>(t, scene);
}

TransitionProgress::~TransitionProgress() { DUROZ_SAFE_RELEASE(_texture); }

void TransitionProgress::setupTransition() {
    _sceneToBeModified = _outScene;
    _from = 100.0f;
    _to = 0.0f;
}

ProgressTimer* TransitionProgress::progressTimerNodeWithRenderTexture(RenderTexture*) { return nullptr; }

ProgressTimer* TransitionProgress::timerOver(RenderTexture* texture) const {
    ProgressTimer* timer = ProgressTimer::create(texture->getSprite());
    if (!timer) {
        return nullptr;
    }
    const Size s = Director::getInstance()->getWinSize();
    timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    timer->setPosition(s.width / 2, s.height / 2);
    timer->setPercentage(_from);
    return timer;
}

void TransitionProgress::startTransition() {
    setupTransition();
    RenderTexture* texture = createTransitionTexture();
    _timer = texture ? progressTimerNodeWithRenderTexture(texture) : nullptr;
    if (!_timer) {
        // Nothing to show the change through: the outgoing scene stays
        // until the cut.
        _inScene->setVisible(false);
        runTransitionAction(this, Sequence::createWithTwoActions(DelayTime::create(_duration), finishAction()));
        return;
    }
    texture->retain();
    DUROZ_SAFE_RELEASE(_texture);
    _texture = texture;
    _captured = false;
    if (_sceneToBeModified == _outScene) {
        hideOutShowIn();
    }
    addChild(_timer, 2);
    runTransitionAction(_timer, Sequence::createWithTwoActions(ProgressFromTo::create(_duration, _from, _to),
                                                               finishAction()));
}

void TransitionProgress::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    TransitionScene::draw(renderer, transform, flags);
    if (_texture && !_captured && renderer) {
        captureScene(_texture, _sceneToBeModified, renderer);
        _captured = true;
    }
}

void TransitionProgress::onExit() {
    TransitionScene::onExit();
    if (_timer) {
        removeChild(_timer, true);
        _timer = nullptr;
    }
    DUROZ_SAFE_RELEASE_NULL(_texture);
}

#define DUROZ_PROGRESS_CREATE(CLASS) \
    CLASS* CLASS::create(float t, Scene* scene) { return createTransition<CLASS>(t, scene); }

DUROZ_PROGRESS_CREATE(TransitionProgressRadialCCW)
DUROZ_PROGRESS_CREATE(TransitionProgressRadialCW)
DUROZ_PROGRESS_CREATE(TransitionProgressHorizontal)
DUROZ_PROGRESS_CREATE(TransitionProgressVertical)
DUROZ_PROGRESS_CREATE(TransitionProgressOutIn)
DUROZ_PROGRESS_CREATE(TransitionProgressInOut)

namespace {

ProgressTimer* radial(ProgressTimer* timer, bool reverse) {
    if (timer) {
        timer->setType(ProgressTimer::Type::RADIAL);
        timer->setReverseDirection(reverse);
        timer->setMidpoint(Vec2(0.5f, 0.5f));
    }
    return timer;
}

ProgressTimer* bar(ProgressTimer* timer, const Vec2& midpoint, const Vec2& rate) {
    if (timer) {
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
    }
    return timer;
}

}  // namespace

ProgressTimer* TransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return radial(timerOver(texture), false);
}

ProgressTimer* TransitionProgressRadialCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return radial(timerOver(texture), true);
}

ProgressTimer* TransitionProgressHorizontal::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(timerOver(texture), Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f));
}

ProgressTimer* TransitionProgressVertical::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(timerOver(texture), Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
}

ProgressTimer* TransitionProgressOutIn::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(timerOver(texture), Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
}

void TransitionProgressInOut::setupTransition() {
    _sceneToBeModified = _inScene;
    _from = 0.0f;
    _to = 100.0f;
}

ProgressTimer* TransitionProgressInOut::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return bar(timerOver(texture), Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
}

}  // namespace duroz2d
