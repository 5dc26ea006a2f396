// The table "cc.DrawPrimitives": the engine's immediate drawing functions,
// meant to be called from a GLNode's draw handler.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bindings/gl/ManualGlArguments.h"
#include "bindings/gl/ManualModule.h"
#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/DrawPrimitives.h"
#include "script/LuaFunctionGuard.h"
#include "script/LuaGeometryConversions.h"

using namespace duroz2d;

namespace {

namespace DP = duroz2d::DrawPrimitives;

// Counts and segments: truncated toward zero to 64 bits, of which the low
// 32 are taken as unsigned; saturating where 64 bits end.
unsigned int countAt(lua_State* L, int index) {
    const double value = lua_tonumber(L, index);
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9223372036854775807.0) {
        return 0xffffffffu;
    }
    if (value <= -9223372036854775808.0) {
        return 0;
    }
    return static_cast<unsigned int>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

std::string debugName(const char* luaName) { return std::string("cc.DrawPrimitives.") + luaName; }

bool pointAt(lua_State* L, int index, Vec2* point, const char* luaName) {
    return luaToVec2(L, index, point, debugName(luaName).c_str());
}

// The first count entries of the point list in argument 1. An entry that is
// not a table raises the function's refusal; the points are read as they
// are found, so a count beyond the table allocates nothing for it.
bool pointList(lua_State* L, unsigned int count, const char* errorName, const char* luaName,
               std::vector<Vec2>* points) {
    for (unsigned int i = 1; i <= count; ++i) {
        lua_pushnumber(L, i);
        lua_gettable(L, 1);
        tolua_Error err;
        if (!tolua_istable(L, -1, 0, &err)) {
            gl::raiseArgumentError(L, errorName, &err);
        }
        Vec2 point;
        const bool read = luaToVec2(L, lua_gettop(L), &point, debugName(luaName).c_str());
        lua_pop(L, 1);
        if (!read) {
            return false;
        }
        points->push_back(point);
    }
    return true;
}

int drawPoint(lua_State* L) {
    gl::checkArguments(L, "T", __func__);
    Vec2 point;
    if (pointAt(L, 1, &point, __func__)) {
        DP::drawPoint(point);
    }
    return 0;
}

int drawPoints(lua_State* L) {
    gl::checkArguments(L, "TN", __func__);
    std::vector<Vec2> points;
    const unsigned int count = countAt(L, 2);
    if (count > 0 && pointList(L, count, __func__, __func__, &points)) {
        DP::drawPoints(points.data(), count);
    }
    return 0;
}

// Two points, then the engine function.
int drawBetween(lua_State* L, const char* luaName, void (*draw)(const Vec2&, const Vec2&)) {
    gl::checkArguments(L, "TT", luaName);
    Vec2 origin;
    Vec2 destination;
    if (pointAt(L, 1, &origin, luaName) && pointAt(L, 2, &destination, luaName)) {
        draw(origin, destination);
    }
    return 0;
}

int drawLine(lua_State* L) { return drawBetween(L, "drawLine", DP::drawLine); }
int drawRect(lua_State* L) { return drawBetween(L, "drawRect", DP::drawRect); }

int drawSolidRect(lua_State* L) {
    gl::checkArguments(L, "TTT", __func__);
    Vec2 origin;
    Vec2 destination;
    Color4F color;
    if (pointAt(L, 1, &origin, __func__) && pointAt(L, 2, &destination, __func__) &&
        luaToColor4F(L, 3, &color, debugName(__func__).c_str())) {
        DP::drawSolidRect(origin, destination, color);
    }
    return 0;
}

int drawPoly(lua_State* L) {
    gl::checkArguments(L, "TNZ", "ccDrawPoly");
    std::vector<Vec2> points;
    const unsigned int count = countAt(L, 2);
    if (count > 0 && pointList(L, count, "ccDrawPoly", __func__, &points)) {
        DP::drawPoly(points.data(), count, lua_toboolean(L, 3) != 0);
    }
    return 0;
}

int drawSolidPoly(lua_State* L) {
    gl::checkArguments(L, "TNT", __func__);
    std::vector<Vec2> points;
    Color4F color;
    const unsigned int count = countAt(L, 2);
    if (count > 0 && pointList(L, count, __func__, __func__, &points) &&
        luaToColor4F(L, 3, &color, debugName(__func__).c_str())) {
        DP::drawSolidPoly(points.data(), count, color);
    }
    return 0;
}

int drawCircle(lua_State* L) {
    gl::checkArguments(L, "TNNNZNN", __func__);
    Vec2 center;
    if (pointAt(L, 1, &center, __func__)) {
        DP::drawCircle(center, gl::floatAt(L, 2), gl::floatAt(L, 3), countAt(L, 4), lua_toboolean(L, 5) != 0,
                       gl::floatAt(L, 6), gl::floatAt(L, 7));
    }
    return 0;
}

int drawSolidCircle(lua_State* L) {
    gl::checkArguments(L, "TNNNNN", __func__);
    Vec2 center;
    if (pointAt(L, 1, &center, __func__)) {
        DP::drawSolidCircle(center, gl::floatAt(L, 2), gl::floatAt(L, 3), countAt(L, 4), gl::floatAt(L, 5),
                            gl::floatAt(L, 6));
    }
    return 0;
}

int drawQuadBezier(lua_State* L) {
    gl::checkArguments(L, "TTTN", __func__);
    Vec2 origin;
    Vec2 control;
    Vec2 destination;
    if (pointAt(L, 1, &origin, __func__) && pointAt(L, 2, &control, __func__) &&
        pointAt(L, 3, &destination, __func__)) {
        DP::drawQuadBezier(origin, control, destination, countAt(L, 4));
    }
    return 0;
}

int drawCubicBezier(lua_State* L) {
    gl::checkArguments(L, "TTTTN", __func__);
    Vec2 origin;
    Vec2 control1;
    Vec2 control2;
    Vec2 destination;
    if (pointAt(L, 1, &origin, __func__) && pointAt(L, 2, &control1, __func__) &&
        pointAt(L, 3, &control2, __func__) && pointAt(L, 4, &destination, __func__)) {
        DP::drawCubicBezier(origin, control1, control2, destination, countAt(L, 5));
    }
    return 0;
}

// The point list in argument 1 as an engine point array.
PointArray* splinePoints(lua_State* L, const char* luaName) {
    Vec2* points = nullptr;
    int count = 0;
    if (!luaToVec2Array(L, 1, &points, &count, debugName(luaName).c_str())) {
        return nullptr;
    }
    std::unique_ptr<Vec2[]> owned(points);
    PointArray* array = PointArray::create(count);
    if (!array) {
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        array->addControlPoint(owned[static_cast<size_t>(i)]);
    }
    return array;
}

int drawCatmullRom(lua_State* L) {
    gl::checkArguments(L, "TN", __func__);
    if (PointArray* points = splinePoints(L, __func__)) {
        DP::drawCatmullRom(points, countAt(L, 2));
    }
    return 0;
}

int drawCardinalSpline(lua_State* L) {
    gl::checkArguments(L, "TNN", __func__);
    if (PointArray* points = splinePoints(L, __func__)) {
        DP::drawCardinalSpline(points, gl::floatAt(L, 2), countAt(L, 3));
    }
    return 0;
}

GLubyte colorByte(lua_State* L, int index) { return static_cast<GLubyte>(gl::signedAt(L, index) & 0xff); }

int drawColor4B(lua_State* L) {
    gl::checkArguments(L, "NNNN", __func__);
    DP::setDrawColor4B(colorByte(L, 1), colorByte(L, 2), colorByte(L, 3), colorByte(L, 4));
    return 0;
}

int drawColor4F(lua_State* L) {
    gl::checkArguments(L, "NNNN", __func__);
    DP::setDrawColor4F(gl::floatAt(L, 1), gl::floatAt(L, 2), gl::floatAt(L, 3), gl::floatAt(L, 4));
    return 0;
}

int setPointSize(lua_State* L) {
    gl::checkArguments(L, "N", __func__);
    DP::setPointSize(gl::floatAt(L, 1));
    return 0;
}

}  // namespace

namespace duroz2d {
namespace gl {

const std::vector<Function>& drawPrimitivesFunctions() {
    static const std::vector<Function> functions = {
        {"drawPoint", guardedFunction<drawPoint>},
        {"drawPoints", guardedFunction<drawPoints>},
        {"drawLine", guardedFunction<drawLine>},
        {"drawRect", guardedFunction<drawRect>},
        {"drawSolidRect", guardedFunction<drawSolidRect>},
        {"drawPoly", guardedFunction<drawPoly>},
        {"drawSolidPoly", guardedFunction<drawSolidPoly>},
        {"drawCircle", guardedFunction<drawCircle>},
        {"drawSolidCircle", guardedFunction<drawSolidCircle>},
        {"drawQuadBezier", guardedFunction<drawQuadBezier>},
        {"drawCubicBezier", guardedFunction<drawCubicBezier>},
        {"drawCatmullRom", guardedFunction<drawCatmullRom>},
        {"drawCardinalSpline", guardedFunction<drawCardinalSpline>},
        {"drawColor4B", guardedFunction<drawColor4B>},
        {"drawColor4F", guardedFunction<drawColor4F>},
        {"setPointSize", guardedFunction<setPointSize>},
    };
    return functions;
}

}  // namespace gl
}  // namespace duroz2d
