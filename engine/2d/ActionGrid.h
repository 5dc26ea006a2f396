#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/GridBase.h"
#include "engine/math/Geometry.h"

namespace duroz2d {

class NodeGrid;

// The random numbers of the grid effects. Each effect has a generator of
// its own: the same seed gives the same numbers, and nothing here reseeds
// or draws from the C library's generator, which scripts' math.random uses.
class GridRandom {
public:
    // The seed an effect takes when it is given none: drawn from one
    // generator of the grid effects, so runs differ from one another.
    static uint32_t freshSeed();

    explicit GridRandom(uint32_t seed = freshSeed()) : _engine(seed) {}
    void seed(uint32_t seed) { _engine.seed(seed); }
    // A whole number from 0 to bound - 1; 0 for a bound of 0.
    uint32_t below(uint32_t bound);
    // A whole number from -range to range - 1; 0 for a range of 0 or below.
    int shake(int range);
    // The numbers 0 to count - 1 in an order of the generator's.
    std::vector<unsigned int> shuffledOrder(unsigned int count);

private:
    std::mt19937 _engine;
};

// An action that bends its target's picture through a grid. It runs on a
// NodeGrid: at its start the node gets a new grid of the action's size over
// its grid rect (the whole window for an empty rect), or, while the node's
// grid has reuses left, goes on from that grid's current vertices. A grid
// action on any other node logs a line and changes nothing. The grid stays
// on the node, in its last state, until a StopGrid switches it off.
class GridAction : public ActionInterval {
public:
    // A new grid of the action's size over the target's grid rect (the
    // window before a target); null without cells.
    virtual GridBase* getGrid();
    // Sizes of less than a cell a side, NaN or more than
    // GridBase::kMaxCells cells are refused.
    bool initWithDuration(float duration, const Size& gridSize);

    const Size& getGridSize() const { return _gridSize; }
    void startWithTarget(Node* target) override;
    GridAction* clone() const override = 0;
    // The action run backwards in time: a grid action that runs a copy of
    // this one from its end to its start, on the grid that copy makes.
    GridAction* reverse() const override;

protected:
    GridAction() = default;
    // The target's grid rect, or the window's before a target.
    Rect targetGridRect() const;
    // The grid the action works on: the target's, once started.
    GridBase* targetGrid() const;

    NodeGrid* _gridNodeTarget = nullptr;
    Size _gridSize;
};
DUROZ_REF_AT_OFFSET_ZERO(GridAction);

// A grid action on the shared vertices of a Grid3D.
class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
    // The rect of the grid the action works on (zero before a target).
    Rect getGridRect() const;

    Vec3 getVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const;
    void setVertex(const Vec2& position, const Vec3& vertex);

    Grid3DAction* clone() const override = 0;

protected:
    Grid3DAction() = default;
    // The target's grid when it is a Grid3D.
    Grid3D* grid3D() const;
};
DUROZ_REF_AT_OFFSET_ZERO(Grid3DAction);

// A grid action on the tiles of a TiledGrid3D.
class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& coords);

    TiledGrid3DAction* clone() const override = 0;

protected:
    TiledGrid3DAction() = default;
    // The target's grid when it is a TiledGrid3D.
    TiledGrid3D* tiledGrid() const;
};
DUROZ_REF_AT_OFFSET_ZERO(TiledGrid3DAction);

// A grid action whose strength scales with an amplitude and its rate, and
// that runs a number of waves (of turns, for a twirl; of jumps, for jumping
// tiles) over its duration.
template <class GridKind>
class AmplitudeGridAction : public GridKind {
public:
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

protected:
    AmplitudeGridAction() = default;
    bool initWithWaves(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
        if (!GridKind::initWithDuration(duration, gridSize)) {
            return false;
        }
        _waves = waves;
        _amplitude = amplitude;
        _amplitudeRate = 1.0f;
        return true;
    }

    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Switches the target's grid off: the node draws plainly again.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();
    StopGrid() = default;

    void startWithTarget(Node* target) override;
    StopGrid* clone() const override;
    StopGrid* reverse() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(StopGrid);

// Lets the next grid actions on the target go on from its grid as they
// find it, one action per time.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);
    ReuseGrid() = default;

    bool initWithTimes(int times);
    void startWithTarget(Node* target) override;
    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override;

protected:
    int _times = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ReuseGrid);

// The node grid a grid action or control runs on; logs and gives null for
// any other node.
NodeGrid* gridNodeOf(Node* target, const char* caller);

}  // namespace duroz2d
