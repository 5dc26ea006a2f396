// cc.GridBase, cc.Grid3D, cc.TiledGrid3D, the grid actions, the 3D effects
// and the tile effects as scripts see them: forms, messages, the types of
// what comes back, and the effects run on a node grid from Lua.
#include <gtest/gtest.h>

#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

class GridBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("S = {width = 4, height = 2}; R = {x = 10, y = 20, width = 100, height = 80}"
                      "; ng = cc.NodeGrid:create(R); t = cc.Texture2D:new()"),
                  "");
    }
};

TEST_F(GridBindings, GridFormsAndTheirMessages) {
    expectValues({
        {"tolua.type(cc.Grid3D:create(S, R))", "cc.Grid3D"},
        {"tolua.type(cc.Grid3D:create(S))", "cc.Grid3D"},
        {"tolua.type(cc.TiledGrid3D:create(S, R))", "cc.TiledGrid3D"},
        {"tolua.type(cc.GridBase:create(S))", "cc.GridBase"},
        {"cc.Grid3D:create(S, R):getGridRect().width", "100"},
        {"cc.Grid3D:create(S, R):getStep().y", "40"},
        // A new table each call: changing it leaves the grid alone.
        {"(function() local g = cc.Grid3D:create(S, R); local s = g:getStep(); s.x = 1"
         "; return g:getStep().x end)()", "25"},
        {"(function() local g = cc.Grid3D:create(S, R); g:setGridSize({width = 3})"
         "; return g:getGridSize().height end)()", "0"},
        {"(function() local g = cc.TiledGrid3D:create(S); g:setReuseGrid(3); g:setActive(true)"
         "; return g:getReuseGrid() .. tostring(g:isActive()) .. tostring(g:isTextureFlipped()) end)()",
         "3truefalse"},
        {"cc.Grid3D:create(S):getNeedDepthTestForBlit()", "false"},
        {"cc.Grid3D:create(S):setNeedDepthTestForBlit(true):getNeedDepthTestForBlit()", "true"},
        // Each form of initWithSize by its count.
        {"cc.Grid3D:new():initWithSize(S, R)", "true"},
        {"cc.Grid3D:new():initWithSize(S)", "true"},
        {"cc.Grid3D:new():initWithSize(S, t, true)", "true"},
        {"cc.Grid3D:new():initWithSize(S, t, false, R)", "true"},
        {"cc.TiledGrid3D:new():initWithSize(S, nil, false)", "false"},
        // Sizes without cells, NaN or too many: nil from create, false from init.
        {"cc.Grid3D:create({width = 0, height = 3})", "nil"},
        {"cc.TiledGrid3D:create({width = -2, height = 3}, R)", "nil"},
        {"cc.Grid3D:create({width = 0/0, height = 3})", "nil"},
        {"cc.Grid3D:create({width = 1025, height = 1024})", "nil"},
        {"cc.Grid3D:new():initWithSize({width = 0, height = 0})", "false"},
    });
    expectRaised({
        {"cc.Grid3D:new():initWithSize(S, t)", "cc.GridBase:initWithSize has wrong number of arguments: 2, was expecting 4 \n"},
        {"cc.GridBase:create(S, t)", "cc.GridBase:create has wrong number of arguments: 2, was expecting 3"},
        {"cc.Grid3D:create(S, 'x')", "cc.Grid3D:create has wrong number of arguments: 2, was expecting 4"},
        {"cc.Grid3D:create(S):setGridSize(3)", "invalid arguments in function 'lua_duroz2dx_GridBase_setGridSize'"},
        {"cc.Grid3D:new(1)", "cc.Grid3D:Grid3D has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.GridBase.blit(ng)",
         "error in function 'lua_duroz2dx_GridBase_blit'.\n     argument #1 is 'cc.NodeGrid'; 'cc.GridBase' expected.\n"},
        {"cc.GridBase.blit(nil)", "invalid 'cobj' in function 'lua_duroz2dx_GridBase_blit'"},
    });
    EXPECT_TRUE(logs.contains("a grid of 1025 x 1024 cells is refused"));
    // A tiled grid answers every function of cc.GridBase, its own blit among them.
    EXPECT_EQ(run("g = cc.TiledGrid3D:create(S); g:blit(); g:reuse(); g:calculateVertexPoints()"), "");
}

TEST_F(GridBindings, GridActionsAndTheirClasses) {
    expectValues({
        {"cc.GridAction.new", "nil"},
        {"cc.GridBase.new", "nil"},
        {"cc.Grid3DAction.new", "nil"},
        {"cc.TiledGrid3DAction.new", "nil"},
        {"cc.PageTurn3D.new", "nil"},
        {"tolua.type(cc.PageTurn3D:create(1, S))", "cc.PageTurn3D"},
        {"tolua.type(cc.FlipY3D:create(1))", "cc.FlipY3D"},
        {"cc.FlipY3D:create(1):initWithSize({width = 1, height = 1}, 2)", "true"},
        {"cc.FlipY3D:create(1):initWithDuration(2)", "true"},
        {"cc.FlipX3D:create(1):initWithSize({width = 2, height = 1}, 2)", "false"},
        // A tile effect finds getGrid through cc.GridAction; the getters push by run-time class.
        {"rawget(cc.TiledGrid3DAction, 'getGrid')", "nil"},
        {"tolua.type(cc.ShuffleTiles:create(1, S, 3):getGrid())", "cc.TiledGrid3D"},
        {"tolua.type(cc.Waves3D:create(1, S, 2, 5):getGrid())", "cc.Grid3D"},
        {"cc.Waves3D:new():getGrid()", "nil"},
        {"cc.Waves3D:create(1, S, 2, 5):getGrid():getGridRect().width", "960"},
        {"cc.Waves3D:create(1, S, 2, 5):getGridRect().width", "0"},
        {"(function() local l = cc.Lens3D:create(1, S, {x = 3, y = 4}, 50); local p = l:getPosition(); p.x = 9"
         "; return l:getPosition().x end)()", "3"},
        {"cc.Lens3D:create(1, S, {x = 3, y = 4}, 50):setPosition({x = 7, y = 1}):getPosition().x", "7"},
        {"cc.Lens3D:create(1, S, {x = 3, y = 4}, 50):getLensEffect()", "0.69999998807907"},
        {"cc.Ripple3D:create(1, S, {x = 1, y = 2}, 9, 2, 5):setAmplitudeRate(0.5):getAmplitudeRate()", "0.5"},
        {"cc.Twirl:create(1, S, {x = 1, y = 2}, 2, 5):setAmplitude(3):getAmplitude()", "3"},
        {"cc.Waves:create(1, S, 2, 5, true, false):getAmplitude()", "5"},
        {"tolua.type(cc.ReuseGrid:create(2))", "cc.ReuseGrid"},
        {"cc.ReuseGrid:new():initWithTimes(2)", "true"},
        {"tolua.type(cc.StopGrid:create())", "cc.StopGrid"},
        {"cc.Waves3D:create(1, {width = 0, height = 0}, 2, 5)", "nil"},
        {"cc.Shaky3D:new():initWithDuration(1, {width = 1/0, height = 1}, 2, true)", "false"},
    });
    expectRaised({
        {"cc.FlipX3D:create(1):initWithSize(1, S)", "invalid arguments in function 'lua_duroz2dx_FlipX3D_initWithSize'"},
        {"cc.FlipX3D:create()", "cc.FlipX3D:create has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.Ripple3D:create(1, S, {x = 1}, 9, 2)", "cc.Ripple3D:create has wrong number of arguments: 5, was expecting 6\n "},
        {"cc.Waves3D:new(1)", "cc.Waves3D:Waves3D has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.Lens3D:create(1, S, {x = 1}, 9):setConcave()",
         "cc.Lens3D:setConcave has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.Grid3DAction.getGridRect(nil)", "invalid 'cobj' in function 'lua_duroz2dx_Grid3DAction_getGridRect'"},
    });
}

TEST_F(GridBindings, TileEffectsAndTheirMessages) {
    expectValues({
        {"tolua.type(cc.TurnOffTiles:create(1, S, 5))", "cc.TurnOffTiles"},
        {"tolua.type(cc.TurnOffTiles:create(1, S))", "cc.TurnOffTiles"},
        {"cc.FadeOutUpTiles:create(1, {width = 4, height = 4}):testFunc({width = 0, height = 3}, 0.5) > 1", "true"},
        {"cc.FadeOutDownTiles:create(1, {width = 4, height = 4}):testFunc({width = 0, height = 3}, 0.5) < 1", "true"},
        {"cc.FadeOutTRTiles:create(1, {width = 4, height = 4}):testFunc({x = 3, y = 3}, 0.5)", "0"},
        {"cc.FadeOutBLTiles:create(1, {width = 4, height = 4}):testFunc({width = 0, height = 0}, 0.5)", "1"},
        {"(function() local s = cc.ShuffleTiles:create(1, S, 3); local d = s:getDelta({width = 1, height = 1})"
         "; d.width = 5; return s:getDelta({width = 1, height = 1}).width end)()", "0"},
        {"cc.JumpTiles3D:create(1, S, 2, 4):setAmplitude(6):getAmplitude()", "6"},
        {"cc.WavesTiles3D:create(1, S, 2, 4):getAmplitudeRate()", "1"},
        {"tolua.type(cc.SplitRows:create(1, 3))", "cc.SplitRows"},
        {"cc.SplitCols:create(1, 0)", "nil"},
        {"tolua.type(cc.ShatteredTiles3D:create(1, S, 0, true))", "cc.ShatteredTiles3D"},
    });
    logs.clear();
    expectRaised({
        {"cc.TurnOffTiles:create(1)", "cc.TurnOffTiles:create has wrong number of arguments: 1, was expecting 2"},
        {"cc.TurnOffTiles:create(1, S, 2, 3)", "cc.TurnOffTiles:create has wrong number of arguments: 4, was expecting 2"},
        {"cc.TurnOffTiles:create(1, 5, 2)", "cc.TurnOffTiles:create has wrong number of arguments: 3, was expecting 2"},
        {"cc.FadeOutTRTiles:create(1)", "cc.FadeOutTRTiles:create has wrong number of arguments: 1, was expecting 2\n "},
        {"cc.ShuffleTiles:create(1, S, 3):getDelta(2)", "invalid arguments in function 'lua_duroz2dx_ShuffleTiles_getDelta'"},
        {"cc.FadeOutTRTiles:new():turnOnTile()",
         "cc.FadeOutTRTiles:turnOnTile has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.ShakyTiles3D:new(3)", "cc.ShakyTiles3D:ShakyTiles3D has wrong number of arguments: 1, was expecting 0 \n"},
    });
    // The three-argument form stops at its size; the unsigned reader does not run.
    EXPECT_EQ(logs.count("cc.TurnOffTiles:create"), 1u);
}

TEST_F(GridBindings, VirtualTileFunctionsRunTheObjectsOwnVersion) {
    // On a 4 x 4 grid at half time tile (0, 3) of the Up kind is whole and
    // of the Down kind mostly gone; transformTile of the Up kinds keeps the
    // tile's width.
    ASSERT_EQ(run("up = cc.FadeOutUpTiles:create(1, {width = 4, height = 4})"
                  "; down = cc.FadeOutDownTiles:create(1, {width = 4, height = 4})"
                  "; ng:runAction(down); ng:getActionManager():update(0)"),
              "");
    expectValues({
        {"cc.FadeOutTRTiles.testFunc(up, {width = 0, height = 3}, 0.5) > 1", "true"},
        {"cc.FadeOutTRTiles.testFunc(down, {width = 0, height = 3}, 0.5) < 0.1", "true"},
        {"down:transformTile({x = 0, y = 1}, 0.5) == down", "true"},
        {"down:turnOffTile({x = 9, y = 9}):turnOnTile({x = -1, y = 0}) == down", "true"},
    });
}

TEST_F(GridBindings, EffectsRunOnANodeGridAndReverse) {
    ASSERT_EQ(run("w = cc.Waves3D:create(1, S, 2, 5); ng:runAction(w); ng:getActionManager():update(0.25)"), "");
    expectValues({
        {"tolua.type(ng:getGrid())", "cc.Grid3D"},
        {"ng:getGrid():isActive()", "true"},
        {"w:getGridRect().x .. ',' .. w:getGridRect().width", "10,100"},
        // The reverse is a grid action of its own, running the effect backwards.
        {"tolua.type(w:reverse())", "cc.GridAction"},
        {"tolua.type(w:reverse():getGrid())", "cc.Grid3D"},
        {"w:reverse():getDuration()", "1"},
        {"(function() ng:runAction(cc.StopGrid:create()); ng:getActionManager():update(0)"
         "; return ng:getGrid():isActive() end)()", "false"},
    });
    expectRaised({
        {"w:reverse(1)", "cc.GridAction:reverse has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.GridAction.reverse(nil)", "invalid 'cobj' in function 'tolua_duroz2dx_GridAction_reverse'"},
        {"cc.GridAction.reverse(ng)", "error in function 'tolua_duroz2dx_GridAction_reverse'.\n     argument #1 is "
                                      "'cc.NodeGrid'; 'cc.GridAction' expected.\n"},
    });
    // A grid action on a node that is no node grid: a line, and nothing changes.
    logs.clear();
    EXPECT_EQ(run("n = cc.Node:create(); n:runAction(cc.Waves3D:create(1, S, 2, 5)); n:getActionManager():update(0.1)"),
              "");
    EXPECT_TRUE(logs.contains("grid actions run only on a NodeGrid"));
}

TEST_F(GridBindings, ShufflesAndTurnOffsLeaveMathRandomAlone) {
    ASSERT_EQ(run("math.randomseed(77); a1, a2 = math.random(), math.random(); math.randomseed(77)"
                  "; for _, e in ipairs({cc.ShuffleTiles:create(1, S, 9), cc.TurnOffTiles:create(1, S, -1),"
                  " cc.Shaky3D:create(1, S, 3, true), cc.ShakyTiles3D:create(1, S, 3, true)}) do"
                  " ng:runAction(e); ng:getActionManager():update(0.5) end"),
              "");
    expectValues({
        {"math.random() == a1 and math.random() == a2", "true"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
