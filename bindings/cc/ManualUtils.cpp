// The "utils" table of module "cc" (screenshots, children by name) and the
// global matrix functions. Matrices, vectors and quaternions travel as plain
// tables, so every call makes new ones; a count a function does not take,
// or a value that does not read, gives no value and no message.
#include <memory>
#include <string>
#include <vector>

#include "bindings/ModuleRegistrars.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/Node.h"
#include "engine/2d/Utils.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "script/LuaFunctionGuard.h"
#include "script/LuaGeometryConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

void requireTable(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_istable(L, index, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
}

void requireNumber(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isnumber(L, index, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
}

int pushMat4(lua_State* L, const Mat4& matrix) {
    mat4ToLua(L, matrix);
    return 1;
}

int tolua_duroz2d_utils_captureScreen(lua_State* L) {
    const char* wrapper = __func__;
    tolua_Error err;
    if (!tolua_istable(L, 1, 0, &err) || !checkFunctionArg(L, 2, "LUA_FUNCTION", 0, &err) ||
        !tolua_isstring(L, 3, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    auto handler = std::make_shared<OneShotHandler>(L, refLuaFunction(L, 2));
    const std::string file = toStringOrEmpty(L, 3, nullptr);
    utils::captureScreen(
        [handler](bool written, const std::string& path) {
            handler->call([written, &path](lua_State* S) {
                tolua_pushboolean(S, written);
                tolua_pushstring(S, path.c_str());
                return 2;
            });
        },
        file);
    return 0;
}

// A nil node, or one already gone, has no children: {}.
int tolua_duroz2d_utils_findChildren(lua_State* L) {
    const char* wrapper = __func__;
    tolua_Error err;
    if (!tolua_istable(L, 1, 0, &err) || !tolua_isusertype(L, 2, "cc.Node", 0, &err) ||
        !tolua_isstring(L, 3, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    auto* node = static_cast<Node*>(tolua_tousertype(L, 2, nullptr));
    const std::string name = toStringOrEmpty(L, 3, nullptr);
    if (!node) {
        lua_newtable(L);
        return 1;
    }
    pushObjectArray(L, utils::findChildren(*node, name), "cc.Node");
    return 1;
}

int mat4_getInversed(lua_State* L) {
    requireTable(L, 1, __func__);
    Mat4 matrix;
    if (!luaToMat4(L, 1, &matrix, "")) {
        return 0;
    }
    return pushMat4(L, matrix.getInversed());
}

int mat4_transformVector(lua_State* L) {
    const char* wrapper = __func__;
    const int n = lua_gettop(L);
    if (n == 2 || n == 3) {
        requireTable(L, 1, wrapper);
        requireTable(L, 2, wrapper);
        Mat4 matrix;
        Vec4 vector;
        if (!luaToMat4(L, 1, &matrix, "") || !luaToVec4(L, 2, &vector, "")) {
            return 0;
        }
        Vec4 result;
        matrix.transformVector(vector, &result);
        vec4ToLua(L, result);
        return 1;
    }
    if (n == 5 || n == 6) {
        requireTable(L, 1, wrapper);
        for (int i = 2; i <= 5; ++i) {
            requireNumber(L, i, wrapper);
        }
        Mat4 matrix;
        if (!luaToMat4(L, 1, &matrix, "")) {
            return 0;
        }
        Vec3 result;
        matrix.transformVector(static_cast<float>(tolua_tonumber(L, 2, 0)), static_cast<float>(tolua_tonumber(L, 3, 0)),
                               static_cast<float>(tolua_tonumber(L, 4, 0)), static_cast<float>(tolua_tonumber(L, 5, 0)),
                               &result);
        vec3ToLua(L, result);
        return 1;
    }
    return 0;
}

int mat4_decompose(lua_State* L) {
    const char* wrapper = __func__;
    requireTable(L, 1, wrapper);
    // An absent argument is no nil: all four must be passed.
    for (int i = 2; i <= 4; ++i) {
        if (lua_type(L, i) != LUA_TNIL) {
            requireTable(L, i, wrapper);
        }
    }
    Mat4 matrix;
    if (!luaToMat4(L, 1, &matrix, "")) {
        return 0;
    }
    const bool wantScale = !lua_isnil(L, 2);
    const bool wantRotation = !lua_isnil(L, 3);
    const bool wantTranslation = !lua_isnil(L, 4);
    if (!wantScale && !wantRotation && !wantTranslation) {
        return 0;
    }
    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    if ((wantScale && !luaToVec3(L, 2, &scale, "")) || (wantRotation && !luaToQuaternion(L, 3, &rotation, "")) ||
        (wantTranslation && !luaToVec3(L, 4, &translation, ""))) {
        return 0;
    }
    matrix.decompose(wantScale ? &scale : nullptr, wantRotation ? &rotation : nullptr,
                     wantTranslation ? &translation : nullptr);
    lua_newtable(L);
    if (wantScale) {
        lua_pushstring(L, "scale");
        vec3ToLua(L, scale);
        lua_rawset(L, -3);
    }
    if (wantRotation) {
        lua_pushstring(L, "rotation");
        quaternionToLua(L, rotation);
        lua_rawset(L, -3);
    }
    if (wantTranslation) {
        lua_pushstring(L, "translation");
        vec3ToLua(L, translation);
        lua_rawset(L, -3);
    }
    return 1;
}

int mat4_multiply(lua_State* L) {
    requireTable(L, 1, __func__);
    requireTable(L, 2, __func__);
    Mat4 first;
    Mat4 second;
    if (!luaToMat4(L, 1, &first, "") || !luaToMat4(L, 2, &second, "")) {
        return 0;
    }
    return pushMat4(L, first * second);
}

int tolua_duroz2d_Mat4_translate(lua_State* L) {
    const char* wrapper = __func__;
    requireTable(L, 1, wrapper);
    requireTable(L, 2, wrapper);
    Mat4 matrix;
    Vec3 vector;
    if (lua_gettop(L) != 2 || !luaToMat4(L, 1, &matrix, "") || !luaToVec3(L, 2, &vector, "")) {
        return 0;
    }
    matrix.translate(vector);
    return pushMat4(L, matrix);
}

int tolua_duroz2d_Mat4_createRotationZ(lua_State* L) {
    const char* wrapper = __func__;
    requireTable(L, 1, wrapper);
    requireNumber(L, 2, wrapper);
    Mat4 matrix;
    if (lua_gettop(L) != 2 || !luaToMat4(L, 1, &matrix, "")) {
        return 0;
    }
    Mat4::createRotationZ(static_cast<float>(lua_tonumber(L, 2)), &matrix);
    return pushMat4(L, matrix);
}

int tolua_duroz2d_Mat4_setIdentity(lua_State* L) {
    requireTable(L, 1, __func__);
    Mat4 matrix;
    if (lua_gettop(L) != 1 || !luaToMat4(L, 1, &matrix, "")) {
        return 0;
    }
    matrix.setIdentity();
    return pushMat4(L, matrix);
}

int tolua_duroz2d_Mat4_createTranslation(lua_State* L) {
    const char* wrapper = __func__;
    const int n = lua_gettop(L);
    Mat4 result;
    if (n == 1) {
        requireTable(L, 1, wrapper);
        Vec3 vector;
        if (!luaToVec3(L, 1, &vector, "cc.Mat4.createTranslation")) {
            return 0;
        }
        Mat4::createTranslation(vector, &result);
        return pushMat4(L, result);
    }
    if (n == 3) {
        for (int i = 1; i <= 3; ++i) {
            requireNumber(L, i, wrapper);
        }
        Mat4::createTranslation(static_cast<float>(lua_tonumber(L, 1)), static_cast<float>(lua_tonumber(L, 2)),
                                static_cast<float>(lua_tonumber(L, 3)), &result);
        return pushMat4(L, result);
    }
    return 0;
}

int tolua_duroz2d_Mat4_createRotation(lua_State* L) {
    const char* wrapper = __func__;
    const int n = lua_gettop(L);
    Mat4 result;
    if (n == 1) {
        requireTable(L, 1, wrapper);
        Quaternion quat;
        if (!luaToQuaternion(L, 1, &quat, "cc.Mat4.createRotation")) {
            return 0;
        }
        Mat4::createRotation(quat, &result);
        return pushMat4(L, result);
    }
    if (n == 2) {
        requireTable(L, 1, wrapper);
        requireNumber(L, 2, wrapper);
        Vec3 axis;
        if (!luaToVec3(L, 1, &axis, "cc.Mat4.createRotation")) {
            return 0;
        }
        Mat4::createRotation(axis, static_cast<float>(tolua_tonumber(L, 2, 0)), &result);
        return pushMat4(L, result);
    }
    return 0;
}

int MathUtil_gcrossVec3(lua_State* L) {
    const char* wrapper = __func__;
    const int n = lua_gettop(L);
    if (n != 2 && n != 3) {
        return 0;
    }
    for (int i = 1; i <= n; ++i) {
        requireTable(L, i, wrapper);
    }
    Vec3 first;
    Vec3 second;
    if (!luaToVec3(L, 1, &first, "") || !luaToVec3(L, 2, &second, "")) {
        return 0;
    }
    if (n == 2) {
        first.cross(second);
        vec3ToLua(L, first);
        return 1;
    }
    Vec3 destination;
    if (!luaToVec3(L, 3, &destination, "")) {
        return 0;
    }
    Vec3::cross(first, second, &destination);
    vec3ToLua(L, destination);
    return 1;
}

}  // namespace

int registerUtilsModule(lua_State* L) {
    if (!L) {
        return 0;
    }
    tolua_open(L);
    // Module "cc" of the globals is entered, not replaced.
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_module(L, "utils", 0);
    tolua_beginmodule(L, "utils");
    tolua_function(L, "captureScreen", duroz2d::guardedFunction<tolua_duroz2d_utils_captureScreen>);
    tolua_function(L, "findChildren", duroz2d::guardedFunction<tolua_duroz2d_utils_findChildren>);
    tolua_endmodule(L);
    tolua_endmodule(L);
    tolua_endmodule(L);
    return 0;
}

int registerMathFunctions(lua_State* L) {
    if (!L) {
        return 0;
    }
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_function(L, "mat4_getInversed", duroz2d::guardedFunction<mat4_getInversed>);
    tolua_function(L, "mat4_transformVector", duroz2d::guardedFunction<mat4_transformVector>);
    tolua_function(L, "mat4_decompose", duroz2d::guardedFunction<mat4_decompose>);
    tolua_function(L, "mat4_multiply", duroz2d::guardedFunction<mat4_multiply>);
    tolua_function(L, "mat4_translate", duroz2d::guardedFunction<tolua_duroz2d_Mat4_translate>);
    tolua_function(L, "mat4_createRotationZ", duroz2d::guardedFunction<tolua_duroz2d_Mat4_createRotationZ>);
    tolua_function(L, "mat4_setIdentity", duroz2d::guardedFunction<tolua_duroz2d_Mat4_setIdentity>);
    tolua_function(L, "mat4_createTranslation", duroz2d::guardedFunction<tolua_duroz2d_Mat4_createTranslation>);
    tolua_function(L, "mat4_createRotation", duroz2d::guardedFunction<tolua_duroz2d_Mat4_createRotation>);
    tolua_function(L, "vec3_cross", duroz2d::guardedFunction<MathUtil_gcrossVec3>);
    tolua_endmodule(L);
    return 0;
}
