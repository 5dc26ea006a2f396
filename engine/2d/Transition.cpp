#include "engine/2d/Transition.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/2d/ActionCamera.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionFactory.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenGL.h"

// The pictures keep depth and stencil, for scenes that clip.
#ifndef GL_DEPTH24_STENCIL8
#define GL_DEPTH24_STENCIL8 0x88F0
#endif

namespace duroz2d {

namespace {

// The tag of every action a transition starts, so that it can stop them.
constexpr int kTransitionActionTag = 0x7a5e;
// The eases of the moving transitions.
constexpr float kEaseRate = 2.0f;

Size winSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

// ---- TransitionScene ----------------------------------------------------

TransitionScene* TransitionScene::create(float t, Scene* scene) { return createTransition<TransitionScene>(t, scene); }

TransitionScene::~TransitionScene() {
    stopTransitionActions();
    DUROZ_SAFE_RELEASE(_inScene);
    DUROZ_SAFE_RELEASE(_outScene);
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene) {
        log("TransitionScene::initWithDuration: the incoming scene should not be null");
        return false;
    }
    Director* director = Director::getInstance();
    if (scene == director->getRunningScene()) {
        log("TransitionScene::initWithDuration: the incoming scene is the running scene");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    // Zero, below zero and NaN run as an instant.
    _duration = t > 0.0f ? t : 0.0f;
    scene->retain();
    DUROZ_SAFE_RELEASE(_inScene);
    _inScene = scene;
    Scene* out = director->getRunningScene();
    if (!out) {
        // The first scene comes in over an empty one.
        out = Scene::create();
    }
    out->retain();
    DUROZ_SAFE_RELEASE(_outScene);
    _outScene = out;
    _inPose = {_inScene->getAnchorPoint(), _inScene->isIgnoreAnchorPointForPosition()};
    _outPose = {_outScene->getAnchorPoint(), _outScene->isIgnoreAnchorPointForPosition()};
    _finished = false;
    sceneOrder();
    return true;
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    if (!_inScene || !_outScene) {
        return;
    }
    Scene* first = _isInSceneOnTop ? _outScene : _inScene;
    Scene* second = _isInSceneOnTop ? _inScene : _outScene;
    first->visit(renderer, transform, flags);
    second->visit(renderer, transform, flags);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!_inScene || !_outScene) {
        return;
    }
    Director* director = Director::getInstance();
    // Input waits for the incoming scene.
    director->getEventDispatcher()->setEnabled(false);
    // Known now for a transition that is left before its end.
    _isSendCleanupToScene = director->isSendCleanupToScene();
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    _inPose = {_inScene->getAnchorPoint(), _inScene->isIgnoreAnchorPointForPosition()};
    _outPose = {_outScene->getAnchorPoint(), _outScene->isIgnoreAnchorPointForPosition()};
    centreScenes();
    _started = true;
    startTransition();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (!_inScene || !_outScene) {
        return;
    }
    stopTransitionActions();
    _outScene->setVisible(true);
    _outScene->onExit();
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else {
        // Left before its end: the incoming scene never came to run.
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene && _outScene) {
        _outScene->cleanup();
    }
}

void TransitionScene::startTransition() {
    runTransitionAction(this, sequenceOf({DelayTime::create(_duration), finishAction()}));
}

void TransitionScene::finish() {
    // A transition that never ran leaves the scenes as they are: they may
    // be another transition's.
    if (!_inScene || !_outScene || !_started) {
        return;
    }
    // What still moves the scenes would move them off their places again.
    stopTransitionActions();
    restore(_inScene, _inPose, true);
    restore(_outScene, _outPose, false);
    Director* director = Director::getInstance();
    // Only the running transition hands its scene to the director, once.
    if (_finished || director->getRunningScene() != this) {
        return;
    }
    _finished = true;
    _isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(_inScene);
}

void TransitionScene::hideOutShowIn() {
    if (_inScene) {
        _inScene->setVisible(true);
    }
    if (_outScene) {
        _outScene->setVisible(false);
    }
}

void TransitionScene::runTransitionAction(Node* node, FiniteTimeAction* action) {
    if (!node || !action) {
        return;
    }
    action->setTag(kTransitionActionTag);
    node->runAction(action);
}

FiniteTimeAction* TransitionScene::finishAction() {
    return CallFunc::create([this] { finish(); });
}

void TransitionScene::centreScenes() {
    for (Scene* scene : {_inScene, _outScene}) {
        scene->setIgnoreAnchorPointForPosition(true);
        scene->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
}

// Where a scene stands when no transition moves it.
void TransitionScene::restore(Scene* scene, const Pose& pose, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(0.0f, 0.0f);
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setAdditionalTransform(static_cast<const Mat4*>(nullptr));
    scene->setAnchorPoint(pose.anchor);
    scene->setIgnoreAnchorPointForPosition(pose.ignoreAnchor);
}

void TransitionScene::stopTransitionActions() {
    if (!_started) {
        return;
    }
    for (Node* node : {static_cast<Node*>(_inScene), static_cast<Node*>(_outScene), static_cast<Node*>(this)}) {
        if (node) {
            node->stopAllActionsByTag(kTransitionActionTag);
        }
    }
    for (Node* child : _children) {
        child->stopAllActionsByTag(kTransitionActionTag);
    }
}

// ---- TransitionSceneOriented --------------------------------------------

TransitionSceneOriented* TransitionSceneOriented::create(float t, Scene* scene, Orientation orientation) {
    return createTransition<TransitionSceneOriented>(t, scene, orientation);
}

bool TransitionSceneOriented::initWithDuration(float t, Scene* scene, Orientation orientation) {
    if (!TransitionScene::initWithDuration(t, scene)) {
        return false;
    }
    _orientation = orientation;
    return true;
}

// ---- RotoZoom, JumpZoom -------------------------------------------------

TransitionRotoZoom* TransitionRotoZoom::create(float t, Scene* scene) {
    return createTransition<TransitionRotoZoom>(t, scene);
}

void TransitionRotoZoom::startTransition() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    auto* rotozoom = sequenceOf(
        {spawnOf({ScaleBy::create(_duration / 2, 0.001f), RotateBy::create(_duration / 2, 360.0f * 2)}),
         DelayTime::create(_duration / 2)});
    runTransitionAction(_outScene, rotozoom);
    runTransitionAction(_inScene, sequenceOf({rotozoom->reverse(), finishAction()}));
}

TransitionJumpZoom* TransitionJumpZoom::create(float t, Scene* scene) {
    return createTransition<TransitionJumpZoom>(t, scene);
}

void TransitionJumpZoom::startTransition() {
    const Size s = winSize();
    _inScene->setScale(0.5f);
    _inScene->setPosition(s.width, 0.0f);
    const float quarter = _duration / 4;
    auto* jump = JumpBy::create(quarter, Vec2(-s.width, 0.0f), s.width / 4, 2);
    runTransitionAction(_outScene, sequenceOf({ScaleTo::create(quarter, 0.5f), jump}));
    runTransitionAction(_inScene, sequenceOf({DelayTime::create(_duration / 2), jump->clone(),
                                              ScaleTo::create(quarter, 1.0f), finishAction()}));
}

// ---- MoveIn -------------------------------------------------------------

TransitionMoveInL* TransitionMoveInL::create(float t, Scene* scene) {
    return createTransition<TransitionMoveInL>(t, scene);
}

ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2::ZERO); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return action ? EaseOut::create(action, kEaseRate) : nullptr;
}

Vec2 TransitionMoveInL::startPosition() const { return Vec2(-winSize().width, 0.0f); }

void TransitionMoveInL::startTransition() {
    _inScene->setPosition(startPosition());
    runTransitionAction(_inScene, sequenceOf({easeActionWithAction(action()), finishAction()}));
}

TransitionMoveInR* TransitionMoveInR::create(float t, Scene* scene) {
    return createTransition<TransitionMoveInR>(t, scene);
}
Vec2 TransitionMoveInR::startPosition() const { return Vec2(winSize().width, 0.0f); }

TransitionMoveInT* TransitionMoveInT::create(float t, Scene* scene) {
    return createTransition<TransitionMoveInT>(t, scene);
}
Vec2 TransitionMoveInT::startPosition() const { return Vec2(0.0f, winSize().height); }

TransitionMoveInB* TransitionMoveInB::create(float t, Scene* scene) {
    return createTransition<TransitionMoveInB>(t, scene);
}
Vec2 TransitionMoveInB::startPosition() const { return Vec2(0.0f, -winSize().height); }

// ---- SlideIn ------------------------------------------------------------

TransitionSlideInL* TransitionSlideInL::create(float t, Scene* scene) {
    return createTransition<TransitionSlideInL>(t, scene);
}

ActionInterval* TransitionSlideInL::action() { return MoveBy::create(_duration, Vec2(winSize().width, 0.0f)); }

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return action ? EaseOut::create(action, kEaseRate) : nullptr;
}

Vec2 TransitionSlideInL::startPosition() const { return Vec2(-winSize().width, 0.0f); }

void TransitionSlideInL::startTransition() {
    _inScene->setPosition(startPosition());
    runTransitionAction(_inScene, sequenceOf({easeActionWithAction(action()), finishAction()}));
    runTransitionAction(_outScene, easeActionWithAction(action()));
}

TransitionSlideInR* TransitionSlideInR::create(float t, Scene* scene) {
    return createTransition<TransitionSlideInR>(t, scene);
}
ActionInterval* TransitionSlideInR::action() { return MoveBy::create(_duration, Vec2(-winSize().width, 0.0f)); }
Vec2 TransitionSlideInR::startPosition() const { return Vec2(winSize().width, 0.0f); }

TransitionSlideInB* TransitionSlideInB::create(float t, Scene* scene) {
    return createTransition<TransitionSlideInB>(t, scene);
}
ActionInterval* TransitionSlideInB::action() { return MoveBy::create(_duration, Vec2(0.0f, winSize().height)); }
Vec2 TransitionSlideInB::startPosition() const { return Vec2(0.0f, -winSize().height); }

TransitionSlideInT* TransitionSlideInT::create(float t, Scene* scene) {
    return createTransition<TransitionSlideInT>(t, scene);
}
ActionInterval* TransitionSlideInT::action() { return MoveBy::create(_duration, Vec2(0.0f, -winSize().height)); }
Vec2 TransitionSlideInT::startPosition() const { return Vec2(0.0f, winSize().height); }

// ---- ShrinkGrow ---------------------------------------------------------

TransitionShrinkGrow* TransitionShrinkGrow::create(float t, Scene* scene) {
    return createTransition<TransitionShrinkGrow>(t, scene);
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return action ? EaseOut::create(action, kEaseRate) : nullptr;
}

void TransitionShrinkGrow::startTransition() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Vec2(2.0f / 3.0f, 0.5f));
    _outScene->setAnchorPoint(Vec2(1.0f / 3.0f, 0.5f));
    runTransitionAction(_outScene, easeActionWithAction(ScaleTo::create(_duration, 0.01f)));
    runTransitionAction(_inScene, sequenceOf({easeActionWithAction(ScaleTo::create(_duration, 1.0f)), finishAction()}));
}

// ---- Flips ------------------------------------------------------------

// The outgoing scene turns a quarter away in the first half, the incoming
// one the last quarter in the second; a zoom flip also shrinks the scenes
// to half while they turn.
void TransitionSceneOriented::startFlip(bool forward, float angleX, bool zoom) {
    const float deltaZ = forward ? 90.0f : -90.0f;
    const float inAngleZ = forward ? 270.0f : 90.0f;
    const float half = _duration / 2;
    FiniteTimeAction* turnIn = OrbitCamera::create(half, 1, 0, inAngleZ, deltaZ, angleX, 0);
    FiniteTimeAction* turnOut = OrbitCamera::create(half, 1, 0, 0.0f, deltaZ, angleX, 0);
    if (zoom) {
        _inScene->setScale(0.5f);
        turnIn = spawnOf({turnIn, ScaleTo::create(half, 1.0f), Show::create()});
        turnOut = spawnOf({turnOut, ScaleTo::create(half, 0.5f)});
    }
    _inScene->setVisible(false);
    runTransitionAction(_inScene, sequenceOf({DelayTime::create(half), Show::create(), turnIn, finishAction()}));
    runTransitionAction(_outScene, sequenceOf({turnOut, Hide::create(), DelayTime::create(half)}));
}

#define DUROZ_FLIP_DEFINITION(CLASS, DEFAULT_ORIENTATION, FORWARD, ANGLE_X, ZOOM)                        \
    CLASS* CLASS::create(float t, Scene* scene, Orientation o) { return createTransition<CLASS>(t, scene, o); } \
    CLASS* CLASS::create(float t, Scene* scene) { return create(t, scene, Orientation::DEFAULT_ORIENTATION); } \
    void CLASS::startTransition() {                                                                      \
        const bool second = isSecondOrientation();                                                       \
        startFlip(FORWARD, ANGLE_X, ZOOM);                                                               \
    }

// X and the angular flips turn forward for the second orientation (right
// over), Y for the first (up over).
DUROZ_FLIP_DEFINITION(TransitionFlipX, RIGHT_OVER, second, 0.0f, false)
DUROZ_FLIP_DEFINITION(TransitionFlipY, UP_OVER, !second, 90.0f, false)
DUROZ_FLIP_DEFINITION(TransitionFlipAngular, RIGHT_OVER, second, -45.0f, false)
DUROZ_FLIP_DEFINITION(TransitionZoomFlipX, RIGHT_OVER, second, 0.0f, true)
DUROZ_FLIP_DEFINITION(TransitionZoomFlipY, UP_OVER, !second, 90.0f, true)
DUROZ_FLIP_DEFINITION(TransitionZoomFlipAngular, RIGHT_OVER, second, -45.0f, true)

// ---- Fade ---------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createTransition<TransitionFade>(duration, scene, color);
}

TransitionFade* TransitionFade::create(float t, Scene* scene) { return createTransition<TransitionFade>(t, scene); }

bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(t, scene)) {
        return false;
    }
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TransitionFade::initWithDuration(float t, Scene* scene) { return initWithDuration(t, scene, Color3B::BLACK); }

void TransitionFade::startTransition() {
    _layer = LayerColor::create(_color);
    if (!_layer) {
        TransitionScene::startTransition();
        return;
    }
    _inScene->setVisible(false);
    addChild(_layer, 2);
    runTransitionAction(_layer, sequenceOf({FadeIn::create(_duration / 2), CallFunc::create([this] { hideOutShowIn(); }),
                                            FadeOut::create(_duration / 2), finishAction()}));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (_layer) {
        removeChild(_layer, true);
        _layer = nullptr;
    }
}

// ---- CrossFade ----------------------------------------------------------

RenderTexture* createTransitionTexture() {
    const Size size = Director::getInstance()->getWinSizeInPixels();
    int width = static_cast<int>(std::ceil(size.width));
    int height = static_cast<int>(std::ceil(size.height));
    const int maxSide = GL::maxTextureSize();
    if (maxSide > 0 && (width > maxSide || height > maxSide)) {
        log("Transition: the window (%d x %d) is larger than the GL's textures (%d); the picture is cut", width, height,
            maxSide);
        width = std::min(width, maxSide);
        height = std::min(height, maxSide);
    }
    return RenderTexture::create(width, height, PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8);
}

void captureScene(RenderTexture* texture, Scene* scene, Renderer* renderer) {
    if (!texture || !scene || !renderer) {
        return;
    }
    const bool visible = scene->isVisible();
    scene->setVisible(true);
    const Color4F& clear = Director::getInstance()->getClearColor();
    texture->beginWithClear(clear.r, clear.g, clear.b, 1.0f);
    scene->visit(renderer, Mat4::IDENTITY, 0);
    texture->end();
    scene->setVisible(visible);
}

TransitionCrossFade* TransitionCrossFade::create(float t, Scene* scene) {
    return createTransition<TransitionCrossFade>(t, scene);
}

void TransitionCrossFade::startTransition() {
    _inTexture = createTransitionTexture();
    _outTexture = createTransitionTexture();
    if (!_inTexture || !_outTexture) {
        _inTexture = _outTexture = nullptr;
        TransitionScene::startTransition();
        return;
    }
    const Size s = winSize();
    _captured = false;
    // A render texture shows its picture centred on its position.
    for (RenderTexture* texture : {_inTexture, _outTexture}) {
        texture->setPosition(s.width / 2, s.height / 2);
    }
    addChild(_inTexture, 1);
    addChild(_outTexture, 2);
    // The incoming picture covers the frame; the outgoing one is mixed over
    // it by its opacity.
    _inTexture->getSprite()->setBlendFunc(BlendFunc::DISABLE);
    Sprite* outSprite = _outTexture->getSprite();
    outSprite->setBlendFunc(outSprite->isOpacityModifyRGB() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                             : BlendFunc::ALPHA_NON_PREMULTIPLIED);
    outSprite->setOpacity(255);
    auto* fade = ActionFloat::create(_duration, 255.0f, 0.0f, [outSprite](float value) {
        outSprite->setOpacity(static_cast<GLubyte>(std::lround(std::max(0.0f, std::min(255.0f, value)))));
    });
    runTransitionAction(this, sequenceOf({fade, CallFunc::create([this] { hideOutShowIn(); }), finishAction()}));
}

void TransitionCrossFade::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_inTexture) {
        TransitionScene::draw(renderer, transform, flags);
        return;
    }
    // The scenes are drawn once, as they stand when the transition starts;
    // the pictures show them from then on.
    if (!_captured && renderer) {
        captureScene(_inTexture, _inScene, renderer);
        captureScene(_outTexture, _outScene, renderer);
        _captured = true;
    }
}

void TransitionCrossFade::onExit() {
    TransitionScene::onExit();
    for (RenderTexture* texture : {_inTexture, _outTexture}) {
        if (texture) {
            removeChild(texture, true);
        }
    }
    _inTexture = _outTexture = nullptr;
}

}  // namespace duroz2d
