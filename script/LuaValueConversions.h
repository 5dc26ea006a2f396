#pragma once
#include <map>
#include <string>
#include <vector>

#include <tolua++.h>

#include "engine/base/Value.h"

// The engine's loosely typed values and plain containers as Lua values.
//
// A Lua table is a vector when t[1] is not nil, else a map (so {} is an
// empty map); strings, booleans and numbers become text, boolean and
// double values. Readers have the argument-reader shape
// (LuaBasicConversions.h), need the table's absolute stack index and add
// to the container they are given, replacing map entries of the same key.
// An element of a kind they do not take is asserted and skipped ("not
// supported type", "string type is needed", ...); so is a table that is
// cyclic or nested too deeply, whatever container it would become. Writers
// push exactly one value; a null state pushes nothing.

namespace duroz2d {

// Tables inside tables that are read or written, counting the outermost:
// what lies deeper is left out, as the file utilities' value files do.
constexpr int kMaxValueNesting = 64;

// One table, string, boolean or number; any other value leaves *outValue
// as it was. True unless the state or result is null.
bool luaToValue(lua_State* L, int lo, Value* outValue, const char* funcName = "");
// Pairs whose key is a string or number, under the key's text.
bool luaToValueMap(lua_State* L, int lo, ValueMap* outValue, const char* funcName = "");
// As luaToValueMap, under the leading integer of the key's text ("12abc"
// is 12, "abc" 0; beyond 32 bits saturated).
bool luaToValueMapIntKey(lua_State* L, int lo, ValueMapIntKey* outValue, const char* funcName = "");
// Elements t[1] to t[#t]; nil elements are skipped without a placeholder.
bool luaToValueVector(lua_State* L, int lo, ValueVector* outValue, const char* funcName = "");
// The `argc` arguments from stack index 2 on (1 is the object whose
// method is called); false for a null state or no arguments.
bool luaArgsToValueVector(lua_State* L, int argc, ValueVector* ret);

// Elements that Lua takes as strings (numbers too), as text ending at the
// first zero byte.
bool luaToStringVector(lua_State* L, int lo, std::vector<std::string>* outValue, const char* funcName = "");
// Number-like elements truncated toward zero; beyond 32 bits INT32_MIN.
bool luaToIntVector(lua_State* L, int lo, std::vector<int>* outValue, const char* funcName = "");
bool luaToFloatVector(lua_State* L, int lo, std::vector<float>* outValue, const char* funcName = "");
// The low 16 bits of the 32-bit truncation.
bool luaToUshortVector(lua_State* L, int lo, std::vector<unsigned short>* outValue, const char* funcName = "");
// Pairs whose key and value Lua takes as strings.
bool luaToStringMap(lua_State* L, int lo, std::map<std::string, std::string>* outValue,
                    const char* funcName = "");

// Integers, floats and doubles as numbers, booleans, text, and containers
// as tables; the empty value, bytes and unsigned values have no Lua form
// and push nil.
void valueToLua(lua_State* L, const Value& inValue);
// Entries without a Lua form are left out.
void valueMapToLua(lua_State* L, const ValueMap& inValue);
// Keys become their decimal text, never numbers.
void valueMapIntKeyToLua(lua_State* L, const ValueMapIntKey& inValue);
// An array without holes: elements without a Lua form are left out.
void valueVectorToLua(lua_State* L, const ValueVector& inValue);

void stringVectorToLua(lua_State* L, const std::vector<std::string>& inValue);
void intVectorToLua(lua_State* L, const std::vector<int>& inValue);
void floatVectorToLua(lua_State* L, const std::vector<float>& inValue);
void ushortVectorToLua(lua_State* L, const std::vector<unsigned short>& inValue);
void stringMapToLua(lua_State* L, const std::map<std::string, std::string>& inValue);

}  // namespace duroz2d
