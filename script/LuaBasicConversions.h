#pragma once
#include <cstdint>
#include <string>

#include <tolua++.h>

namespace duroz2d {

class Data;

// Argument readers. Shape: (state, stack index, result, calling function's
// Lua name, used in the report only). They return false, leaving the result
// untouched, for a null state or result, and after one logged report for a
// value of the wrong kind; they never raise a Lua error. These scalar
// readers push nothing before reading, so any valid index works.
//
// Readers of containers handle an element of the wrong kind through the
// engine's script-compatible assertion (assertFailed in engine/base/Log.h)
// with their fixed message ("not supported type", ...) and skip it.

// string, number or nil; the text ends at the first zero byte; nil is "".
bool luaToStdString(lua_State* L, int lo, std::string* outValue, const char* funcName = "");
// The same values as luaToStdString, but the whole string, zero bytes and
// all: for bytes that must not be cut short (a file's contents).
bool luaToData(lua_State* L, int lo, Data* outValue, const char* funcName = "");
// A number, or a string that Lua reads as one.
bool luaToNumber(lua_State* L, int lo, double* outValue, const char* funcName = "");
// Truncated toward zero; NaN and values outside 32 bits give INT32_MIN.
bool luaToInt32(lua_State* L, int lo, int32_t* outValue, const char* funcName = "");
// The engine's "long" parameters: 32-bit, as luaToInt32.
bool luaToLong(lua_State* L, int lo, int32_t* outValue, const char* funcName = "");
// Counts and indices: as luaToLong; reports name no function.
bool luaToSsize(lua_State* L, int lo, int32_t* outValue, const char* funcName = "");
// Truncated toward zero; NaN and values outside 64 bits give INT64_MIN.
bool luaToLongLong(lua_State* L, int lo, int64_t* outValue, const char* funcName = "");
// Low 32 bits of the value truncated to 64 bits; NaN and |v| >= 2^63 give 0.
bool luaToUint32(lua_State* L, int lo, uint32_t* outValue, const char* funcName = "");
bool luaToULong(lua_State* L, int lo, uint32_t* outValue, const char* funcName = "");
// Low 16 bits of the value truncated to 32 bits; NaN and values outside
// 32 bits give 0.
bool luaToUshort(lua_State* L, int lo, uint16_t* outValue, const char* funcName = "");
// For "unsigned char" parameters (opacities): the low 8 bits of the value
// truncated to 32 bits, so 0 to 255; NaN and values outside 32 bits give 0.
bool luaToUint16(lua_State* L, int lo, uint16_t* outValue, const char* funcName = "");
// boolean or nil; nil is false.
bool luaToBool(lua_State* L, int lo, bool* outValue, const char* funcName = "");

// True for nil, for a missing optional argument, and for a proxy of `type`
// or of a type derived from it. Fills no record and reports nothing.
bool isUsertypeOrNil(lua_State* L, int lo, const char* type, int def);

// Logs the report of a refused argument ("#ferror:" is the only message
// in use). Leaves the actual type name on the Lua stack.
void logConversionError(lua_State* L, const char* msg, tolua_Error* err, const char* funcName);

}  // namespace duroz2d
