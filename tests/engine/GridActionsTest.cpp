// Grids and the grid actions on a node grid, without a GL context: the
// vertices and tiles the effects leave at chosen times, the tile tests'
// directions, the shuffle's seed, and what a grid action does with sizes
// and nodes it cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/ActionGrid.h"
#include "engine/2d/ActionGrid3D.h"
#include "engine/2d/ActionTiledGrid.h"
#include "engine/2d/NodeGrid.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

const Rect kRect(10, 20, 100, 80);

class GridActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = NodeGrid::create(kRect);
        node->retain();
    }
    void TearDown() override {
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Starts the action on the node and moves it to the time.
    template <class T>
    T* runAt(T* action, float time) {
        action->startWithTarget(node);
        action->update(time);
        return action;
    }
    Grid3D* grid3D() const { return dynamic_cast<Grid3D*>(node->getGrid()); }
    TiledGrid3D* tiled() const { return dynamic_cast<TiledGrid3D*>(node->getGrid()); }

    NodeGrid* node = nullptr;
    LogCapture logs;
};

void expectVec3(const Vec3& actual, const Vec3& expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << where;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << where;
}

bool isOff(const Quad3& q) { return q.bl == Vec3::ZERO && q.br == Vec3::ZERO && q.tl == Vec3::ZERO && q.tr == Vec3::ZERO; }
bool sameTile(const Quad3& a, const Quad3& b) { return a.bl == b.bl && a.br == b.br && a.tl == b.tl && a.tr == b.tr; }

TEST_F(GridActionsTest, SizesWithoutCellsOrTooManyAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Size> refused = {Size(0, 0), Size(0, 4), Size(-1, 2), Size(nan, 1), Size(1, nan),
                                       Size(0.5f, 3), Size(1025, 1024), Size(1e9f, 1e9f)};
    for (const Size& size : refused) {
        const std::string where = std::to_string(size.width) + " x " + std::to_string(size.height);
        EXPECT_EQ(Grid3D::create(size), nullptr) << where;
        EXPECT_EQ(TiledGrid3D::create(size, kRect), nullptr) << where;
        EXPECT_EQ(Waves3D::create(1, size, 1, 1), nullptr) << where;
        EXPECT_EQ(TurnOffTiles::create(1, size), nullptr) << where;
        EXPECT_FALSE(Waves3D().initWithDuration(1, size, 1, 1)) << where;
    }
    EXPECT_TRUE(logs.contains("a grid of 1025 x 1024 cells is refused"));
    // Exactly the most cells there may be, and a flip of any size but its one cell.
    EXPECT_NE(TiledGrid3D::create(Size(2048, 512)), nullptr);
    EXPECT_EQ(FlipX3D().initWithSize(Size(2, 1), 1), false);
    EXPECT_EQ(SplitRows::create(1, 0), nullptr);
}

TEST_F(GridActionsTest, GridsLayTheirMeshOverTheRect) {
    Grid3D* grid = Grid3D::create(Size(4, 2), kRect);
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->getStep().x, 25);
    EXPECT_FLOAT_EQ(grid->getStep().y, 40);
    expectVec3(grid->getVertex(Vec2(4, 2)), Vec3(110, 100, 0), "top right");
    expectVec3(grid->getOriginalVertex(Vec2(1, 1)), Vec3(35, 60, 0), "inner");
    // Outside the mesh: zero, and nothing is written.
    grid->setVertex(Vec2(5, 0), Vec3(1, 1, 1));
    expectVec3(grid->getVertex(Vec2(5, 0)), Vec3::ZERO, "outside");
    expectVec3(grid->getVertex(Vec2(-1, 0)), Vec3::ZERO, "negative");

    TiledGrid3D* tiles = TiledGrid3D::create(Size(4, 2), kRect);
    ASSERT_NE(tiles, nullptr);
    const Quad3 tile = tiles->getTile(Vec2(3, 1));
    expectVec3(tile.bl, Vec3(85, 60, 0), "tile bl");
    expectVec3(tile.tr, Vec3(110, 100, 0), "tile tr");
    EXPECT_TRUE(isOff(tiles->getTile(Vec2(4, 0))));

    // An empty rect is the window; a new size lays the mesh out again.
    Grid3D* window = Grid3D::create(Size(2, 2));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->getGridRect().size.equals(Director::getInstance()->getWinSize()));
    window->setGridSize(Size(3, 0));
    EXPECT_EQ(window->getGridSize().height, 0);
    expectVec3(window->getVertex(Vec2(0, 0)), Vec3::ZERO, "no cells, no mesh");
}

TEST_F(GridActionsTest, AStartSwitchesOnANewGridAndStopGridSwitchesItOff) {
    Waves3D* waves = Waves3D::create(1, Size(4, 2), 1, 10);
    EXPECT_EQ(Waves3D().getGrid(), nullptr) << "no cells, no grid";
    GridBase* before = waves->getGrid();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->getGridRect().size.equals(Director::getInstance()->getWinSize()));

    runAt(waves, 1.0f);
    GridBase* grid = node->getGrid();
    ASSERT_NE(dynamic_cast<Grid3D*>(grid), nullptr);
    EXPECT_TRUE(grid->isActive());
    EXPECT_TRUE(grid->getGridRect().equals(kRect));
    EXPECT_TRUE(waves->getGridRect().equals(kRect));

    // A second effect makes a grid of its own and switches the old one off.
    FlipX3D* flip = FlipX3D::create(1);
    runAt(flip, 0.0f);
    EXPECT_NE(node->getGrid(), grid);
    EXPECT_FALSE(grid->isActive());

    StopGrid* stop = StopGrid::create();
    stop->startWithTarget(node);
    EXPECT_FALSE(node->getGrid()->isActive());
}

TEST_F(GridActionsTest, AReusedGridGoesOnFromWhereTheLastEffectLeftIt) {
    runAt(Waves3D::create(1, Size(4, 2), 1, 10), 0.25f);
    GridBase* grid = node->getGrid();
    const Vec3 bent = grid3D()->getVertex(Vec2(2, 1));
    ASSERT_GT(std::fabs(bent.z), 1.0f);

    ReuseGrid::create(2)->startWithTarget(node);
    EXPECT_EQ(grid->getReuseGrid(), 2);
    runAt(Waves3D::create(1, Size(4, 2), 1, 10), 0.0f);
    EXPECT_EQ(node->getGrid(), grid);
    EXPECT_EQ(grid->getReuseGrid(), 1);
    expectVec3(grid3D()->getOriginalVertex(Vec2(2, 1)), bent, "the new start");

    // A reuse that does not fit makes a new grid, with a line.
    runAt(Waves3D::create(1, Size(3, 3), 1, 10), 0.0f);
    EXPECT_NE(node->getGrid(), grid);
    EXPECT_TRUE(logs.contains("the grid to reuse is not active or not of the action's size"));
}

TEST_F(GridActionsTest, DurationsOfNothingNegativeOrNaNRunAsInstants) {
    for (float duration : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        FlipX3D* flip = FlipX3D::create(duration);
        ASSERT_NE(flip, nullptr);
        flip->startWithTarget(node);
        flip->step(0.0f);
        EXPECT_TRUE(flip->isDone()) << duration;
        expectVec3(grid3D()->getVertex(Vec2(0, 0)), Vec3(110, 20, 0), "mirrored at once");
    }
}

TEST_F(GridActionsTest, GridActionsOnOtherNodesChangeNothing) {
    Node* plain = Node::create();
    Waves3D* waves = Waves3D::create(1, Size(4, 2), 1, 10);
    waves->startWithTarget(plain);
    waves->update(0.5f);
    StopGrid::create()->startWithTarget(plain);
    ReuseGrid::create(1)->startWithTarget(plain);
    EXPECT_TRUE(logs.contains("GridAction::startWithTarget: grid actions run only on a NodeGrid"));
    EXPECT_TRUE(logs.contains("StopGrid::startWithTarget: grid actions run only on a NodeGrid"));
    EXPECT_EQ(waves->getGridRect().size.width, 0);
}

// Vertices of the 3D effects at chosen times, from their formulas.
TEST_F(GridActionsTest, EffectsMoveTheirVerticesAsTheirFormulasSay) {
    const float pi = float(M_PI);
    runAt(Waves3D::create(2, Size(4, 2), 2, 10), 0.125f);
    const Vec3 v = grid3D()->getOriginalVertex(Vec2(1, 1));
    expectVec3(grid3D()->getVertex(Vec2(1, 1)), Vec3(35, 60, 10 * std::sin(pi * 0.125f * 4 + (35 + 60) * 0.01f)),
               "Waves3D");
    EXPECT_EQ(v.z, 0);

    runAt(Ripple3D::create(1, Size(4, 2), Vec2(35, 60), 50, 1, 8), 0.25f);
    expectVec3(grid3D()->getVertex(Vec2(1, 1)), Vec3(35, 60, 8 * std::sin(pi * 0.5f + 50 * 0.1f)), "Ripple3D centre");
    expectVec3(grid3D()->getVertex(Vec2(4, 0)), Vec3(110, 20, 0), "Ripple3D outside its radius");

    runAt(Waves::create(1, Size(4, 2), 1, 5, true, false), 0.25f);
    expectVec3(grid3D()->getVertex(Vec2(1, 1)), Vec3(35, 60 + 5 * std::sin(pi * 0.5f + 35 * 0.01f), 0), "Waves");

    runAt(Liquid::create(1, Size(4, 2), 1, 5), 0.25f);
    expectVec3(grid3D()->getVertex(Vec2(0, 0)), Vec3(10, 20, 0), "Liquid keeps its border");

    runAt(Shaky3D::create(1, Size(4, 2), 0, true), 0.5f);
    expectVec3(grid3D()->getVertex(Vec2(2, 1)), Vec3(60, 60, 0), "a shake of range 0");
    runAt(Shaky3D::create(1, Size(4, 2), 3, false), 0.5f);
    const Vec3 shaken = grid3D()->getVertex(Vec2(2, 1));
    EXPECT_LE(std::fabs(shaken.x - 60), 3);
    EXPECT_LE(std::fabs(shaken.y - 60), 3);
}

TEST_F(GridActionsTest, FlipsEndMirrored) {
    FlipX3D* flip = runAt(FlipX3D::create(1), 0.0f);
    expectVec3(grid3D()->getVertex(Vec2(0, 0)), Vec3(10, 20, 0), "FlipX3D start");
    flip->update(0.5f);
    EXPECT_GT(grid3D()->getVertex(Vec2(0, 0)).z, 0) << "the left side comes towards the viewer";
    flip->update(1.0f);
    expectVec3(grid3D()->getVertex(Vec2(0, 0)), Vec3(110, 20, 0), "FlipX3D left side at the right");
    expectVec3(grid3D()->getVertex(Vec2(1, 1)), Vec3(10, 100, 0), "FlipX3D right side at the left");

    runAt(FlipY3D::create(1), 1.0f);
    expectVec3(grid3D()->getVertex(Vec2(0, 0)), Vec3(10, 100, 0), "FlipY3D bottom at the top");
    expectVec3(grid3D()->getVertex(Vec2(1, 1)), Vec3(110, 20, 0), "FlipY3D top at the bottom");
}

TEST_F(GridActionsTest, FadeOutTestsRunInTheirDirections) {
    struct Case {
        const char* name;
        FadeOutTRTiles* action;
        Size gone;   // at half time: all but a tenth
        Size whole;  // at half time
    };
    const Size grid(4, 4);
    const std::vector<Case> cases = {
        {"TR", FadeOutTRTiles::create(1, grid), Size(0, 0), Size(3, 3)},
        {"BL", FadeOutBLTiles::create(1, grid), Size(3, 3), Size(0, 0)},
        {"Up", FadeOutUpTiles::create(1, grid), Size(2, 0), Size(0, 3)},
        {"Down", FadeOutDownTiles::create(1, grid), Size(1, 3), Size(2, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.action->testFunc(c.gone, 0.5f), 0.1f) << c.name;
        EXPECT_GE(c.action->testFunc(c.whole, 0.5f), 1.0f) << c.name;
        const float between = c.action->testFunc(Size(2, 2), 0.6f);
        EXPECT_GE(between, 0.0f) << c.name;
    }
    // FadeOutUpTiles half way: the bottom row gone, the top rows whole.
    runAt(FadeOutUpTiles::create(1, Size(2, 4)), 0.5f);
    EXPECT_TRUE(isOff(tiled()->getTile(Vec2(1, 0))));
    EXPECT_TRUE(sameTile(tiled()->getTile(Vec2(1, 3)), tiled()->getOriginalTile(Vec2(1, 3))));
    EXPECT_TRUE(sameTile(tiled()->getTile(Vec2(0, 2)), tiled()->getOriginalTile(Vec2(0, 2))));
    const Quad3 shrunk = tiled()->getTile(Vec2(0, 1));
    EXPECT_GT(shrunk.bl.y, tiled()->getOriginalTile(Vec2(0, 1)).bl.y) << "row 1 shrinks in height";
    EXPECT_EQ(shrunk.bl.x, tiled()->getOriginalTile(Vec2(0, 1)).bl.x);
    // The Down kind shrinks as the Up kind does; the corner kinds towards the middle.
    runAt(FadeOutDownTiles::create(1, Size(2, 4)), 0.0f)->transformTile(Vec2(1, 1), 0.5f);
    EXPECT_EQ(tiled()->getTile(Vec2(1, 1)).bl.x, tiled()->getOriginalTile(Vec2(1, 1)).bl.x);
    EXPECT_FLOAT_EQ(tiled()->getTile(Vec2(1, 1)).bl.y, tiled()->getOriginalTile(Vec2(1, 1)).bl.y + 5);
    runAt(FadeOutBLTiles::create(1, Size(2, 4)), 0.0f)->transformTile(Vec2(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(tiled()->getTile(Vec2(1, 1)).bl.x, tiled()->getOriginalTile(Vec2(1, 1)).bl.x + 12.5f);
}

TEST_F(GridActionsTest, TurnOffTilesFollowsItsSeed) {
    auto offTiles = [this](unsigned int seed, float time) {
        runAt(TurnOffTiles::create(1, Size(8, 8), seed), time);
        std::set<std::pair<int, int>> off;
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j) {
                if (isOff(tiled()->getTile(Vec2(float(i), float(j))))) {
                    off.insert({i, j});
                }
            }
        }
        return off;
    };
    EXPECT_TRUE(offTiles(7, 0.0f).empty());
    EXPECT_EQ(offTiles(7, 1.0f).size(), 64u) << "all off at the end";
    const auto half = offTiles(7, 0.5f);
    EXPECT_EQ(half.size(), 32u);
    EXPECT_EQ(offTiles(7, 0.5f), half);
    EXPECT_NE(offTiles(8, 0.5f), half);
}

TEST_F(GridActionsTest, ShuffleTilesMovesEveryTileToAnotherPlace) {
    ShuffleTiles* shuffle = ShuffleTiles::create(1, Size(5, 4), 42);
    EXPECT_TRUE(shuffle->getDelta(Size(1, 1)).equals(Size::ZERO)) << "before a start";
    runAt(shuffle, 0.0f);
    std::set<std::pair<int, int>> places;
    std::vector<Size> deltas;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Size d = shuffle->getDelta(Size(float(i), float(j)));
            deltas.push_back(d);
            places.insert({i + int(d.width), j + int(d.height)});
        }
    }
    EXPECT_EQ(places.size(), 20u);
    EXPECT_EQ(*places.begin(), std::make_pair(0, 0));
    EXPECT_EQ(*places.rbegin(), std::make_pair(4, 3));
    EXPECT_TRUE(shuffle->getDelta(Size(5, 0)).equals(Size::ZERO)) << "outside the grid";
    EXPECT_TRUE(shuffle->getDelta(Size(-1, 0)).equals(Size::ZERO)) << "outside the grid";

    // At the end each tile stands where its delta says.
    shuffle->update(1.0f);
    const Size d = deltas[1 * 4 + 2];
    const Vec3 expected = tiled()->getOriginalTile(Vec2(1, 2)).bl + Vec3(d.width * 20, d.height * 20, 0);
    expectVec3(tiled()->getTile(Vec2(1, 2)).bl, expected, "shuffled tile");

    ShuffleTiles* again = runAt(ShuffleTiles::create(1, Size(5, 4), 42), 0.0f);
    for (int k = 0; k < 20; ++k) {
        EXPECT_TRUE(again->getDelta(Size(float(k / 4), float(k % 4))).equals(deltas[size_t(k)])) << k;
    }
}

TEST_F(GridActionsTest, TheEffectsLeaveTheCLibrarysGeneratorAlone) {
    std::srand(1234);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(1234);
    runAt(ShuffleTiles::create(1, Size(6, 6), 3), 0.5f);
    runAt(TurnOffTiles::create(1, Size(6, 6), 0xFFFFFFFFu), 0.5f);
    runAt(ShakyTiles3D::create(1, Size(6, 6), 4, true), 0.5f);
    runAt(ShatteredTiles3D::create(1, Size(6, 6), 4, true), 0.5f);
    runAt(Shaky3D::create(1, Size(6, 6), 4, true), 0.5f);
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(std::rand(), second);
}

TEST_F(GridActionsTest, TileEffectsMoveWholeTiles) {
    runAt(SplitRows::create(1, 3), 1.0f);
    const float width = Director::getInstance()->getWinSize().width;
    EXPECT_FLOAT_EQ(tiled()->getTile(Vec2(0, 0)).bl.x, 10 - width);
    EXPECT_FLOAT_EQ(tiled()->getTile(Vec2(0, 1)).tr.x, 110 + width);

    runAt(SplitCols::create(1, 2), 0.5f);
    const float height = Director::getInstance()->getWinSize().height;
    EXPECT_FLOAT_EQ(tiled()->getTile(Vec2(0, 0)).bl.y, 20 - height / 2);
    EXPECT_FLOAT_EQ(tiled()->getTile(Vec2(1, 0)).bl.y, 20 + height / 2);

    runAt(JumpTiles3D::create(1, Size(2, 2), 1, 6), 0.25f);
    EXPECT_NEAR(tiled()->getTile(Vec2(0, 0)).tr.z, 6, 1e-4);
    EXPECT_NEAR(tiled()->getTile(Vec2(1, 0)).tr.z, -6, 1e-4);

    runAt(ShatteredTiles3D::create(1, Size(2, 2), 0, true), 1.0f);
    EXPECT_TRUE(sameTile(tiled()->getTile(Vec2(1, 1)), tiled()->getOriginalTile(Vec2(1, 1))));

    // Outside the grid or before a start: nothing.
    FadeOutTRTiles* fade = FadeOutTRTiles::create(1, Size(2, 2));
    fade->turnOffTile(Vec2(0, 0));
    fade->transformTile(Vec2(0, 0), 0.5f);
    runAt(fade, 1.0f);
    fade->turnOffTile(Vec2(7, 7));
    fade->turnOnTile(Vec2(-1, 0));
}

TEST_F(GridActionsTest, PageTurnGridTestsDepthAndLiftsThePage) {
    PageTurn3D* turn = runAt(PageTurn3D::create(1, Size(4, 4)), 0.5f);
    ASSERT_NE(grid3D(), nullptr);
    EXPECT_TRUE(grid3D()->getNeedDepthTestForBlit());
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const Vec3 p = grid3D()->getVertex(Vec2(float(i), float(j)));
            EXPECT_GE(p.z, 0.5f);
            EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        }
    }
    EXPECT_NE(turn->reverse(), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
