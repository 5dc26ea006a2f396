// Creators of actions made from a list: sequences and spawns from any
// number of actions or one array of them, splines and Bezier curves from
// an array of points.
#include <memory>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/ActionsBase.bind.h"
#include "bindings/cc/ActionsCamera.bind.h"
#include "bindings/cc/ActionsInterval.bind.h"
#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Vector.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

namespace {

// One array table of actions, or the actions themselves as arguments. The
// array's elements that are no live finite-time actions are left out.
template <class Whole>
int createFromActions(lua_State* L, const char* wrapper, const char* debugName) {
    checkClassTable<Whole>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc < 1) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 1);
    }
    Vector<FiniteTimeAction*> actions;
    tolua_Error err;
    if (argc == 1 && tolua_istable(L, 2, 0, &err)) {
        luaToObjectVector<FiniteTimeAction>(L, 2, &actions, debugName);
    } else {
        collectObjectArgs(L, argc, "cc.FiniteTimeAction", wrapper, &actions);
    }
    nativeObjectToLua(L, defaultLuaTypeName<Whole>(), Whole::create(actions));
    return 1;
}

}  // namespace

int tolua_duroz2d_Sequence_create(lua_State* L) {
    return createFromActions<Sequence>(L, __func__, "cc.Sequence:create");
}

int tolua_duroz2d_Spawn_create(lua_State* L) {
    return createFromActions<Spawn>(L, __func__, "cc.Spawn:create");
}

namespace {

struct PointList {
    std::unique_ptr<Vec2[]> points;
    int count = 0;
};

// The points of the array at the index; false (logged by the reader) when
// it is none.
bool readPoints(lua_State* L, int index, PointList* list, const char* debugName) {
    Vec2* points = nullptr;
    int count = 0;
    if (!luaToVec2Array(L, index, &points, &count, debugName)) {
        return false;
    }
    list->points.reset(points);
    list->count = count;
    return true;
}

PointArray* pointArrayOf(const PointList& list) {
    PointArray* array = PointArray::create(list.count);
    if (array) {
        for (int i = 0; i < list.count; ++i) {
            array->addControlPoint(list.points[i]);
        }
    }
    return array;
}

// Duration and points, and for a cardinal spline its tension. With no
// points, or when the engine makes no action, the call fails with the
// wrong-count message, as scripts have always seen it.
template <class Spline, bool withTension>
int createSpline(lua_State* L, const char* wrapper, const char* debugName) {
    checkClassTable<Spline>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    const int expected = withTension ? 3 : 2;
    if (argc != expected) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, expected);
    }
    double duration = 0;
    PointList list;
    double tension = 0;
    if (!luaToNumber(L, 2, &duration, debugName) || !readPoints(L, 3, &list, debugName)) {
        return 0;
    }
    if (withTension && !luaToNumber(L, 4, &tension, debugName)) {
        return 0;
    }
    Spline* action = nullptr;
    if (list.count > 0) {
        PointArray* points = pointArrayOf(list);
        if (!points) {
            return 0;
        }
        if constexpr (withTension) {
            action = Spline::create(static_cast<float>(duration), points, static_cast<float>(tension));
        } else {
            action = Spline::create(static_cast<float>(duration), points);
        }
    }
    if (!action) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, expected);
    }
    nativeObjectToLua(L, defaultLuaTypeName<Spline>(), action);
    return 1;
}

}  // namespace

int lua_duroz2d_CardinalSplineBy_create(lua_State* L) {
    return createSpline<CardinalSplineBy, true>(L, __func__, "cc.CardinalSplineBy:create");
}

int tolua_duroz2d_CatmullRomBy_create(lua_State* L) {
    return createSpline<CatmullRomBy, false>(L, __func__, "cc.CatmullRomBy:create");
}

int tolua_duroz2d_CatmullRomTo_create(lua_State* L) {
    return createSpline<CatmullRomTo, false>(L, __func__, "cc.CatmullRomTo:create");
}

namespace {

// Duration and at least three points: two control points and the end;
// further points are ignored, and fewer give nothing.
template <class Curve>
int createBezier(lua_State* L, const char* wrapper, const char* debugName) {
    checkClassTable<Curve>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 2);
    }
    double duration = 0;
    PointList list;
    if (!luaToNumber(L, 2, &duration, debugName) || !readPoints(L, 3, &list, debugName) || list.count < 3) {
        return 0;
    }
    ccBezierConfig config;
    config.controlPoint_1 = list.points[0];
    config.controlPoint_2 = list.points[1];
    config.endPosition = list.points[2];
    Curve* action = Curve::create(static_cast<float>(duration), config);
    if (!action) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 2);
    }
    nativeObjectToLua(L, defaultLuaTypeName<Curve>(), action);
    return 1;
}

}  // namespace

int tolua_duroz2d_BezierBy_create(lua_State* L) {
    return createBezier<BezierBy>(L, __func__, "cc.BezierBy:create");
}

int tolua_duroz2d_BezierTo_create(lua_State* L) {
    return createBezier<BezierTo>(L, __func__, "cc.BezierTo:create");
}

