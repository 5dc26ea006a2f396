#include "engine/2d/ActionTiledGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/NodeGrid.h"
#include "engine/2d/Director.h"
#include "engine/math/MathBase.h"

namespace duroz2d {

namespace {

constexpr unsigned int kFreshSeed = 0xFFFFFFFFu;

Vec3* corners(Quad3& quad) { return &quad.bl; }

// Each corner moved by its own shake of the range, z too when asked.
void shakeCorners(Quad3& quad, GridRandom& random, int range, bool shakeZ) {
    Vec3* corner = corners(quad);
    for (int i = 0; i < 4; ++i) {
        corner[i].x += float(random.shake(range));
    }
    for (int i = 0; i < 4; ++i) {
        corner[i].y += float(random.shake(range));
    }
    if (shakeZ) {
        for (int i = 0; i < 4; ++i) {
            corner[i].z += float(random.shake(range));
        }
    }
}

void moveCorners(Quad3& quad, const Vec3& by) {
    Vec3* corner = corners(quad);
    for (int i = 0; i < 4; ++i) {
        corner[i] += by;
    }
}

// A time from 0 to 1, for counts made from it (update may be called from
// scripts with any number); NaN is 0.
float unitTime(float time) { return time > 0.0f ? std::min(time, 1.0f) : 0.0f; }

// The tiles a grid size holds a side.
unsigned int tilesAlong(float side) { return side >= 1.0f ? static_cast<unsigned int>(side) : 0u; }

}  // namespace

// ---- ShakyTiles3D ----

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return initedAndAutoreleased(new ShakyTiles3D(), [&](ShakyTiles3D* action) {
        return action->initWithDuration(duration, gridSize, range, shakeZ);
    });
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) {
        return false;
    }
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

ShakyTiles3D* ShakyTiles3D::clone() const { return create(_duration, _gridSize, _randrange, _shakeZ); }

void ShakyTiles3D::update(float /*time*/) {
    for (unsigned int i = 0; i < tilesAlong(_gridSize.width); ++i) {
        for (unsigned int j = 0; j < tilesAlong(_gridSize.height); ++j) {
            const Vec2 pos{float(i), float(j)};
            Quad3 coords = getOriginalTile(pos);
            shakeCorners(coords, _random, _randrange, _shakeZ);
            setTile(pos, coords);
        }
    }
}

// ---- ShatteredTiles3D ----

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    return initedAndAutoreleased(new ShatteredTiles3D(), [&](ShatteredTiles3D* action) {
        return action->initWithDuration(duration, gridSize, range, shatterZ);
    });
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) {
        return false;
    }
    _once = false;
    _randrange = range;
    _shatterZ = shatterZ;
    return true;
}

ShatteredTiles3D* ShatteredTiles3D::clone() const { return create(_duration, _gridSize, _randrange, _shatterZ); }

void ShatteredTiles3D::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _once = false;
}

void ShatteredTiles3D::update(float /*time*/) {
    if (_once || !tiledGrid()) {
        return;
    }
    for (unsigned int i = 0; i < tilesAlong(_gridSize.width); ++i) {
        for (unsigned int j = 0; j < tilesAlong(_gridSize.height); ++j) {
            const Vec2 pos{float(i), float(j)};
            Quad3 coords = getOriginalTile(pos);
            shakeCorners(coords, _random, _randrange, _shatterZ);
            setTile(pos, coords);
        }
    }
    _once = true;
}

// ---- ShuffleTiles ----

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    return initedAndAutoreleased(new ShuffleTiles(), [&](ShuffleTiles* action) {
        return action->initWithDuration(duration, gridSize, seed);
    });
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) {
        return false;
    }
    _seed = seed;
    _tilesOrder.clear();
    _deltas.clear();
    return true;
}

ShuffleTiles* ShuffleTiles::clone() const { return create(_duration, _gridSize, _seed); }

Size ShuffleTiles::getDelta(const Size& pos) const {
    const unsigned int wide = tilesAlong(_gridSize.width);
    const unsigned int high = tilesAlong(_gridSize.height);
    if (_tilesOrder.empty() || !(pos.width >= 0.0f && pos.height >= 0.0f && pos.width < float(wide) &&
                                 pos.height < float(high))) {
        return Size::ZERO;
    }
    const unsigned int x = static_cast<unsigned int>(pos.width);
    const unsigned int y = static_cast<unsigned int>(pos.height);
    const unsigned int to = _tilesOrder[size_t(x) * high + y];
    return Size(float(int(to / high) - int(x)), float(int(to % high) - int(y)));
}

void ShuffleTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    const unsigned int wide = tilesAlong(_gridSize.width);
    const unsigned int high = tilesAlong(_gridSize.height);
    GridRandom random(_seed == kFreshSeed ? GridRandom::freshSeed() : _seed);
    _tilesOrder = random.shuffledOrder(wide * high);
    _deltas.clear();
    _deltas.reserve(_tilesOrder.size());
    for (unsigned int i = 0; i < wide; ++i) {
        for (unsigned int j = 0; j < high; ++j) {
            _deltas.push_back(getDelta(Size(float(i), float(j))));
        }
    }
}

void ShuffleTiles::update(float time) {
    time = unitTime(time);
    TiledGrid3D* grid = tiledGrid();
    if (!grid) {
        return;
    }
    const Vec2 step = grid->getStep();
    const unsigned int wide = tilesAlong(_gridSize.width);
    const unsigned int high = tilesAlong(_gridSize.height);
    size_t k = 0;
    for (unsigned int i = 0; i < wide; ++i) {
        for (unsigned int j = 0; j < high && k < _deltas.size(); ++j, ++k) {
            const Vec2 pos{float(i), float(j)};
            Quad3 coords = getOriginalTile(pos);
            // Whole points, so that tiles meet without seams.
            const float dx = float(int(_deltas[k].width * time * step.x));
            const float dy = float(int(_deltas[k].height * time * step.y));
            moveCorners(coords, Vec3(dx, dy, 0));
            setTile(pos, coords);
        }
    }
}

// ---- FadeOutTRTiles and its kinds ----

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    return initedAndAutoreleased(new FadeOutTRTiles(), [&](FadeOutTRTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

FadeOutTRTiles* FadeOutTRTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    const Vec2 n = Vec2(_gridSize.width, _gridSize.height) * time;
    if (n.x + n.y == 0.0f) {
        return 1.0f;
    }
    return std::pow((pos.width + pos.height) / (n.x + n.y), 6.0f);
}

void FadeOutTRTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }

void FadeOutTRTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }

void FadeOutTRTiles::transformTile(const Vec2& pos, float distance) {
    TiledGrid3D* grid = tiledGrid();
    if (!grid) {
        return;
    }
    const Vec2 shrink = grid->getStep() * (0.5f * (1.0f - distance));
    Quad3 coords = getOriginalTile(pos);
    coords.bl += Vec3(shrink.x, shrink.y, 0);
    coords.br += Vec3(-shrink.x, shrink.y, 0);
    coords.tl += Vec3(shrink.x, -shrink.y, 0);
    coords.tr += Vec3(-shrink.x, -shrink.y, 0);
    setTile(pos, coords);
}

void FadeOutTRTiles::update(float time) {
    for (unsigned int i = 0; i < tilesAlong(_gridSize.width); ++i) {
        for (unsigned int j = 0; j < tilesAlong(_gridSize.height); ++j) {
            const Vec2 pos{float(i), float(j)};
            const float distance = testFunc(Size(float(i), float(j)), time);
            if (distance == 0.0f) {
                turnOffTile(pos);
            } else if (distance < 1.0f) {
                transformTile(pos, distance);
            } else {
                turnOnTile(pos);
            }
        }
    }
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    return initedAndAutoreleased(new FadeOutBLTiles(), [&](FadeOutBLTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

FadeOutBLTiles* FadeOutBLTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    const Vec2 n = Vec2(_gridSize.width, _gridSize.height) * (1.0f - time);
    if (pos.width + pos.height == 0.0f) {
        return 1.0f;
    }
    return std::pow((n.x + n.y) / (pos.width + pos.height), 6.0f);
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    return initedAndAutoreleased(new FadeOutUpTiles(), [&](FadeOutUpTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

FadeOutUpTiles* FadeOutUpTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    const float n = _gridSize.height * time;
    if (n == 0.0f) {
        return 1.0f;
    }
    return std::pow(pos.height / n, 6.0f);
}

void FadeOutUpTiles::transformTile(const Vec2& pos, float distance) {
    TiledGrid3D* grid = tiledGrid();
    if (!grid) {
        return;
    }
    const float shrink = grid->getStep().y * 0.5f * (1.0f - distance);
    Quad3 coords = getOriginalTile(pos);
    coords.bl.y += shrink;
    coords.br.y += shrink;
    coords.tl.y -= shrink;
    coords.tr.y -= shrink;
    setTile(pos, coords);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    return initedAndAutoreleased(new FadeOutDownTiles(), [&](FadeOutDownTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

FadeOutDownTiles* FadeOutDownTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    const float n = _gridSize.height * (1.0f - time);
    if (pos.height == 0.0f) {
        return 1.0f;
    }
    return std::pow(n / pos.height, 6.0f);
}

// ---- TurnOffTiles ----

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) { return create(duration, gridSize, 0); }

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    return initedAndAutoreleased(new TurnOffTiles(), [&](TurnOffTiles* action) {
        return action->initWithDuration(duration, gridSize, seed);
    });
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) {
        return false;
    }
    _seed = seed;
    _tilesOrder.clear();
    return true;
}

TurnOffTiles* TurnOffTiles::clone() const { return create(_duration, _gridSize, _seed); }

void TurnOffTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }

void TurnOffTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }

void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    GridRandom random(_seed == kFreshSeed ? GridRandom::freshSeed() : _seed);
    _tilesOrder = random.shuffledOrder(tilesAlong(_gridSize.width) * tilesAlong(_gridSize.height));
}

void TurnOffTiles::update(float time) {
    const unsigned int high = tilesAlong(_gridSize.height);
    if (high == 0) {
        return;
    }
    const size_t off = size_t(unitTime(time) * float(_tilesOrder.size()));
    for (size_t i = 0; i < _tilesOrder.size(); ++i) {
        const unsigned int t = _tilesOrder[i];
        const Vec2 pos(float(t / high), float(t % high));
        if (i < off) {
            turnOffTile(pos);
        } else {
            turnOnTile(pos);
        }
    }
}

// ---- WavesTiles3D ----

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return initedAndAutoreleased(new WavesTiles3D(), [&](WavesTiles3D* action) {
        return action->initWithDuration(duration, gridSize, waves, amplitude);
    });
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return initWithWaves(duration, gridSize, waves, amplitude);
}

WavesTiles3D* WavesTiles3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void WavesTiles3D::update(float time) {
    for (unsigned int i = 0; i < tilesAlong(_gridSize.width); ++i) {
        for (unsigned int j = 0; j < tilesAlong(_gridSize.height); ++j) {
            const Vec2 pos{float(i), float(j)};
            Quad3 coords = getOriginalTile(pos);
            const float z = std::sin(time * float(M_PI) * float(_waves) * 2.0f + (coords.bl.y + coords.bl.x) * 0.01f) *
                            _amplitude * _amplitudeRate;
            coords.bl.z = coords.br.z = coords.tl.z = coords.tr.z = z;
            setTile(pos, coords);
        }
    }
}

// ---- JumpTiles3D ----

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    return initedAndAutoreleased(new JumpTiles3D(), [&](JumpTiles3D* action) {
        return action->initWithDuration(duration, gridSize, numberOfJumps, amplitude);
    });
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    return initWithWaves(duration, gridSize, numberOfJumps, amplitude);
}

JumpTiles3D* JumpTiles3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void JumpTiles3D::update(float time) {
    const float phase = float(M_PI) * time * float(_waves) * 2.0f;
    const float up = std::sin(phase) * _amplitude * _amplitudeRate;
    const float down = std::sin(phase + float(M_PI)) * _amplitude * _amplitudeRate;
    for (unsigned int i = 0; i < tilesAlong(_gridSize.width); ++i) {
        for (unsigned int j = 0; j < tilesAlong(_gridSize.height); ++j) {
            const Vec2 pos{float(i), float(j)};
            Quad3 coords = getOriginalTile(pos);
            moveCorners(coords, Vec3(0, 0, (i + j) % 2 == 0 ? up : down));
            setTile(pos, coords);
        }
    }
}

// ---- SplitRows, SplitCols ----

SplitRows* SplitRows::create(float duration, unsigned int rows) {
    return initedAndAutoreleased(new SplitRows(),
                                 [&](SplitRows* action) { return action->initWithDuration(duration, rows); });
}

bool SplitRows::initWithDuration(float duration, unsigned int rows) {
    _rows = rows;
    return TiledGrid3DAction::initWithDuration(duration, Size(1.0f, float(rows)));
}

SplitRows* SplitRows::clone() const { return create(_duration, _rows); }

void SplitRows::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Director::getInstance()->getWinSize();
}

void SplitRows::update(float time) {
    for (unsigned int j = 0; j < tilesAlong(_gridSize.height); ++j) {
        const Vec2 pos(0.0f, float(j));
        Quad3 coords = getOriginalTile(pos);
        const float direction = j % 2 == 0 ? -1.0f : 1.0f;
        moveCorners(coords, Vec3(direction * _winSize.width * time, 0, 0));
        setTile(pos, coords);
    }
}

SplitCols* SplitCols::create(float duration, unsigned int cols) {
    return initedAndAutoreleased(new SplitCols(),
                                 [&](SplitCols* action) { return action->initWithDuration(duration, cols); });
}

bool SplitCols::initWithDuration(float duration, unsigned int cols) {
    _cols = cols;
    return TiledGrid3DAction::initWithDuration(duration, Size(float(cols), 1.0f));
}

SplitCols* SplitCols::clone() const { return create(_duration, _cols); }

void SplitCols::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Director::getInstance()->getWinSize();
}

void SplitCols::update(float time) {
    for (unsigned int i = 0; i < tilesAlong(_gridSize.width); ++i) {
        const Vec2 pos(float(i), 0.0f);
        Quad3 coords = getOriginalTile(pos);
        const float direction = i % 2 == 0 ? -1.0f : 1.0f;
        moveCorners(coords, Vec3(0, direction * _winSize.height * time, 0));
        setTile(pos, coords);
    }
}

}  // namespace duroz2d
