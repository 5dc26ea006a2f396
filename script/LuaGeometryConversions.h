#pragma once
#include <vector>

#include <tolua++.h>

#include "engine/base/Types.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

// The engine's small value types as Lua tables with named fields
// ({x = 1, y = 2}, {r = 255, g = 0, b = 0}, ...) and matrices as arrays of
// sixteen numbers in storage order.
//
// Readers have the argument-reader shape (LuaBasicConversions.h) and need
// the table's absolute stack index. A missing field takes its default (0,
// the alpha of Color4B 255); a field that is not a number reads as 0;
// nothing is clamped or scaled, colour bytes keep the low 8 bits. Writers
// push exactly one new table; a null state pushes nothing.

namespace duroz2d {

bool luaToVec2(lua_State* L, int lo, Vec2* outValue, const char* funcName = "");
bool luaToVec3(lua_State* L, int lo, Vec3* outValue, const char* funcName = "");
bool luaToVec4(lua_State* L, int lo, Vec4* outValue, const char* funcName = "");
bool luaToQuaternion(lua_State* L, int lo, Quaternion* outValue, const char* funcName = "");
bool luaToSize(lua_State* L, int lo, Size* outValue, const char* funcName = "");
// Keys "x", "y", "width", "height".
bool luaToRect(lua_State* L, int lo, Rect* outValue, const char* funcName = "");
bool luaToColor3B(lua_State* L, int lo, Color3B* outValue, const char* funcName = "");
bool luaToColor4B(lua_State* L, int lo, Color4B* outValue, const char* funcName = "");
// Alpha defaults to 0 like the other channels.
bool luaToColor4F(lua_State* L, int lo, Color4F* outValue, const char* funcName = "");
bool luaToTex2F(lua_State* L, int lo, Tex2F* outValue, const char* funcName = "");
// Keys "src", "dst".
bool luaToBlendFunc(lua_State* L, int lo, BlendFunc* outValue, const char* funcName = "");
// Every one of "a", "b", "c", "d", "tx", "ty" is needed: the first missing
// one ends the read with false and no report, the fields before it stored.
bool luaToAffineTransform(lua_State* L, int lo, AffineTransform* outValue, const char* funcName = "");
// Exactly sixteen elements, else false with no report; an element that is
// not a number gives 0.
bool luaToMat4(lua_State* L, int lo, Mat4* outValue, const char* funcName = "");

// An array of point tables into a new array that the caller frees with
// delete[]; an empty table succeeds and leaves both outputs untouched. An
// element that is not a table fails the whole read.
bool luaToVec2Array(lua_State* L, int lo, Vec2** points, int* numPoints, const char* funcName = "");
// Append to the vector. An element that is not a table is asserted and
// skipped ("vec2 type is needed", "vec3 type is needed").
bool luaToVec2Vector(lua_State* L, int lo, std::vector<Vec2>* outValue, const char* funcName = "");
bool luaToVec3Vector(lua_State* L, int lo, std::vector<Vec3>* outValue, const char* funcName = "");

// luaToVec2 for bindings that name no function.
bool luaToPoint(lua_State* L, int lo, Vec2* outValue);

void vec2ToLua(lua_State* L, const Vec2& vec2);
void vec3ToLua(lua_State* L, const Vec3& vec3);
void vec4ToLua(lua_State* L, const Vec4& vec4);
void quaternionToLua(lua_State* L, const Quaternion& quaternion);
void sizeToLua(lua_State* L, const Size& size);
void rectToLua(lua_State* L, const Rect& rect);
void color3BToLua(lua_State* L, const Color3B& color);
void color4BToLua(lua_State* L, const Color4B& color);
void color4FToLua(lua_State* L, const Color4F& color);
void affineTransformToLua(lua_State* L, const AffineTransform& transform);
void blendFuncToLua(lua_State* L, const BlendFunc& func);
void mat4ToLua(lua_State* L, const Mat4& mat);
// A count of 0 or less pushes an empty array.
void vec2ArrayToLua(lua_State* L, const Vec2* points, int count);
void vec3VectorToLua(lua_State* L, const std::vector<Vec3>& points);

void pointToLua(lua_State* L, const Vec2& point);

}  // namespace duroz2d
