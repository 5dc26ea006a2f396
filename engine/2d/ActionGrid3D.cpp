#include "engine/2d/ActionGrid3D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/MathBase.h"

namespace duroz2d {

namespace {

constexpr float kPi = float(M_PI);

// Calls visit(position, original vertex) for every vertex of the grid and
// stores what it gives back.
template <class Visit>
void eachVertex(Grid3D* grid, Visit visit) {
    if (!grid) {
        return;
    }
    for (int i = 0; i <= grid->cellsWide(); ++i) {
        for (int j = 0; j <= grid->cellsHigh(); ++j) {
            const Vec2 pos{float(i), float(j)};
            grid->setVertex(pos, visit(i, j, grid->getOriginalVertex(pos)));
        }
    }
}

// Half turns the one cell of a flip about its middle line across the axis:
// the two sides move towards each other's place, the one that started at
// the lower coordinate out of the plane towards the viewer, the other away.
// The cell may start mirrored.
void flipCell(Grid3D* grid, float time, bool alongX) {
    if (!grid) {
        return;
    }
    auto at = [alongX](int along, int across) {
        return alongX ? Vec2(float(along), float(across)) : Vec2(float(across), float(along));
    };
    auto coordinate = [alongX](Vec3& v) -> float& { return alongX ? v.x : v.y; };
    const float angle = kPi * time;
    // Not below 0: sin(pi) in floats is a hair below it, which would floor to -1.
    const float mz = std::max(0.0f, std::sin(angle));
    const float m = std::cos(angle / 2.0f);
    Vec3 first = grid->getOriginalVertex(Vec2(0, 0));
    Vec3 last = grid->getOriginalVertex(Vec2(1, 1));
    const bool mirrored = coordinate(last) < coordinate(first);
    const float low = std::min(coordinate(first), coordinate(last));
    const float size = std::fabs(coordinate(last) - coordinate(first));
    const float shift = size * (1.0f - m);
    const float dz = std::fabs(std::floor(size * mz / 4.0f));
    for (int across = 0; across < 2; ++across) {
        for (int along = 0; along < 2; ++along) {
            const bool lowSide = (along == 0) != mirrored;
            const Vec2 pos = at(along, across);
            Vec3 v = grid->getOriginalVertex(pos);
            coordinate(v) = lowSide ? low + shift : low + size - shift;
            v.z += lowSide ? dz : -dz;
            grid->setVertex(pos, v);
        }
    }
}

}  // namespace

// ---- Waves3D ----

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return initedAndAutoreleased(new Waves3D(), [&](Waves3D* action) {
        return action->initWithDuration(duration, gridSize, waves, amplitude);
    });
}

bool Waves3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return initWithWaves(duration, gridSize, waves, amplitude);
}

Waves3D* Waves3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void Waves3D::update(float time) {
    const float phase = kPi * time * float(_waves) * 2.0f;
    const float strength = _amplitude * _amplitudeRate;
    eachVertex(grid3D(), [&](int, int, Vec3 v) {
        v.z += std::sin(phase + (v.y + v.x) * 0.01f) * strength;
        return v;
    });
}

// ---- FlipX3D, FlipY3D ----

FlipX3D* FlipX3D::create(float duration) {
    return initedAndAutoreleased(new FlipX3D(), [&](FlipX3D* action) { return action->initWithDuration(duration); });
}

bool FlipX3D::initWithDuration(float duration) { return initWithSize(Size(1, 1), duration); }

bool FlipX3D::initWithSize(const Size& gridSize, float duration) {
    if (gridSize.width != 1.0f || gridSize.height != 1.0f) {
        log("FlipX3D::initWithSize: the grid of a flip is 1 x 1 cells, not %g x %g", double(gridSize.width),
            double(gridSize.height));
        return false;
    }
    return Grid3DAction::initWithDuration(duration, gridSize);
}

FlipX3D* FlipX3D::clone() const { return create(_duration); }

void FlipX3D::update(float time) { flipCell(grid3D(), time, true); }

FlipY3D* FlipY3D::create(float duration) {
    return initedAndAutoreleased(new FlipY3D(), [&](FlipY3D* action) { return action->initWithDuration(duration); });
}

FlipY3D* FlipY3D::clone() const { return create(_duration); }

void FlipY3D::update(float time) { flipCell(grid3D(), time, false); }

// ---- Lens3D ----

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    return initedAndAutoreleased(new Lens3D(), [&](Lens3D* action) {
        return action->initWithDuration(duration, gridSize, position, radius);
    });
}

bool Lens3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) {
        return false;
    }
    _position = position;
    _radius = radius;
    _lensEffect = 0.7f;
    _concave = false;
    _dirty = true;
    return true;
}

void Lens3D::setPosition(const Vec2& position) {
    if (!position.equals(_position)) {
        _position = position;
        _dirty = true;
    }
}

Lens3D* Lens3D::clone() const {
    Lens3D* copy = create(_duration, _gridSize, _position, _radius);
    if (copy) {
        copy->setLensEffect(_lensEffect);
        copy->setConcave(_concave);
    }
    return copy;
}

void Lens3D::update(float /*time*/) {
    Grid3D* grid = grid3D();
    if (!_dirty || !grid || !(_radius > 0.0f)) {
        return;
    }
    eachVertex(grid, [&](int, int, Vec3 v) {
        const Vec2 toCentre = _position - Vec2(v.x, v.y);
        const float distance = toCentre.length();
        if (distance < _radius && distance > 0.0f) {
            const float fromRim = std::max((_radius - distance) / _radius, 0.001f);
            const float lifted = std::exp(std::log(fromRim) * _lensEffect) * _radius;
            v.z += (_concave ? -1.0f : 1.0f) * lifted * _lensEffect;
        }
        return v;
    });
    _dirty = false;
}

// ---- Ripple3D ----

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius,
                           unsigned int waves, float amplitude) {
    return initedAndAutoreleased(new Ripple3D(), [&](Ripple3D* action) {
        return action->initWithDuration(duration, gridSize, position, radius, waves, amplitude);
    });
}

bool Ripple3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                                unsigned int waves, float amplitude) {
    if (!initWithWaves(duration, gridSize, waves, amplitude)) {
        return false;
    }
    _position = position;
    _radius = radius;
    return true;
}

Ripple3D* Ripple3D::clone() const { return create(_duration, _gridSize, _position, _radius, _waves, _amplitude); }

void Ripple3D::update(float time) {
    if (!(_radius > 0.0f)) {
        return;
    }
    const float phase = time * kPi * float(_waves) * 2.0f;
    const float strength = _amplitude * _amplitudeRate;
    eachVertex(grid3D(), [&](int, int, Vec3 v) {
        const float distance = (_position - Vec2(v.x, v.y)).length();
        if (distance < _radius) {
            const float fromRim = _radius - distance;
            const float rate = (fromRim / _radius) * (fromRim / _radius);
            v.z += std::sin(phase + fromRim * 0.1f) * strength * rate;
        }
        return v;
    });
}

// ---- Shaky3D ----

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return initedAndAutoreleased(new Shaky3D(), [&](Shaky3D* action) {
        return action->initWithDuration(duration, gridSize, range, shakeZ);
    });
}

bool Shaky3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) {
        return false;
    }
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

Shaky3D* Shaky3D::clone() const { return create(_duration, _gridSize, _randrange, _shakeZ); }

void Shaky3D::update(float /*time*/) {
    eachVertex(grid3D(), [&](int, int, Vec3 v) {
        v.x += float(_random.shake(_randrange));
        v.y += float(_random.shake(_randrange));
        if (_shakeZ) {
            v.z += float(_random.shake(_randrange));
        }
        return v;
    });
}

// ---- Liquid ----

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return initedAndAutoreleased(new Liquid(), [&](Liquid* action) {
        return action->initWithDuration(duration, gridSize, waves, amplitude);
    });
}

bool Liquid::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return initWithWaves(duration, gridSize, waves, amplitude);
}

Liquid* Liquid::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void Liquid::update(float time) {
    Grid3D* grid = grid3D();
    const float phase = time * kPi * float(_waves) * 2.0f;
    const float strength = _amplitude * _amplitudeRate;
    eachVertex(grid, [&](int i, int j, Vec3 v) {
        if (i > 0 && j > 0 && i < grid->cellsWide() && j < grid->cellsHigh()) {
            v.x += std::sin(phase + v.x * 0.01f) * strength;
            v.y += std::sin(phase + v.y * 0.01f) * strength;
        }
        return v;
    });
}

// ---- Waves ----

Waves* Waves::create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                     bool vertical) {
    return initedAndAutoreleased(new Waves(), [&](Waves* action) {
        return action->initWithDuration(duration, gridSize, waves, amplitude, horizontal, vertical);
    });
}

bool Waves::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude,
                             bool horizontal, bool vertical) {
    if (!initWithWaves(duration, gridSize, waves, amplitude)) {
        return false;
    }
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

Waves* Waves::clone() const { return create(_duration, _gridSize, _waves, _amplitude, _horizontal, _vertical); }

void Waves::update(float time) {
    const float phase = time * kPi * float(_waves) * 2.0f;
    const float strength = _amplitude * _amplitudeRate;
    eachVertex(grid3D(), [&](int, int, Vec3 v) {
        const Vec3 start = v;
        if (_vertical) {
            v.x += std::sin(phase + start.y * 0.01f) * strength;
        }
        if (_horizontal) {
            v.y += std::sin(phase + start.x * 0.01f) * strength;
        }
        return v;
    });
}

// ---- Twirl ----

Twirl* Twirl::create(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                     float amplitude) {
    return initedAndAutoreleased(new Twirl(), [&](Twirl* action) {
        return action->initWithDuration(duration, gridSize, position, twirls, amplitude);
    });
}

bool Twirl::initWithDuration(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                             float amplitude) {
    if (!initWithWaves(duration, gridSize, twirls, amplitude)) {
        return false;
    }
    _position = position;
    return true;
}

Twirl* Twirl::clone() const { return create(_duration, _gridSize, _position, _waves, _amplitude); }

void Twirl::update(float time) {
    const Vec2 c = _position;
    const float amp = 0.1f * _amplitude * _amplitudeRate;
    const float turn = std::cos(kPi / 2.0f + time * kPi * float(_waves) * 2.0f) * amp;
    eachVertex(grid3D(), [&](int i, int j, Vec3 v) {
        // Vertices turn the more the farther their cell is from the grid's middle.
        const Vec2 fromMiddle(float(i) - _gridSize.width / 2.0f, float(j) - _gridSize.height / 2.0f);
        const float a = fromMiddle.length() * turn;
        const float dx = v.x - c.x;
        const float dy = v.y - c.y;
        v.x = c.x + std::sin(a) * dy + std::cos(a) * dx;
        v.y = c.y + std::cos(a) * dy - std::sin(a) * dx;
        return v;
    });
}

// ---- PageTurn3D ----

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    return initedAndAutoreleased(new PageTurn3D(), [&](PageTurn3D* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

GridBase* PageTurn3D::getGrid() {
    Grid3D* grid = Grid3D::create(_gridSize, targetGridRect());
    if (grid) {
        grid->setNeedDepthTestForBlit(true);
    }
    return grid;
}

PageTurn3D* PageTurn3D::clone() const { return create(_duration, _gridSize); }

// The page rolls around a cone whose tip sinks below the page as time goes
// on, and the rolled page turns about the vertical axis.
void PageTurn3D::update(float time) {
    Grid3D* grid = grid3D();
    if (!grid) {
        return;
    }
    const float late = std::max(0.0f, time - 0.25f);
    const float ay = -100.0f - late * late * 500.0f;
    const float deltaTheta = std::sqrt(time);
    const float theta = deltaTheta > 0.5f ? kPi / 2.0f * deltaTheta : kPi / 2.0f * (1.0f - deltaTheta);
    const float turn = (2.0f - time) * kPi;
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    const float originX = grid->getGridRect().origin.x;
    eachVertex(grid, [&](int, int, Vec3 p) {
        p.x -= originX;
        const float R = std::sqrt(p.x * p.x + (p.y - ay) * (p.y - ay));
        const float r = R * sinTheta;
        const float alpha = R > 0.0f ? std::asin(std::max(-1.0f, std::min(1.0f, p.x / R))) : 0.0f;
        const float beta = alpha / sinTheta;
        const float cosBeta = std::cos(beta);
        // Past a half turn round the cone the point would show through the
        // rest of the page: it stays on the cone's axis.
        const float x = beta <= kPi ? r * std::sin(beta) : 0.0f;
        const float y = R + ay - r * (1.0f - cosBeta) * sinTheta;
        const float z = r * (1.0f - cosBeta) * cosTheta;
        p.x = z * std::sin(turn) + x * std::cos(turn);
        p.z = (z * std::cos(turn) - x * std::sin(turn)) / 7.0f;
        // Above the page below it, whatever the turn.
        p.z = std::max(p.z, 0.5f);
        p.y = y;
        p.x += originX;
        return p;
    });
}

}  // namespace duroz2d
