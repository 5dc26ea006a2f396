// The draw node's forms that take arrays of points. (Its older two-number
// setBlendFunc form, shared with every blending class, is in ManualModule.cpp.)
#include <cstdint>
#include <string>
#include <vector>

#include "bindings/cc/DrawNode.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionCatmullRom.h"
#include "engine/2d/DrawNode.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

// Entries 1 to count of the table at `index` must be tables. A count past
// the table's length fails at entry length + 1, so nothing is fetched or
// allocated for a count the table cannot hold.
void checkPointEntries(lua_State* L, int index, uint32_t count, const char* wrapper) {
    const uint64_t length = lua_objlen(L, index);
    const uint64_t last = count < length + 1 ? count : length + 1;
    for (uint64_t i = 1; i <= last; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(i));
        lua_gettable(L, index);
        tolua_Error err;
        if (!tolua_istable(L, -1, 0, &err)) {
            raiseCheckFailure(L, wrapper, &err);
        }
        lua_pop(L, 1);
    }
}

// The points of a checked list; reads raise nothing, so the storage is
// released on every path.
std::vector<Vec2> readPointEntries(lua_State* L, int index, uint32_t count, const char* debugName) {
    std::vector<Vec2> points(count);
    for (uint32_t i = 0; i < count; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(i + 1));
        lua_gettable(L, index);
        luaToVec2(L, lua_gettop(L), &points[i], debugName);
        lua_pop(L, 1);
    }
    return points;
}

void requireTableArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_istable(L, index, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
}

// The draw node and the points of drawSolidPoly, drawPoly and drawPoints:
// argc must be `accepted`, argument 3 a count above 0 (else the count
// message with `expected`), argument 2 a table holding that many points.
// False when the count is no number: the reader has logged it and nothing
// is drawn.
bool readPointListCall(lua_State* L, const char* wrapper, const char* debugName, int accepted, DrawNode** node,
                       std::vector<Vec2>* points, int expected = 0) {
    if (expected == 0) {
        expected = accepted;
    }
    *node = checkSelf<DrawNode>(L, wrapper, NullObjectText::Self);
    const int argc = lua_gettop(L) - 1;
    if (argc != accepted) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, expected);
    }
    uint32_t count = 0;
    if (!luaToUint32(L, 3, &count, debugName)) {
        return false;
    }
    if (count == 0) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, expected);
    }
    requireTableArg(L, 2, wrapper);
    checkPointEntries(L, 2, count, wrapper);
    *points = readPointEntries(L, 2, count, debugName);
    return true;
}

// A spline's control points, read whole; null when the table cannot be read.
PointArray* readControlPoints(lua_State* L, const char* debugName) {
    Vec2* points = nullptr;
    int count = 0;
    if (!luaToVec2Array(L, 2, &points, &count, debugName)) {
        return nullptr;
    }
    PointArray* array = PointArray::create(count);
    if (array) {
        for (int i = 0; i < count; ++i) {
            array->addControlPoint(points[i]);
        }
    }
    delete[] points;
    return array;
}

}  // namespace

int tolua_duroz2d_DrawNode_drawPolygon(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.DrawNode:drawPolygon";
    DrawNode* node = checkSelf<DrawNode>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc != 5) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 5);
    }
    requireTableArg(L, 2, wrapper);
    requireNumberArg(L, 3, wrapper);
    requireTableArg(L, 4, wrapper);
    requireNumberArg(L, 5, wrapper);
    requireTableArg(L, 6, wrapper);
    const uint32_t count = static_cast<uint32_t>(static_cast<int64_t>(lua_tonumber(L, 3)));
    if (count == 0) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 5);
    }
    checkPointEntries(L, 2, count, wrapper);
    const std::vector<Vec2> points = readPointEntries(L, 2, count, debugName);
    Color4F fill;
    Color4F border;
    luaToColor4F(L, 4, &fill, debugName);
    const float width = static_cast<float>(tolua_tonumber(L, 5, 0));
    luaToColor4F(L, 6, &border, debugName);
    node->drawPolygon(points.data(), static_cast<int>(count), fill, width, border);
    return 0;
}

int lua_duroz2dx_DrawNode_drawSolidPoly(lua_State* L) {
    const char* debugName = "cc.DrawNode:drawSolidPoly";
    DrawNode* node = nullptr;
    std::vector<Vec2> points;
    if (!readPointListCall(L, __func__, debugName, 3, &node, &points)) {
        return 0;
    }
    Color4F color;
    if (luaToColor4F(L, 4, &color, debugName)) {
        node->drawSolidPoly(points.data(), static_cast<unsigned int>(points.size()), color);
    }
    return 0;
}

int lua_duroz2dx_DrawNode_drawPoly(lua_State* L) {
    const char* debugName = "cc.DrawNode:drawPoly";
    DrawNode* node = nullptr;
    std::vector<Vec2> points;
    if (!readPointListCall(L, __func__, debugName, 4, &node, &points)) {
        return 0;
    }
    bool closed = false;
    Color4F color;
    const bool closedRead = luaToBool(L, 4, &closed, debugName);
    const bool colorRead = luaToColor4F(L, 5, &color, debugName);
    if (closedRead && colorRead) {
        node->drawPoly(points.data(), static_cast<unsigned int>(points.size()), closed, color);
    }
    return 0;
}

int lua_duroz2dx_DrawNode_drawCardinalSpline(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.DrawNode:drawCardinalSpline";
    DrawNode* node = checkSelf<DrawNode>(L, wrapper, NullObjectText::Self);
    const int argc = lua_gettop(L) - 1;
    if (argc != 4) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, 4);
    }
    PointArray* config = readControlPoints(L, debugName);
    if (!config) {
        return 0;
    }
    double tension = 0;
    uint32_t segments = 0;
    Color4F color;
    const bool tensionRead = luaToNumber(L, 3, &tension, debugName);
    const bool segmentsRead = luaToUint32(L, 4, &segments, debugName);
    const bool colorRead = luaToColor4F(L, 5, &color, debugName);
    if (tensionRead && segmentsRead && colorRead) {
        node->drawCardinalSpline(config, static_cast<float>(tension), segments, color);
    }
    return 0;
}

int lua_duroz2dx_DrawNode_drawCatmullRom(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.DrawNode:drawCatmullRom";
    DrawNode* node = checkSelf<DrawNode>(L, wrapper, NullObjectText::Self);
    const int argc = lua_gettop(L) - 1;
    if (argc != 3) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, 3);
    }
    PointArray* config = readControlPoints(L, debugName);
    if (!config) {
        return 0;
    }
    uint32_t segments = 0;
    Color4F color;
    const bool segmentsRead = luaToUint32(L, 3, &segments, debugName);
    const bool colorRead = luaToColor4F(L, 4, &color, debugName);
    if (segmentsRead && colorRead) {
        node->drawCatmullRom(config, segments, color);
    }
    return 0;
}

int lua_duroz2dx_DrawNode_drawPoints(lua_State* L) {
    const char* debugName = "cc.DrawNode:drawPoints";
    const int argc = lua_gettop(L) - 1;
    DrawNode* node = nullptr;
    std::vector<Vec2> points;
    // Four arguments carry a point size; the count message names 3 all the same.
    if (!readPointListCall(L, __func__, debugName, argc == 4 ? 4 : 3, &node, &points, 3)) {
        return 0;
    }
    const auto count = static_cast<unsigned int>(points.size());
    Color4F color;
    if (argc == 3) {
        if (luaToColor4F(L, 4, &color, debugName)) {
            node->drawPoints(points.data(), count, color);
        }
        return 0;
    }
    const float size = static_cast<float>(tolua_tonumber(L, 4, 0));
    if (luaToColor4F(L, 5, &color, debugName)) {
        node->drawPoints(points.data(), count, size, color);
    }
    return 0;
}
