#pragma once
#include <cstdint>

#include <tolua++.h>

#include "script/LuaTypeNames.h"
#include "script/ToluaClassTables.h"

namespace duroz2d {

class Ref;

// Registry keys of the reference tables.
#define TOLUA_REFID_PTR_MAPPING "toluafix_refid_ptr_mapping"
#define TOLUA_REFID_TYPE_MAPPING "toluafix_refid_type_mapping"
#define TOLUA_REFID_FUNCTION_MAPPING "toluafix_refid_function_mapping"
// Registry table that holds every live object's proxy (the pin): tolua++'s
// own proxy cache keeps its values weakly.
#define TOLUA_VALUE_ROOT "tolua_value_root"

// The same stack slot as a positive index. tolua++'s checks push while they
// look, so they must be given absolute indices.
int luaAbsoluteIndex(lua_State* L, int index);

// Opens tolua++ on the state together with this system's additions: the
// pinning table and the "tolua" functions "isnull", "getcfunction" and
// "iskindof". Class registrars call this instead of tolua_open; calling it
// again, or after a plain tolua_open, only adds what is missing.
void openTolua(lua_State* L);

// Keeps the native functions of the class registered under `luaTypeName`
// in its ".backup" table, where "getcfunction" finds them after a script
// has replaced one through the class (stock tolua++ overwrites them in
// place). Names kept before stay; run it again after adding functions.
void backupNativeFunctions(lua_State* L, const char* luaTypeName);

// The step that ends every class registrar, once the class's functions are
// bound and with the module table on top of the stack again: gives the
// class its class table, keeps its native functions and enters T into both
// type-name maps.
template <class T>
void finishClassRegistration(lua_State* L, const char* className, const char* luaTypeName) {
    installClassTable(L, className, luaTypeName);
    backupNativeFunctions(L, luaTypeName);
    recordLuaTypeNames<T>(className, luaTypeName);
}

// The same step for a class registered ahead of its engine class.
void finishDeclaredClassRegistration(lua_State* L, const char* className, const char* luaTypeName);

// Pushes registry[key], creating an empty table there when it is missing,
// so a state on which the table was never opened stays consistent.
void pushRegistryTable(lua_State* L, const char* key);

// Creates the three refid tables afresh (pointer, type, function).
void openRefTables(lua_State* L);

// The memory of the type checks: a value whose address (a proxy's
// metatable, a class table) passed tolua++'s check for `type` passes again
// without the check, for as long as no state has closed since.
enum class CheckedValue { ProxyMetatable, ClassTable };
bool passedBefore(const void* value, const char* type, CheckedValue kind);
// Records that the value passed; a null value is not recorded.
void rememberPassed(lua_State* L, const void* value, const char* type, CheckedValue kind);

// tolua_isusertype(L, lo, type, def, err), told from that memory for a
// proxy whose metatable passed before.
int isUsertypeRemembered(lua_State* L, int lo, const char* type, int def, tolua_Error* err);

// The object a method is called on, by tolua++'s own rules: accepted when
// tolua_isusertype(L, lo, type, 0, err) accepts the value, *object then
// being what tolua_tousertype(L, lo, nullptr) reads (null for nil and for
// the proxy of a destroyed object); refused with `err` filled by tolua++.
// A value whose metatable passed this check for `type` before is told by
// that metatable alone; anything else goes through tolua++'s check.
bool readSelfUsertype(lua_State* L, int lo, const char* type, void** object, tolua_Error* err);

// Pushes the object's one pinned proxy (exactly one value). The proxy is
// named after the object's run-time class when a registrar entered it,
// else `typeName`. The first push records refid -> address and refid ->
// Lua type and sets *luaId to refid. Returns 0, or -1 (nil pushed) for a
// null object or a null luaId.
int pushRefObject(lua_State* L, int32_t refid, int32_t* luaId, Ref* object, const char* typeName);

// Pushes the object's proxy under `typeName` and pins it; nil for a null
// object or an unregistered type name.
void pushPinnedUsertype(lua_State* L, void* object, const char* typeName);

// Pushes the object as a plain (unpinned) tolua++ usertype; nil for a null
// object or an unregistered type name, so one value is always pushed.
void pushUsertypeOrNil(lua_State* L, void* object, const char* typeName);

// The native address a proxy holds: null for the proxy of a destroyed
// object, and for anything that is no proxy (nil, a light userdata, a
// userdata too small to hold an address).
void* proxyPointer(lua_State* L, int lo);

// The object a proxy of "cc.Ref" (or of a type derived from it) holds;
// null for anything else and for a destroyed object. Only such proxies are
// known to hold a Ref, so only they may be cast to a Ref-derived class.
Ref* proxyRefObject(lua_State* L, int lo);

// Pops the value on top and pins it under the address.
void pinValue(lua_State* L, void* address);
// Drops the pin of the address.
void unpinValue(lua_State* L, void* address);

// Forgets the object registered under the refid and clears its proxy.
// 0 forgotten; -1 refid 0, no type recorded or the cached value is no
// userdata; -2 no address recorded; -3 no proxy left in the cache.
int removeRefObject(lua_State* L, int32_t refid);
// Clears the proxy of a plain (not reference-counted) object of that Lua
// type and drops it from tolua++'s cache: it reads as null from then on.
void forgetPlainProxy(lua_State* L, void* object, const char* typeName);

// Stores the Lua function at the absolute stack index under a new handler
// id (1, 2, ... never reused) and returns it; 0 when it is no function.
int refLuaFunction(lua_State* L, int index);
// The reader of "LUA_FUNCTION" parameters: the function at `lo` stored as
// refLuaFunction stores it, any other value read as 0. Never fails, so only
// the other arguments decide whether a call goes through.
bool luaToHandler(lua_State* L, int lo, int* outValue, const char* funcName);
// Pushes the function stored under the id, or nil.
void pushFunctionById(lua_State* L, int handlerId);
// Drops the function stored under the id.
void unrefLuaFunction(lua_State* L, int handlerId);

// Argument check for "LUA_FUNCTION" parameters: 1 when the value at `lo`
// is a function. Otherwise fills `err` with "[not function]" and returns
// 0; `type` and `def` are ignored, so an omitted function always fails.
int checkFunctionArg(lua_State* L, int lo, const char* type, int def, tolua_Error* err);
// tolua++'s table check; `type` is ignored.
int checkTableArg(lua_State* L, int lo, const char* type, int def, tolua_Error* err);
int tableArgIndex(lua_State* L, int lo, int def);

// Debugging aid: prints the Lua stack to standard output.
void dumpLuaStack(lua_State* L, const char* label);

}  // namespace duroz2d
