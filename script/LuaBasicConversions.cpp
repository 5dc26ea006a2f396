#include "script/LuaBasicConversions.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

// Truncation toward zero with range checks: what does not fit gives the
// lowest value of the width (the processor's "indefinite integer"), never
// an out-of-range cast.
int32_t truncateToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

int64_t truncateToInt64(double value) {
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

// Reads a number-like argument, or reports it; false leaves *value alone.
bool readNumber(lua_State* L, int lo, double* value, const char* funcName) {
    // lua_tonumber gives 0 for whatever is no number, so any other reading
    // is of a value tolua_isnumber accepts: only a 0 needs the check.
    const lua_Number number = lua_tonumber(L, lo);
    if (number != 0) {
        *value = number;
        return true;
    }
    tolua_Error err;
    if (!tolua_isnumber(L, lo, 0, &err)) {
        logConversionError(L, "#ferror:", &err, funcName);
        return false;
    }
    *value = lua_tonumber(L, lo);
    return true;
}

// The common frame of the numeric readers: `convert` maps the number.
template <class Out, class Convert>
bool readConverted(lua_State* L, int lo, Out* outValue, const char* funcName, Convert convert) {
    double number = 0;
    if (!L || !outValue || !readNumber(L, lo, &number, funcName)) {
        return false;
    }
    *outValue = convert(number);
    return true;
}

}  // namespace

namespace {

// A string, a number or nil: its bytes and their count (null for nil), or
// false after the logged report.
bool readStringBytes(lua_State* L, int lo, const char* funcName, const char** bytes, size_t* length) {
    tolua_Error err;
    if (!tolua_isstring(L, lo, 0, &err)) {
        logConversionError(L, "#ferror:", &err, funcName);
        return false;
    }
    *bytes = lua_tolstring(L, lo, length);
    return true;
}

}  // namespace

bool luaToStdString(lua_State* L, int lo, std::string* outValue, const char* funcName) {
    const char* text = nullptr;
    size_t length = 0;
    if (!L || !outValue || !readStringBytes(L, lo, funcName, &text, &length)) {
        return false;
    }
    outValue->assign(text ? text : "");
    return true;
}

bool luaToData(lua_State* L, int lo, Data* outValue, const char* funcName) {
    const char* bytes = nullptr;
    size_t length = 0;
    if (!L || !outValue || !readStringBytes(L, lo, funcName, &bytes, &length)) {
        return false;
    }
    outValue->clear();
    if (bytes && length > 0) {
        outValue->copy(reinterpret_cast<const unsigned char*>(bytes), static_cast<ssize_t>(length));
    }
    return true;
}


bool luaToNumber(lua_State* L, int lo, double* outValue, const char* funcName) {
    return readConverted(L, lo, outValue, funcName, [](double v) { return v; });
}

bool luaToInt32(lua_State* L, int lo, int32_t* outValue, const char* funcName) {
    return readConverted(L, lo, outValue, funcName, truncateToInt32);
}

bool luaToLong(lua_State* L, int lo, int32_t* outValue, const char* funcName) {
    return luaToInt32(L, lo, outValue, funcName);
}

bool luaToSsize(lua_State* L, int lo, int32_t* outValue, const char* funcName) {
    return luaToLong(L, lo, outValue, "");
}

bool luaToLongLong(lua_State* L, int lo, int64_t* outValue, const char* funcName) {
    return readConverted(L, lo, outValue, funcName, truncateToInt64);
}

bool luaToUint32(lua_State* L, int lo, uint32_t* outValue, const char* funcName) {
    return readConverted(L, lo, outValue, funcName,
                         [](double v) { return static_cast<uint32_t>(truncateToInt64(v)); });
}

bool luaToULong(lua_State* L, int lo, uint32_t* outValue, const char* funcName) {
    return luaToUint32(L, lo, outValue, funcName);
}

bool luaToUshort(lua_State* L, int lo, uint16_t* outValue, const char* funcName) {
    return readConverted(L, lo, outValue, funcName,
                         [](double v) { return static_cast<uint16_t>(truncateToInt32(v)); });
}

bool luaToUint16(lua_State* L, int lo, uint16_t* outValue, const char* funcName) {
    return readConverted(L, lo, outValue, funcName,
                         [](double v) { return static_cast<uint16_t>(static_cast<uint8_t>(truncateToInt32(v))); });
}

bool luaToBool(lua_State* L, int lo, bool* outValue, const char* funcName) {
    if (!L || !outValue) {
        return false;
    }
    tolua_Error err;
    if (!tolua_isboolean(L, lo, 0, &err)) {
        logConversionError(L, "#ferror:", &err, funcName);
        return false;
    }
    *outValue = lua_toboolean(L, lo) != 0;
    return true;
}

bool isUsertypeOrNil(lua_State* L, int lo, const char* type, int def) {
    if (def && lua_gettop(L) < std::abs(lo)) {
        return true;
    }
    if (lua_isnil(L, lo)) {
        return true;
    }
    tolua_Error err;
    return type && isUsertypeRemembered(L, luaAbsoluteIndex(L, lo), type, def, &err) != 0;
}

void logConversionError(lua_State* L, const char* msg, tolua_Error* err, const char* funcName) {
    if (!L || !err || !msg || msg[0] != '#' || msg[1] != 'f') {
        return;
    }
    // tolua++ pushes the name and it stays: a report grows the stack by one.
    const char* actual = tolua_typename(L, luaAbsoluteIndex(L, err->index));
    log("%s\n     %s argument #%d is '%s'; '%s' expected.\n", msg + 2, funcName ? funcName : "", err->index,
        actual ? actual : "", err->type ? err->type : "");
}

}  // namespace duroz2d
