#pragma once
#include <cstddef>
#include <cstdint>

#include <lua.hpp>
#include <tolua++.h>

// The argument kinds of the "gl" module and the shape every one of its
// functions shares: check each argument by its kind, in order, then refuse
// an extra one. A refused argument raises "#ferror in function '<GL entry
// point>'." with tolua++'s record of the failed check, before GL is called.

namespace duroz2d {
namespace gl {

// Raises the module's refusal text for the GL entry point with the record.
[[noreturn]] void raiseArgumentError(lua_State* L, const char* glName, tolua_Error* err);
// The refusals of a number argument and of an argument too many.
[[noreturn]] void refuseNumberAt(lua_State* L, int index, const char* glName);
[[noreturn]] void refuseExtraAt(lua_State* L, int index, const char* glName);

// Numbers outside a kind's range saturate at its ends, NaN reads 0: a cast
// of such a number would be undefined. (Inline: every call reads some.)
// U: truncated toward zero, -2^31 .. 2^32 - 1 as their 32-bit pattern.
inline uint32_t toUnsigned(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 4294967295.0) {
        return 0xffffffffu;
    }
    if (value <= -2147483648.0) {
        return 0x80000000u;
    }
    return value < 0 ? static_cast<uint32_t>(static_cast<int32_t>(value)) : static_cast<uint32_t>(value);
}
// I: truncated toward zero, -2^31 .. 2^31 - 1.
inline int32_t toSigned(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return 2147483647;
    }
    if (value <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int32_t>(value);
}
// F: rounded to single precision; beyond its range the infinity.
inline float toFloat(double value) {
    constexpr double kMax = 3.4028234663852886e38;  // the largest float
    if (value > kMax) {
        return __builtin_inff();
    }
    if (value < -kMax) {
        return -__builtin_inff();
    }
    return static_cast<float>(value);  // NaN stays NaN
}
// B: the low 8 bits of the I reading (1 true; 0 and 256 false).
inline unsigned char toBooleanByte(double value) { return static_cast<unsigned char>(toSigned(value) & 0xff); }

// The number argument at the index, refused as tolua_isnumber refuses it
// (a value that is no number nor a string Lua reads as one). One reading
// serves check and value: lua_tonumber gives 0 for what it cannot read.
inline double checkedNumberAt(lua_State* L, int index, const char* glName) {
    const double value = lua_tonumber(L, index);
    if (value == 0 && !lua_isnumber(L, index)) {
        refuseNumberAt(L, index, glName);
    }
    return value;
}

// Refuses an argument beyond the count: tolua_isnoobj's record.
inline void checkNoMoreThan(lua_State* L, int count, const char* glName) {
    if (lua_gettop(L) > count) {
        refuseExtraAt(L, count + 1, glName);
    }
}

// Checks arguments 1 .. strlen(kinds) by their kinds ('U', 'I', 'F', 'B'
// numbers, 'Z' boolean, 'S' string, 'T' table, 't' optional table), then
// that nothing follows; raises the refusal naming glName at the first that
// fails. A nil string is refused, so GL never sees a null name or source.
void checkArguments(lua_State* L, const char* kinds, const char* glName);

inline double numberAt(lua_State* L, int index) { return lua_tonumber(L, index); }
inline uint32_t unsignedAt(lua_State* L, int index) { return toUnsigned(lua_tonumber(L, index)); }
inline int32_t signedAt(lua_State* L, int index) { return toSigned(lua_tonumber(L, index)); }
inline float floatAt(lua_State* L, int index) { return toFloat(lua_tonumber(L, index)); }

// Native arrays are capped: a size beyond this, or one that overflows, is
// refused as a failed allocation would be.
constexpr size_t kMaxArrayBytes = size_t(256) << 20;

// Whether count elements of elementSize bytes fit the cap (their size in
// *bytes); false for a negative count.
bool arrayBytes(int64_t count, size_t elementSize, size_t* bytes);

}  // namespace gl
}  // namespace duroz2d
