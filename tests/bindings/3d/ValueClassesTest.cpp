#include <gtest/gtest.h>

#include "tests/bindings/3d/ThreeDBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using ValueClasses = ThreeDBindingsFixture;

TEST_F(ValueClasses, OrientedBoxesKeepTheirFieldsAndAnswerGeometry) {
    ASSERT_EQ(run("o = cc.OBB:new() o:set({x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0},"
                  " {x = 0, y = 0, z = 1}, {x = 1, y = 2, z = 3})"),
              "");
    expectValues({
        {"tolua.type(o)", "cc.OBB"},
        {"o._extents.z", "3"},
        {"o:containPoint({x = 0.5, y = 1.5, z = 2.5})", "true"},
        {"o:containPoint({x = 1.5, y = 0, z = 0})", "false"},
        {"select('#', o:set({}, {}, {}, {}, {}))", "0"},
        {"o:reset() == o", "true"},
        {"o._extents.z", "0"},
        {"(function() o._center = {x = 4, y = 5, z = 6} return o._center.y end)()", "5"},
        {"cc.OBB:new()._xAxis.x", "1"},
        // nil is no box: the form fails and the count message follows.
        {"select('#', cc.OBB:new():intersects(nil))", "0"},
    });
    ASSERT_EQ(run("a = cc.OBB:new() a:set({x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0},"
                  " {x = 0, y = 0, z = 1}, {x = 1, y = 1, z = 1}) b = cc.OBB:new() b:set({x = 1.5, y = 0, z = 0},"
                  " {x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0}, {x = 0, y = 0, z = 1}, {x = 1, y = 1, z = 1})"),
              "");
    expectValues({
        {"a:intersects(b)", "true"},
        {"(function() b:transform({1,0,0,0, 0,1,0,0, 0,0,1,0, 5,0,0,1}) return a:intersects(b) end)()", "false"},
        {"b._center.x", "6.5"},
        {"#a:getCorners({{}, {}, {}, {}, {}, {}, {}, {}})", "8"},
        {"a:getCorners({{}, {}, {}, {}, {}, {}, {}, {}})[7].x", "-1"},
        // Fewer entries than corners: the engine still has eight to write.
        {"#a:getCorners({{}})", "1"},
        {"a:getCorners({{}})[1].y", "1"},
    });
    expectRaised({
        {"a:getCorners({})", "Table's len equal 0"},
        {"a:getCorners(1)", "error in function 'lua_duroz2dx_3d_OBB_getCorners'.\n     argument #2 is 'number'; "
                            "'table' expected.\n"},
        {"a:reset(1)", "cc.OBB:reset has wrong number of arguments: 1, was expecting 0 \n"},
        {"a:set({})", "cc.OBB:set has wrong number of arguments: 1, was expecting 5 \n"},
        {"a.reset(5)", "error in function 'lua_duroz2dx_3d_OBB_reset'.\n     argument #1 is 'number'; 'cc.OBB' "
                       "expected.\n"},
        {"a._center = 5", "error in function 'lua_duroz2dx_3d_set_OBB_center'.\n     argument #2 is 'number'; "
                          "'table' expected.\n"},
        {"cc.OBB:new(nil)", "cc.OBB:OBB has wrong number of arguments: 1, was expecting 2 \n"},
        {"cc.OBB:new(nil, 8)", "cc.OBB:OBB has wrong number of arguments: 2, was expecting 2 \n"},
        {"cc.OBB:new(1, 2, 3)", "cc.OBB:OBB has wrong number of arguments: 3, was expecting 2 \n"},
    });
}

TEST_F(ValueClasses, RaysHitBoxesAtADistance) {
    ASSERT_EQ(run("o = cc.OBB:new() o:set({x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0},"
                  " {x = 0, y = 0, z = 1}, {x = 1, y = 1, z = 1})"
                  " r = cc.Ray:new({x = 0, y = 0, z = 10}, {x = 0, y = 0, z = -2})"),
              "");
    expectValues({
        {"tolua.type(r)", "cc.Ray"},
        {"r._direction.z", "-1"},
        {"select('#', r:intersects(o))", "2"},
        {"table.concat({tostring(r:intersects(o)), select(2, r:intersects(o))}, ' ')", "true 9"},
        {"(function() r:set({x = 5, y = 0, z = 10}, {x = 0, y = 0, z = -1}) return "
         "table.concat({tostring(r:intersects(o)), select(2, r:intersects(o))}, ' ') end)()", "false 0"},
        {"(function() r:transform({1,0,0,0, 0,1,0,0, 0,0,1,0, -5,0,0,1}) return r._origin.x end)()", "0"},
        {"cc.Ray:new()._direction.z", "1"},
        {"(function() r._origin = {x = 1, y = 2, z = 3} return r._origin.z end)()", "3"},
        {"select('#', r:intersects(nil))", "0"},
    });
    expectRaised({
        {"cc.Ray:new(1, 2)", "cc.Ray:Ray has wrong number of arguments: 2, was expecting 0 \n"},
        {"r:intersects()", "cc.Ray:intersects has wrong number of arguments: 0, was expecting 1 \n"},
        {"r.intersects(5, o)", "error in function 'lua_duroz2dx_3d_Ray_intersects'.\n     argument #1 is 'number'; "
                               "'cc.Ray' expected.\n"},
        {"r._direction = 'up'", "error in function 'lua_duroz2dx_3d_set_Ray_direction'.\n     argument #2 is "
                                "'string'; 'table' expected.\n"},
    });
}

TEST_F(ValueClasses, BoxesKeepTheirCornersAndGrowAndMove) {
    ASSERT_EQ(run("b = cc.AABB:new({x = -1, y = -2, z = -3}, {x = 1, y = 2, z = 3})"), "");
    expectValues({
        {"tolua.type(b)", "cc.AABB"},
        {"b._max.z", "3"},
        {"b:getCenter().y", "0"},
        {"b:isEmpty()", "false"},
        {"cc.AABB:new():isEmpty()", "true"},
        {"b:containPoint({x = 0.5, y = 1, z = -2})", "true"},
        {"b:containPoint({x = 2, y = 0, z = 0})", "false"},
        {"select('#', b:set({x = 0, y = 0, z = 0}, {x = 2, y = 2, z = 2}))", "0"},
        {"b._min.x .. ' ' .. b._max.x", "0 2"},
        {"(function() b:transform({1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1}) return b._min.x end)()", "10"},
        {"(function() b._min = {x = -5, y = -5, z = -5} return b._min.y end)()", "-5"},
        // No Lua value is a Vec3 object: the storage forms give nothing.
        {"select('#', b:getCorners(nil))", "0"},
        {"select('#', b:updateMinMax(nil, 3))", "0"},
        {"b:reset() == b", "true"},
        {"b:isEmpty()", "true"},
        {"cc.OBB:new(cc.AABB:new({x = -1, y = -1, z = -1}, {x = 3, y = 1, z = 1}))._extents.x", "2"},
        {"cc.OBB:new(cc.AABB:new({x = -1, y = -1, z = -1}, {x = 3, y = 1, z = 1}))._center.x", "1"},
    });
    expectRaised({
        {"b._min = 5", "error in function 'lua_duroz2dx_3d_set_AABB_min'.\n     argument #2 is 'number'; 'table' "
                       "expected.\n"},
        {"b._max = 5", "error in function 'lua_duroz2dx_3d_set_AABB_max'.\n     argument #2 is 'number'; 'table' "
                       "expected.\n"},
        {"cc.AABB:new(1, 2)", "cc.AABB:AABB has wrong number of arguments: 2, was expecting 0 \n"},
        {"b:set({})", "cc.AABB:set has wrong number of arguments: 1, was expecting 2 \n"},
        {"b:updateMinMax(nil)", "cc.AABB:updateMinMax has wrong number of arguments: 1, was expecting 2 \n"},
        {"b.reset(1)", "error in function 'lua_duroz2dx_3d_AABB_reset'.\n     argument #1 is 'number'; 'cc.AABB' "
                       "expected.\n"},
    });
}

TEST_F(ValueClasses, ASpritesBoxIsItsOwnAndFollowsIt) {
    ASSERT_EQ(run("s = cc.Sprite3D:create('cube.obj') box = s:getAABB()"), "");
    expectValues({
        {"tolua.type(box)", "cc.AABB"},
        {"box._max.x", "0.5"},
        {"(function() s:setPosition3D({x = 10, y = 0, z = 0}) return s:getAABB()._min.x end)()", "9.5"},
        // The same box, read again through the sprite.
        {"box._min.x", "9.5"},
        {"s:getAABB() == box", "true"},
    });
    expectRaised({{"s:getAABB(1)", "cc.Sprite3D:getAABB has wrong number of arguments: 1, was expecting 0 \n"}});
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
