#pragma once
#include "engine/2d/ActionGrid.h"

namespace duroz2d {

// The 3D grid effects: each moves the shared vertices of a Grid3D from
// where they started. Positions are in points of the grid's space.

using AmplitudeGrid3DAction = AmplitudeGridAction<Grid3DAction>;

// Waves through the picture's depth.
class Waves3D : public AmplitudeGrid3DAction {
public:
    static Waves3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    Waves3D() = default;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    Waves3D* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(Waves3D);

// A half turn about the vertical axis: at the end the picture is mirrored
// left to right. Its grid is one cell.
class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create(float duration);
    FlipX3D() = default;

    bool initWithDuration(float duration);
    // Any grid size but 1 x 1 is refused.
    virtual bool initWithSize(const Size& gridSize, float duration);
    FlipX3D* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(FlipX3D);

// A half turn about the horizontal axis: mirrored top to bottom at the end.
class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create(float duration);
    FlipY3D() = default;

    FlipY3D* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(FlipY3D);

// A lens over a circle of the radius at the position.
class Lens3D : public Grid3DAction {
public:
    static Lens3D* create(float duration, const Size& gridSize, const Vec2& position, float radius);
    Lens3D() = default;

    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius);
    float getLensEffect() const { return _lensEffect; }
    void setLensEffect(float lensEffect) { _lensEffect = lensEffect; }
    void setConcave(bool concave) { _concave = concave; }
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position);
    Lens3D* clone() const override;
    void update(float time) override;

protected:
    Vec2 _position;
    float _radius = 0.0f;
    float _lensEffect = 0.7f;
    bool _concave = false;
    bool _dirty = true;
};
DUROZ_REF_AT_OFFSET_ZERO(Lens3D);

// Ripples through the depth within a circle of the radius at the position.
class Ripple3D : public AmplitudeGrid3DAction {
public:
    static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius,
                            unsigned int waves, float amplitude);
    Ripple3D() = default;

    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                          unsigned int waves, float amplitude);
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    Ripple3D* clone() const override;
    void update(float time) override;

protected:
    Vec2 _position;
    float _radius = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(Ripple3D);

// Shakes every vertex by up to range points each frame.
class Shaky3D : public Grid3DAction {
public:
    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    Shaky3D() = default;

    // A range of 0 or below shakes nothing.
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);
    Shaky3D* clone() const override;
    void update(float time) override;

protected:
    int _randrange = 0;
    bool _shakeZ = false;
    GridRandom _random;
};
DUROZ_REF_AT_OFFSET_ZERO(Shaky3D);

// Waves in the picture's plane; the border stays.
class Liquid : public AmplitudeGrid3DAction {
public:
    static Liquid* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    Liquid() = default;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    Liquid* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(Liquid);

// Waves in the picture's plane, along x, y or both.
class Waves : public AmplitudeGrid3DAction {
public:
    static Waves* create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                         bool vertical);
    Waves() = default;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                          bool vertical);
    Waves* clone() const override;
    void update(float time) override;

protected:
    bool _vertical = false;
    bool _horizontal = false;
};
DUROZ_REF_AT_OFFSET_ZERO(Waves);

// Twists the picture about the position.
class Twirl : public AmplitudeGrid3DAction {
public:
    static Twirl* create(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                         float amplitude);
    Twirl() = default;

    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                          float amplitude);
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    Twirl* clone() const override;
    void update(float time) override;

protected:
    Vec2 _position;
};
DUROZ_REF_AT_OFFSET_ZERO(Twirl);

// Turns the picture over like a page, from its bottom right corner. Its
// grid tests depth, so the page's folds cover one another.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
    PageTurn3D() = default;

    GridBase* getGrid() override;
    PageTurn3D* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(PageTurn3D);

}  // namespace duroz2d
