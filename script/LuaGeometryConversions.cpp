#include "script/LuaGeometryConversions.h"

#include <memory>

#include "script/LuaBasicConversions.h"
#include "script/LuaTableFields.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

// How a field's number is stored: floats rounded, colour channels as the
// low byte of the 32-bit truncation, GL enums as unsigned 32-bit.
float fieldNumber(lua_State* L, int lo, const char* key, float absent) {
    return numberField(L, lo, key, absent, luaToNearestFloat);
}

GLubyte fieldNumber(lua_State* L, int lo, const char* key, GLubyte absent) {
    return static_cast<GLubyte>(numberField<uint16_t>(L, lo, key, absent, luaToUint16));
}

GLenum fieldNumber(lua_State* L, int lo, const char* key, GLenum absent) {
    return numberField(L, lo, key, absent, luaToUint32);
}

template <class T>
struct Field {
    const char* key;
    T* target;
    T absent;
};

// The keyed reader: every field is read, a missing one takes its default.
template <class T>
bool readFields(lua_State* L, int lo, const char* funcName, std::initializer_list<Field<T>> fields) {
    if (!L || !checkTableArgument(L, lo, funcName)) {
        return false;
    }
    lo = luaAbsoluteIndex(L, lo);
    for (const Field<T>& field : fields) {
        *field.target = fieldNumber(L, lo, field.key, field.absent);
    }
    return true;
}

// Vec4 and Quaternion travel alike.
template <class T>
bool readXyzw(lua_State* L, int lo, T* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName,
                                         {{"x", &outValue->x, 0},
                                          {"y", &outValue->y, 0},
                                          {"z", &outValue->z, 0},
                                          {"w", &outValue->w, 0}});
}

template <class T>
void pushXyzw(lua_State* L, const T& value) {
    pushNumberTable(L, {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}});
}

}  // namespace

bool luaToVec2(lua_State* L, int lo, Vec2* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName, {{"x", &outValue->x, 0}, {"y", &outValue->y, 0}});
}

bool luaToVec3(lua_State* L, int lo, Vec3* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName,
                                         {{"x", &outValue->x, 0}, {"y", &outValue->y, 0}, {"z", &outValue->z, 0}});
}

bool luaToVec4(lua_State* L, int lo, Vec4* outValue, const char* funcName) {
    return readXyzw(L, lo, outValue, funcName);
}

bool luaToQuaternion(lua_State* L, int lo, Quaternion* outValue, const char* funcName) {
    return readXyzw(L, lo, outValue, funcName);
}

bool luaToSize(lua_State* L, int lo, Size* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName,
                                         {{"width", &outValue->width, 0}, {"height", &outValue->height, 0}});
}

bool luaToRect(lua_State* L, int lo, Rect* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName,
                                         {{"x", &outValue->origin.x, 0},
                                          {"y", &outValue->origin.y, 0},
                                          {"width", &outValue->size.width, 0},
                                          {"height", &outValue->size.height, 0}});
}

bool luaToColor3B(lua_State* L, int lo, Color3B* outValue, const char* funcName) {
    return outValue && readFields<GLubyte>(L, lo, funcName,
                                           {{"r", &outValue->r, 0}, {"g", &outValue->g, 0}, {"b", &outValue->b, 0}});
}

bool luaToColor4B(lua_State* L, int lo, Color4B* outValue, const char* funcName) {
    return outValue && readFields<GLubyte>(L, lo, funcName,
                                           {{"r", &outValue->r, 0},
                                            {"g", &outValue->g, 0},
                                            {"b", &outValue->b, 0},
                                            {"a", &outValue->a, 255}});
}

bool luaToColor4F(lua_State* L, int lo, Color4F* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName,
                                         {{"r", &outValue->r, 0},
                                          {"g", &outValue->g, 0},
                                          {"b", &outValue->b, 0},
                                          {"a", &outValue->a, 0}});
}

bool luaToTex2F(lua_State* L, int lo, Tex2F* outValue, const char* funcName) {
    return outValue && readFields<float>(L, lo, funcName, {{"u", &outValue->u, 0}, {"v", &outValue->v, 0}});
}

bool luaToBlendFunc(lua_State* L, int lo, BlendFunc* outValue, const char* funcName) {
    return outValue && readFields<GLenum>(L, lo, funcName, {{"src", &outValue->src, 0}, {"dst", &outValue->dst, 0}});
}

bool luaToAffineTransform(lua_State* L, int lo, AffineTransform* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    const std::pair<const char*, float*> fields[] = {
        {"a", &outValue->a}, {"b", &outValue->b},   {"c", &outValue->c},
        {"d", &outValue->d}, {"tx", &outValue->tx}, {"ty", &outValue->ty},
    };
    for (const auto& field : fields) {
        pushField(L, lo, field.first);
        const bool missing = lua_isnil(L, -1);
        if (!missing) {
            *field.second = numberOnTop<float>(L, luaToNearestFloat);
        }
        lua_pop(L, 1);
        if (missing) {
            return false;
        }
    }
    return true;
}

bool luaToMat4(lua_State* L, int lo, Mat4* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    if (lua_objlen(L, lo) != 16) {
        return false;
    }
    float* element = outValue->m;
    forEachElement(L, lo, [&] {
        *element++ = numberOnTop<float>(L, luaToNearestFloat);
        return true;
    });
    return true;
}

bool luaToVec2Array(lua_State* L, int lo, Vec2** points, int* numPoints, const char* funcName) {
    if (!numPoints || !openTableArgument(L, lo, points, funcName)) {
        return false;
    }
    const size_t length = lua_objlen(L, lo);
    if (length == 0) {
        return true;
    }
    // A count must fit the int the caller is handed.
    if (length > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    std::unique_ptr<Vec2[]> array(new Vec2[length]);
    size_t filled = 0;
    forEachElement(L, lo, [&] {
        if (!checkTableArgument(L, -1, funcName) || !luaToVec2(L, lua_gettop(L), &array[filled], "")) {
            return false;
        }
        ++filled;
        return true;
    });
    if (filled != length) {
        return false;
    }
    *numPoints = static_cast<int>(length);
    *points = array.release();
    return true;
}

bool luaToVec2Vector(lua_State* L, int lo, std::vector<Vec2>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, isTable, luaToVec2, "vec2 type is needed");
}

bool luaToVec3Vector(lua_State* L, int lo, std::vector<Vec3>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, isTable, luaToVec3, "vec3 type is needed");
}

bool luaToPoint(lua_State* L, int lo, Vec2* outValue) { return luaToVec2(L, lo, outValue, ""); }

void vec2ToLua(lua_State* L, const Vec2& vec2) {
    pushNumberTable(L, {{"x", vec2.x}, {"y", vec2.y}});
}

void vec3ToLua(lua_State* L, const Vec3& vec3) {
    pushNumberTable(L, {{"x", vec3.x}, {"y", vec3.y}, {"z", vec3.z}});
}

void vec4ToLua(lua_State* L, const Vec4& vec4) { pushXyzw(L, vec4); }

void quaternionToLua(lua_State* L, const Quaternion& quaternion) { pushXyzw(L, quaternion); }

void sizeToLua(lua_State* L, const Size& size) {
    pushNumberTable(L, {{"width", size.width}, {"height", size.height}});
}

void rectToLua(lua_State* L, const Rect& rect) {
    pushNumberTable(L, {{"x", rect.origin.x},
                        {"y", rect.origin.y},
                        {"width", rect.size.width},
                        {"height", rect.size.height}});
}

void color3BToLua(lua_State* L, const Color3B& color) {
    pushNumberTable(L, {{"r", color.r}, {"g", color.g}, {"b", color.b}});
}

void color4BToLua(lua_State* L, const Color4B& color) {
    pushNumberTable(L, {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}});
}

void color4FToLua(lua_State* L, const Color4F& color) {
    pushNumberTable(L, {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}});
}

void affineTransformToLua(lua_State* L, const AffineTransform& transform) {
    pushNumberTable(L, {{"a", transform.a},
                        {"b", transform.b},
                        {"c", transform.c},
                        {"d", transform.d},
                        {"tx", transform.tx},
                        {"ty", transform.ty}});
}

void blendFuncToLua(lua_State* L, const BlendFunc& func) {
    pushNumberTable(L, {{"src", func.src}, {"dst", func.dst}});
}

void mat4ToLua(lua_State* L, const Mat4& mat) {
    if (L) {
        pushArray(L, mat.m, [&](float element) { lua_pushnumber(L, element); });
    }
}

void vec2ArrayToLua(lua_State* L, const Vec2* points, int count) {
    if (!L) {
        return;
    }
    lua_createtable(L, 0, 0);
    for (int i = 0; points && i < count; ++i) {
        setPushedElement(L, i + 1, [&] { vec2ToLua(L, points[i]); });
    }
}

void vec3VectorToLua(lua_State* L, const std::vector<Vec3>& points) {
    if (L) {
        pushArray(L, points, [&](const Vec3& point) { vec3ToLua(L, point); });
    }
}

void pointToLua(lua_State* L, const Vec2& point) { vec2ToLua(L, point); }

}  // namespace duroz2d
