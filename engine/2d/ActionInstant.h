#pragma once
#include "engine/2d/Action.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// The instant actions: each does its one change the first time it runs.
// ActionInstant itself, CallFunc and CallFuncN live in Action.h.

class Show : public ActionInstant {
public:
    static Show* create();
    Show() = default;

    void update(float time) override;
    ActionInstant* reverse() const override;
    Show* clone() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(Show);

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide() = default;

    void update(float time) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(Hide);

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility() = default;

    void update(float time) override;
    ToggleVisibility* reverse() const override;
    ToggleVisibility* clone() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(ToggleVisibility);

// Takes the node out of its parent, with or without cleaning it up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    RemoveSelf() = default;

    bool init(bool isNeedCleanUp);

    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    bool _isNeedCleanUp = true;
};
DUROZ_REF_AT_OFFSET_ZERO(RemoveSelf);

// Mirrors a sprite. Nodes that are no sprites draw no picture to mirror, so
// the flip reaches a target only through applyFlip, which sprites take up.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    FlipX() = default;

    bool initWithFlipX(bool x);
    bool getFlipX() const { return _flipX; }

    void update(float time) override;
    FlipX* reverse() const override;
    FlipX* clone() const override;

protected:
    // Flips a sprite target; other nodes have no flip.
    virtual void applyFlip(Node* target, bool flipped);
    bool _flipX = false;
};
DUROZ_REF_AT_OFFSET_ZERO(FlipX);

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    FlipY() = default;

    bool initWithFlipY(bool y);
    bool getFlipY() const { return _flipY; }

    void update(float time) override;
    FlipY* reverse() const override;
    FlipY* clone() const override;

protected:
    // Flips a sprite target; other nodes have no flip.
    virtual void applyFlip(Node* target, bool flipped);
    bool _flipY = false;
};
DUROZ_REF_AT_OFFSET_ZERO(FlipY);

// Puts the node at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    Place() = default;

    bool initWithPosition(const Vec2& pos);

    void update(float time) override;
    Place* reverse() const override;
    Place* clone() const override;

protected:
    Vec2 _position;
};
DUROZ_REF_AT_OFFSET_ZERO(Place);

}  // namespace duroz2d
