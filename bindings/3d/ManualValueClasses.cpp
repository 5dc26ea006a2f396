// The 3D value classes: plain records with Vec3 fields as Lua variables,
// owned by the Lua objects that "new" makes.
#include "bindings/3d/ManualValueClasses.h"

#include <memory>
#include <new>
#include <vector>

#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "engine/math/AABB.h"
#include "engine/math/OBB.h"
#include "engine/math/Ray.h"
#include "engine/3d/Sprite3D.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaFunctionGuard.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

const char* const kAABB = "cc.AABB";
const char* const kOBB = "cc.OBB";
const char* const kRay = "cc.Ray";

template <class T>
int pushOwned(lua_State* L, T* object, const char* luaType) {
    tolua_pushusertype(L, object, luaType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

template <class T>
int collect(lua_State* L) {
    delete static_cast<T*>(tolua_tousertype(L, 1, nullptr));
    return 0;
}

// A Vec3 field as a Lua variable: the getter pushes a table, the setter
// takes one (anything else raises its "#ferror" text).
template <class T, Vec3 T::*Field>
int getField(lua_State* L, const char* getter) {
    T* object = checkSelf<T>(L, getter, NullObjectText::SelfLf);
    vec3ToLua(L, object->*Field);
    return 1;
}

template <class T, Vec3 T::*Field>
int setField(lua_State* L, const char* setter) {
    T* object = checkSelf<T>(L, setter, NullObjectText::SelfLf);
    if (lua_gettop(L) == 2) {
        tolua_Error err;
        if (!tolua_istable(L, 2, 0, &err)) {
            raiseCheckFailure(L, setter, &err);
        }
        luaToVec3(L, 2, &(object->*Field), "");
    }
    return 0;
}

#define DUROZ_VEC3_VARIABLE(Class, field)                                                      \
    int lua_duroz2dx_3d_get_##Class##_##field(lua_State* L) {                                  \
        return getField<Class, &Class::_##field>(L, __func__);                                 \
    }                                                                                          \
    int lua_duroz2dx_3d_set_##Class##_##field(lua_State* L) {                                  \
        return setField<Class, &Class::_##field>(L, __func__);                                 \
    }

DUROZ_VEC3_VARIABLE(OBB, center)
DUROZ_VEC3_VARIABLE(OBB, xAxis)
DUROZ_VEC3_VARIABLE(OBB, yAxis)
DUROZ_VEC3_VARIABLE(OBB, zAxis)
DUROZ_VEC3_VARIABLE(OBB, extents)
DUROZ_VEC3_VARIABLE(Ray, origin)
DUROZ_VEC3_VARIABLE(Ray, direction)

// ---- cc.AABB ----

DUROZ_VEC3_VARIABLE(AABB, min)
DUROZ_VEC3_VARIABLE(AABB, max)

int lua_duroz2dx_3d_AABB_collect(lua_State* L) { return collect<AABB>(L); }

int lua_duroz2dx_3d_AABB_constructor(lua_State* L) {
    const int argc = lua_gettop(L) - 1;
    if (argc == 2) {
        Vec3 min;
        Vec3 max;
        if (luaToVec3(L, 2, &min, "cc.AABB:AABB") && luaToVec3(L, 3, &max, "cc.AABB:AABB")) {
            return pushOwned(L, new AABB(min, max), kAABB);
        }
    }
    if (argc == 0) {
        return pushOwned(L, new AABB(), kAABB);
    }
    return raiseWrongCount(L, WrongCount::Method, "cc.AABB:AABB", argc, 0);
}

int lua_duroz2dx_3d_AABB_reset(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:reset", argc, 0);
    }
    self->reset();
    lua_settop(L, 1);
    return 1;
}

int lua_duroz2dx_3d_AABB_set(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:set", argc, 2);
    }
    Vec3 min;
    Vec3 max;
    const bool minRead = luaToVec3(L, 2, &min, "cc.AABB:set");
    const bool maxRead = luaToVec3(L, 3, &max, "cc.AABB:set");
    if (minRead && maxRead) {
        self->set(min, max);
    }
    return 0;
}

int lua_duroz2dx_3d_AABB_transform(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:transform", argc, 1);
    }
    Mat4 matrix;
    if (luaToMat4(L, 2, &matrix, "cc.AABB:transform")) {
        self->transform(matrix);
    }
    return 0;
}

int lua_duroz2dx_3d_AABB_getCenter(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:getCenter", argc, 0);
    }
    vec3ToLua(L, self->getCenter());
    return 1;
}

int lua_duroz2dx_3d_AABB_isEmpty(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:isEmpty", argc, 0);
    }
    tolua_pushboolean(L, self->isEmpty());
    return 1;
}

// No Lua class is a Vec3 object: only nil reaches the storage arguments,
// and with no storage to write or read the call is a failed conversion.
int lua_duroz2dx_3d_AABB_getCorners(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:getCorners", argc, 1);
    }
    Vec3* corners = nullptr;
    if (luaToNativeObject(L, 2, "cc.Vec3", &corners, "cc.AABB:getCorners") && corners) {
        self->getCorners(corners);
    }
    return 0;
}

int lua_duroz2dx_3d_AABB_updateMinMax(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:updateMinMax", argc, 2);
    }
    Vec3* points = nullptr;
    int32_t count = 0;
    const bool pointsRead = luaToNativeObject(L, 2, "cc.Vec3", &points, "cc.AABB:updateMinMax");
    const bool countRead = luaToSsize(L, 3, &count, "cc.AABB:updateMinMax");
    if (pointsRead && countRead && points) {
        self->updateMinMax(points, count);
    }
    return 0;
}

int lua_duroz2dx_3d_AABB_containPoint(lua_State* L) {
    AABB* self = checkSelf<AABB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.AABB:containPoint", argc, 1);
    }
    Vec3 point;
    if (!luaToVec3(L, 2, &point, "cc.AABB:containPoint")) {
        return 0;
    }
    tolua_pushboolean(L, self->containPoint(point));
    return 1;
}

// The OBB around the box at `index`; null when it is no box (nil included).
OBB* obbAroundBox(lua_State* L, int index, const char* debugName) {
    AABB* box = nullptr;
    if (!luaToNativeObject(L, index, kAABB, &box, debugName) || !box) {
        return nullptr;
    }
    return new OBB(*box);
}

void registerAABB(lua_State* L) {
    tolua_usertype(L, kAABB);
    tolua_cclass(L, "AABB", kAABB, "", lua_duroz2dx_3d_AABB_collect);
    tolua_beginmodule(L, "AABB");
    tolua_variable(L, "_min", duroz2d::guardedFunction<lua_duroz2dx_3d_get_AABB_min>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_AABB_min>);
    tolua_variable(L, "_max", duroz2d::guardedFunction<lua_duroz2dx_3d_get_AABB_max>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_AABB_max>);
    tolua_function(L, "new", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_constructor>);
    tolua_function(L, "reset", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_reset>);
    tolua_function(L, "set", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_set>);
    tolua_function(L, "transform", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_transform>);
    tolua_function(L, "getCenter", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_getCenter>);
    tolua_function(L, "isEmpty", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_isEmpty>);
    tolua_function(L, "getCorners", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_getCorners>);
    tolua_function(L, "updateMinMax", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_updateMinMax>);
    tolua_function(L, "containPoint", duroz2d::guardedFunction<lua_duroz2dx_3d_AABB_containPoint>);
    tolua_endmodule(L);
    finishClassRegistration<AABB>(L, "AABB", kAABB);
}

// ---- cc.OBB ----

int lua_duroz2dx_3d_OBB_collect(lua_State* L) { return collect<OBB>(L); }

int lua_duroz2dx_3d_OBB_constructor(lua_State* L) {
    const int argc = lua_gettop(L) - 1;
    const char* debugName = "cc.OBB:OBB";
    if (argc == 1) {
        OBB* made = obbAroundBox(L, 2, debugName);
        if (made) {
            return pushOwned(L, made, kOBB);
        }
    }
    if (argc == 0) {
        return pushOwned(L, new OBB(), kOBB);
    }
    if (argc == 2) {
        Vec3* points = nullptr;
        int32_t count = 0;
        // No Lua class is a Vec3 object: only nil reaches here, a failed
        // form (the engine would read the points).
        if (luaToNativeObject(L, 2, "cc.Vec3", &points, debugName) && luaToInt32(L, 3, &count, debugName) && points) {
            return pushOwned(L, new OBB(points, count), kOBB);
        }
    }
    return raiseWrongCount(L, WrongCount::Method, debugName, argc, 2);
}

int lua_duroz2dx_3d_OBB_reset(lua_State* L) {
    OBB* self = checkSelf<OBB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        return raiseWrongCount(L, WrongCount::Method, "cc.OBB:reset", argc, 0);
    }
    self->reset();
    lua_settop(L, 1);
    return 1;
}

int lua_duroz2dx_3d_OBB_set(lua_State* L) {
    OBB* self = checkSelf<OBB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 5) {
        return raiseWrongCount(L, WrongCount::Method, "cc.OBB:set", argc, 5);
    }
    Vec3 values[5];
    bool ok = true;
    for (int i = 0; i < 5; ++i) {
        ok = luaToVec3(L, i + 2, &values[i], "cc.OBB:set") && ok;
    }
    if (ok) {
        self->set(values[0], values[1], values[2], values[3], values[4]);
    }
    return 0;
}

int lua_duroz2dx_3d_OBB_transform(lua_State* L) {
    OBB* self = checkSelf<OBB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.OBB:transform", argc, 1);
    }
    Mat4 matrix;
    if (luaToMat4(L, 2, &matrix, "cc.OBB:transform")) {
        self->transform(matrix);
    }
    return 0;
}

int lua_duroz2dx_3d_OBB_containPoint(lua_State* L) {
    OBB* self = checkSelf<OBB>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.OBB:containPoint", argc, 1);
    }
    Vec3 point;
    if (!luaToVec3(L, 2, &point, "cc.OBB:containPoint")) {
        return 0;
    }
    tolua_pushboolean(L, self->containPoint(point));
    return 1;
}

int lua_duroz2dx_3d_OBB_intersects(lua_State* L) {
    OBB* self = checkSelf<OBB>(L, __func__, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.OBB:intersects", argc, 1);
    }
    OBB* other = nullptr;
    // nil reads as no box: a failed conversion, as the engine needs one.
    if (!luaToNativeObject(L, 2, kOBB, &other, "cc.OBB:intersects") || !other) {
        return 0;
    }
    tolua_pushboolean(L, self->intersects(*other));
    return 1;
}

int lua_duroz2dx_3d_OBB_getCorners(lua_State* L) {
    const char* wrapper = __func__;
    OBB* self = checkSelf<OBB>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.OBB:getCorners", argc, 1);
    }
    tolua_Error err;
    if (!tolua_istable(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    const size_t count = lua_objlen(L, 2);
    if (count == 0) {
        return luaL_error(L, "Table's len equal 0");
    }
    // The engine writes all eight corners whatever the table's length.
    std::unique_ptr<Vec3[]> corners(new (std::nothrow) Vec3[std::max<size_t>(count, 8)]);
    if (!corners) {
        return luaL_error(L, "Allocate duroz2d::Vec3 array in the lua_duroz2dx_3d_OBB_getCorners failed!");
    }
    for (size_t i = 0; i < count; ++i) {
        lua_rawgeti(L, 2, static_cast<int>(i + 1));
        if (!lua_isnil(L, -1)) {
            luaToVec3(L, lua_gettop(L), &corners[i], "cc.OBB:getCorners");
        }
        lua_pop(L, 1);
    }
    self->getCorners(corners.get());
    lua_newtable(L);
    for (size_t i = 0; i < count; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(i + 1));
        vec3ToLua(L, corners[i]);
        lua_rawset(L, -3);
    }
    return 1;
}

// ---- cc.Ray ----

int lua_duroz2dx_3d_Ray_collect(lua_State* L) { return collect<Ray>(L); }

int lua_duroz2dx_3d_Ray_constructor(lua_State* L) {
    const int argc = lua_gettop(L) - 1;
    if (argc == 2) {
        Vec3 origin;
        Vec3 direction;
        if (luaToVec3(L, 2, &origin, "cc.Ray:Ray") && luaToVec3(L, 3, &direction, "cc.Ray:Ray")) {
            return pushOwned(L, new Ray(origin, direction), kRay);
        }
    }
    if (argc == 0) {
        return pushOwned(L, new Ray(), kRay);
    }
    return raiseWrongCount(L, WrongCount::Method, "cc.Ray:Ray", argc, 0);
}

int lua_duroz2dx_3d_Ray_set(lua_State* L) {
    Ray* self = checkSelf<Ray>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        return raiseWrongCount(L, WrongCount::Method, "cc.Ray:set", argc, 2);
    }
    Vec3 origin;
    Vec3 direction;
    const bool originRead = luaToVec3(L, 2, &origin, "cc.Ray:set");
    const bool directionRead = luaToVec3(L, 3, &direction, "cc.Ray:set");
    if (originRead && directionRead) {
        self->set(origin, direction);
    }
    return 0;
}

int lua_duroz2dx_3d_Ray_transform(lua_State* L) {
    Ray* self = checkSelf<Ray>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.Ray:transform", argc, 1);
    }
    Mat4 matrix;
    if (luaToMat4(L, 2, &matrix, "cc.Ray:transform")) {
        self->transform(matrix);
    }
    return 0;
}

int lua_duroz2dx_3d_Ray_intersects(lua_State* L) {
    Ray* self = checkSelf<Ray>(L, __func__, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Method, "cc.Ray:intersects", argc, 1);
    }
    OBB* box = nullptr;
    if (!luaToNativeObject(L, 2, kOBB, &box, "cc.Ray:intersects") || !box) {
        return 0;
    }
    float distance = 0.0f;
    tolua_pushboolean(L, self->intersects(*box, &distance));
    tolua_pushnumber(L, distance);
    return 2;
}

void registerOBB(lua_State* L) {
    tolua_usertype(L, kOBB);
    tolua_cclass(L, "OBB", kOBB, "", lua_duroz2dx_3d_OBB_collect);
    tolua_beginmodule(L, "OBB");
    tolua_variable(L, "_center", duroz2d::guardedFunction<lua_duroz2dx_3d_get_OBB_center>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_OBB_center>);
    tolua_variable(L, "_xAxis", duroz2d::guardedFunction<lua_duroz2dx_3d_get_OBB_xAxis>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_OBB_xAxis>);
    tolua_variable(L, "_yAxis", duroz2d::guardedFunction<lua_duroz2dx_3d_get_OBB_yAxis>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_OBB_yAxis>);
    tolua_variable(L, "_zAxis", duroz2d::guardedFunction<lua_duroz2dx_3d_get_OBB_zAxis>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_OBB_zAxis>);
    tolua_variable(L, "_extents", duroz2d::guardedFunction<lua_duroz2dx_3d_get_OBB_extents>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_OBB_extents>);
    tolua_function(L, "new", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_constructor>);
    tolua_function(L, "reset", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_reset>);
    tolua_function(L, "set", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_set>);
    tolua_function(L, "transform", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_transform>);
    tolua_function(L, "containPoint", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_containPoint>);
    tolua_function(L, "intersects", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_intersects>);
    tolua_function(L, "getCorners", duroz2d::guardedFunction<lua_duroz2dx_3d_OBB_getCorners>);
    tolua_endmodule(L);
    finishClassRegistration<OBB>(L, "OBB", kOBB);
}

void registerRay(lua_State* L) {
    tolua_usertype(L, kRay);
    tolua_cclass(L, "Ray", kRay, "", lua_duroz2dx_3d_Ray_collect);
    tolua_beginmodule(L, "Ray");
    tolua_variable(L, "_origin", duroz2d::guardedFunction<lua_duroz2dx_3d_get_Ray_origin>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_Ray_origin>);
    tolua_variable(L, "_direction", duroz2d::guardedFunction<lua_duroz2dx_3d_get_Ray_direction>,
                   duroz2d::guardedFunction<lua_duroz2dx_3d_set_Ray_direction>);
    tolua_function(L, "new", duroz2d::guardedFunction<lua_duroz2dx_3d_Ray_constructor>);
    tolua_function(L, "set", duroz2d::guardedFunction<lua_duroz2dx_3d_Ray_set>);
    tolua_function(L, "transform", duroz2d::guardedFunction<lua_duroz2dx_3d_Ray_transform>);
    tolua_function(L, "intersects", duroz2d::guardedFunction<lua_duroz2dx_3d_Ray_intersects>);
    tolua_endmodule(L);
    finishClassRegistration<Ray>(L, "Ray", kRay);
}

}  // namespace

void duroz2d::pushSpriteBox(lua_State* L, Sprite3D* sprite) {
    // The sprite's own box: no collector, Lua never deletes it.
    tolua_pushusertype(L, const_cast<AABB*>(&sprite->getAABB()), kAABB);
}

int lua_duroz2dx_3d_AABB_registerClass(lua_State* L) {
    registerAABB(L);
    return 1;
}

int lua_duroz2dx_3d_OBB_registerClass(lua_State* L) {
    registerOBB(L);
    return 1;
}

int lua_duroz2dx_3d_Ray_registerClass(lua_State* L) {
    registerRay(L);
    return 1;
}

int lua_duroz2dx_3d_registerManualClasses(lua_State* L) {
    if (!L) {
        return 0;
    }
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    lua_duroz2dx_3d_AABB_registerClass(L);
    lua_duroz2dx_3d_OBB_registerClass(L);
    lua_duroz2dx_3d_Ray_registerClass(L);
    tolua_endmodule(L);
    return 0;
}
