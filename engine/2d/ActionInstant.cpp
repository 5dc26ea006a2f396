#include "engine/2d/ActionInstant.h"

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"

namespace duroz2d {

namespace {

template <class T>
T* autoreleasedNew() {
    auto* action = new T();
    action->autorelease();
    return action;
}

}  // namespace

Show* Show::create() { return autoreleasedNew<Show>(); }

void Show::update(float time) {
    if (_target) {
        _target->setVisible(true);
    }
}

ActionInstant* Show::reverse() const { return Hide::create(); }

Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleasedNew<Hide>(); }

void Hide::update(float time) {
    if (_target) {
        _target->setVisible(false);
    }
}

ActionInstant* Hide::reverse() const { return Show::create(); }

Hide* Hide::clone() const { return create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleasedNew<ToggleVisibility>(); }

void ToggleVisibility::update(float time) {
    if (_target) {
        _target->setVisible(!_target->isVisible());
    }
}

ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    auto* action = autoreleasedNew<RemoveSelf>();
    action->init(isNeedCleanUp);
    return action;
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

void RemoveSelf::update(float time) {
    if (_target) {
        _target->removeFromParentAndCleanup(_isNeedCleanUp);
    }
}

RemoveSelf* RemoveSelf::clone() const { return create(_isNeedCleanUp); }

RemoveSelf* RemoveSelf::reverse() const { return create(_isNeedCleanUp); }

FlipX* FlipX::create(bool x) {
    auto* action = autoreleasedNew<FlipX>();
    action->initWithFlipX(x);
    return action;
}

bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}

void FlipX::update(float time) {
    if (_target) {
        applyFlip(_target, _flipX);
    }
}

void FlipX::applyFlip(Node* target, bool flipped) {
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        sprite->setFlippedX(flipped);
    }
}

FlipX* FlipX::reverse() const { return create(!_flipX); }

FlipX* FlipX::clone() const { return create(_flipX); }

FlipY* FlipY::create(bool y) {
    auto* action = autoreleasedNew<FlipY>();
    action->initWithFlipY(y);
    return action;
}

bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}

void FlipY::update(float time) {
    if (_target) {
        applyFlip(_target, _flipY);
    }
}

void FlipY::applyFlip(Node* target, bool flipped) {
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        sprite->setFlippedY(flipped);
    }
}

FlipY* FlipY::reverse() const { return create(!_flipY); }

FlipY* FlipY::clone() const { return create(_flipY); }

Place* Place::create(const Vec2& pos) {
    auto* action = autoreleasedNew<Place>();
    action->initWithPosition(pos);
    return action;
}

bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}

void Place::update(float time) {
    if (_target) {
        _target->setPosition(_position);
    }
}

Place* Place::reverse() const { return create(_position); }

Place* Place::clone() const { return create(_position); }

}  // namespace duroz2d
