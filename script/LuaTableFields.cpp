#include "script/LuaTableFields.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "script/LuaBasicConversions.h"
#include "script/ToluaFix.h"

namespace duroz2d {

bool checkTableArgument(lua_State* L, int lo, const char* funcName) {
    tolua_Error err;
    if (!tolua_istable(L, lo, 0, &err)) {
        logConversionError(L, "#ferror:", &err, funcName);
        return false;
    }
    return true;
}

bool openTableArgument(lua_State* L, int& lo, const void* outValue, const char* funcName) {
    if (!L || !outValue || !checkTableArgument(L, lo, funcName)) {
        return false;
    }
    // Keys pushed while reading move the top, so a relative index would
    // drift off the table.
    lo = luaAbsoluteIndex(L, lo);
    return true;
}

float nearestFloat(double value) {
    // Halfway between FLT_MAX and the next power of two: from here on
    // rounding to nearest gives an infinity.
    constexpr double overflow = 340282356779733661637539395458142568448.0;
    if (std::isnan(value)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const double magnitude = std::fabs(value);
    if (magnitude <= FLT_MAX) {
        return static_cast<float>(value);
    }
    const float rounded = magnitude >= overflow ? std::numeric_limits<float>::infinity() : FLT_MAX;
    return value < 0 ? -rounded : rounded;
}

bool luaToNearestFloat(lua_State* L, int lo, float* outValue, const char* funcName) {
    double number = 0;
    if (!outValue || !luaToNumber(L, lo, &number, funcName)) {
        return false;
    }
    *outValue = nearestFloat(number);
    return true;
}

void pushField(lua_State* L, int lo, const char* key) {
    lua_pushstring(L, key);
    lua_gettable(L, lo);
}

std::string pairKeyText(lua_State* L) {
    lua_pushvalue(L, -2);
    std::string text;
    luaToStdString(L, lua_gettop(L), &text, "");
    lua_pop(L, 1);
    return text;
}

void setNumberField(lua_State* L, const char* key, double value) {
    lua_pushstring(L, key);
    lua_pushnumber(L, value);
    lua_rawset(L, -3);
}

void setStringField(lua_State* L, const char* key, const char* value) {
    lua_pushstring(L, key);
    lua_pushstring(L, value ? value : "");
    lua_rawset(L, -3);
}

void setBooleanField(lua_State* L, const char* key, bool value) {
    lua_pushstring(L, key);
    lua_pushboolean(L, value);
    lua_rawset(L, -3);
}

void pushNumberTable(lua_State* L, NumberFields fields) {
    if (!L) {
        return;
    }
    // Sized for its fields at once: no rehash while they go in.
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const auto& field : fields) {
        setNumberField(L, field.first, field.second);
    }
}

}  // namespace duroz2d
