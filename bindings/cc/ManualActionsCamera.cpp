// The camera actions' functions the generated shape has no form for: the
// reverse of an action camera, the orbit camera's spherical radius (three
// results), and the splines made from an array of points.
#include "bindings/cc/ActionsCamera.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionCamera.h"
#include "engine/2d/ActionCatmullRom.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

int tolua_duroz2dx_ActionCamera_reverse(lua_State* L) {
    return pushReverse<ActionCamera>(L, __func__, "cc.ActionCamera:reverse");
}

int lua_duroz2dx_OrbitCamera_sphericalRadius(lua_State* L) {
    const char* wrapper = __func__;
    auto* camera = checkSelf<OrbitCamera>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, "cc.OrbitCamera:sphericalRadius", 3);
    float values[3];
    for (int i = 0; i < 3; ++i) {
        requireNumberArg(L, i + 2, wrapper);
        values[i] = static_cast<float>(tolua_tonumber(L, i + 2, 0));
    }
    camera->sphericalRadius(&values[0], &values[1], &values[2]);
    for (float value : values) {
        tolua_pushnumber(L, value);
    }
    return 3;
}

namespace {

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
