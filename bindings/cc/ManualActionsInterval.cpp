// The Bezier actions made from an array of points.
#include "bindings/cc/ActionsInterval.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionInterval.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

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
