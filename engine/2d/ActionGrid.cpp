#include "engine/2d/ActionGrid.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "engine/2d/NodeGrid.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"

namespace duroz2d {

// ---- GridRandom ----

uint32_t GridRandom::freshSeed() {
    static std::mt19937 seeds(std::random_device{}());
    return seeds();
}

uint32_t GridRandom::below(uint32_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, bound - 1)(_engine);
}

int GridRandom::shake(int range) {
    if (range <= 0) {
        return 0;
    }
    return int(below(uint32_t(range) * 2u)) - range;
}

std::vector<unsigned int> GridRandom::shuffledOrder(unsigned int count) {
    std::vector<unsigned int> order(count);
    std::iota(order.begin(), order.end(), 0u);
    for (unsigned int i = count; i > 1; --i) {
        std::swap(order[i - 1], order[below(i)]);
    }
    return order;
}

NodeGrid* gridNodeOf(Node* target, const char* caller) {
    auto* node = dynamic_cast<NodeGrid*>(target);
    if (!node && target) {
        log("%s: grid actions run only on a NodeGrid; the node is left as it is", caller);
    }
    return node;
}

// ---- GridAction ----

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    if (!GridBase::isValidGridSize(gridSize, "GridAction::initWithDuration")) {
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _gridSize = gridSize;
    return true;
}

GridBase* GridAction::getGrid() { return nullptr; }

Rect GridAction::targetGridRect() const { return _gridNodeTarget ? _gridNodeTarget->getGridRect() : Rect::ZERO; }

GridBase* GridAction::targetGrid() const { return _gridNodeTarget ? _gridNodeTarget->getGrid() : nullptr; }

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _gridNodeTarget = gridNodeOf(target, "GridAction::startWithTarget");
    if (!_gridNodeTarget) {
        return;
    }
    GridBase* current = _gridNodeTarget->getGrid();
    if (current && current->getReuseGrid() > 0) {
        if (current->isActive() && current->getGridSize().equals(_gridSize)) {
            current->reuse();
            return;
        }
        log("GridAction::startWithTarget: the grid to reuse is not active or not of the action's size; a new one "
            "is made");
    }
    if (current && current->isActive()) {
        current->setActive(false);
    }
    GridBase* grid = getGrid();
    if (!grid) {
        _gridNodeTarget = nullptr;
        return;
    }
    _gridNodeTarget->setGrid(grid);
    grid->setActive(true);
}

namespace {

class ReversedGridAction : public GridAction {
public:
    static ReversedGridAction* create(GridAction* inner) {
        if (!inner) {
            return nullptr;
        }
        auto* reversed = new ReversedGridAction();
        reversed->_inner = inner;
        inner->retain();
        reversed->initWithDuration(inner->getDuration(), inner->getGridSize());
        reversed->autorelease();
        return reversed;
    }
    ~ReversedGridAction() override { DUROZ_SAFE_RELEASE(_inner); }

    GridBase* getGrid() override { return _inner->getGrid(); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _inner->startWithTarget(target);
    }
    void stop() override {
        _inner->stop();
        GridAction::stop();
    }
    void update(float time) override { _inner->update(1.0f - time); }
    ReversedGridAction* clone() const override { return create(_inner->clone()); }
    GridAction* reverse() const override { return _inner->clone(); }

private:
    ReversedGridAction() = default;
    GridAction* _inner = nullptr;
};

}  // namespace

GridAction* GridAction::reverse() const { return ReversedGridAction::create(clone()); }

// ---- Grid3DAction ----

GridBase* Grid3DAction::getGrid() { return Grid3D::create(_gridSize, targetGridRect()); }

Grid3D* Grid3DAction::grid3D() const { return dynamic_cast<Grid3D*>(targetGrid()); }

Rect Grid3DAction::getGridRect() const {
    GridBase* grid = targetGrid();
    return grid ? grid->getGridRect() : Rect::ZERO;
}

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    Grid3D* grid = grid3D();
    return grid ? grid->getVertex(position) : Vec3::ZERO;
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
    Grid3D* grid = grid3D();
    return grid ? grid->getOriginalVertex(position) : Vec3::ZERO;
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
    if (Grid3D* grid = grid3D()) {
        grid->setVertex(position, vertex);
    }
}

// ---- TiledGrid3DAction ----

GridBase* TiledGrid3DAction::getGrid() { return TiledGrid3D::create(_gridSize, targetGridRect()); }

TiledGrid3D* TiledGrid3DAction::tiledGrid() const { return dynamic_cast<TiledGrid3D*>(targetGrid()); }

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
    TiledGrid3D* grid = tiledGrid();
    return grid ? grid->getTile(position) : Quad3();
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
    TiledGrid3D* grid = tiledGrid();
    return grid ? grid->getOriginalTile(position) : Quad3();
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& coords) {
    if (TiledGrid3D* grid = tiledGrid()) {
        grid->setTile(position, coords);
    }
}

// ---- StopGrid ----

StopGrid* StopGrid::create() {
    auto* action = new StopGrid();
    action->autorelease();
    return action;
}

void StopGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    NodeGrid* node = gridNodeOf(target, "StopGrid::startWithTarget");
    GridBase* grid = node ? node->getGrid() : nullptr;
    if (grid && grid->isActive()) {
        grid->setActive(false);
    }
}

StopGrid* StopGrid::clone() const { return create(); }

StopGrid* StopGrid::reverse() const { return create(); }

// ---- ReuseGrid ----

ReuseGrid* ReuseGrid::create(int times) {
    auto* action = new ReuseGrid();
    action->initWithTimes(times);
    action->autorelease();
    return action;
}

bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}

void ReuseGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    NodeGrid* node = gridNodeOf(target, "ReuseGrid::startWithTarget");
    GridBase* grid = node ? node->getGrid() : nullptr;
    if (grid && grid->isActive()) {
        const long long reuses = (long long)grid->getReuseGrid() + _times;
        grid->setReuseGrid(int(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, reuses))));
    }
}

ReuseGrid* ReuseGrid::clone() const { return create(_times); }

ReuseGrid* ReuseGrid::reverse() const { return create(_times); }

}  // namespace duroz2d
