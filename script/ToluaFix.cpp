#include "script/ToluaFix.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "script/LuaTypeNames.h"

namespace duroz2d {

namespace {

// Handler ids come from one process-wide counter: never reset, never
// reused, so a stale id can never reach another function.
int32_t g_lastHandlerId = 0;


// Pushes the proxy cache of the class whose metatable is at `mt`: the
// class hierarchy's own "tolua_ubox", else the registry's global one.
void pushProxyCache(lua_State* L, int mt) {
    mt = luaAbsoluteIndex(L, mt);
    if (lua_istable(L, mt)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, mt);
        if (lua_istable(L, -1)) {
            return;
        }
        lua_pop(L, 1);
    }
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    openTolua(L);
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// True when the type of the proxy at `proxy` is recorded by tolua++ as
// derived from `typeName`.
bool proxyTypeDerivesFrom(lua_State* L, int proxy, const char* typeName) {
    proxy = luaAbsoluteIndex(L, proxy);
    int top = lua_gettop(L);
    bool derives = false;
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1) && lua_getmetatable(L, proxy)) {
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_pushstring(L, typeName);
            lua_rawget(L, -2);
            derives = lua_toboolean(L, -1) != 0;
        }
    }
    lua_settop(L, top);
    return derives;
}

void** proxyBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(void*)) {
        return nullptr;
    }
    return static_cast<void**>(lua_touserdata(L, index));
}

// The type checks' memory: pairs of a value's address (a proxy's
// metatable, a class table) and a class name whose check passed, so that
// the next check of the same pair passes at the cost of reading the
// address. tolua++'s answer for such a pair never changes while the state
// lives (the registry holds a class's metatables and class tables, their
// names and the bases), so a pair is retired only when a state closes: a
// finalizer that every state which fills the memory gets then starts a new
// epoch, which retires the pairs of all states at once.
struct PassedPair {
    const void* value = nullptr;
    const char* type = nullptr;  // interned: lives as long as the process
    uint32_t epoch = 0;
};
constexpr size_t kPassedSlots = 256;
thread_local PassedPair t_passedPairs[2][kPassedSlots];
std::atomic<uint32_t> g_passedEpoch{1};
// Registry key of the state's finalizer; false once the state is closing.
constexpr const char* kPassedEpochKey = "tolua_type_check_epoch";

PassedPair& passedSlot(const void* value, const char* type, CheckedValue kind) {
    const uintptr_t key = (reinterpret_cast<uintptr_t>(value) >> 4) ^ reinterpret_cast<uintptr_t>(type);
    return t_passedPairs[kind == CheckedValue::ClassTable][(key ^ (key >> 8)) & (kPassedSlots - 1)];
}

const char* internedTypeName(const char* type) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    return names.emplace(type).first->c_str();
}

int retirePassedPairs(lua_State* L) {
    g_passedEpoch.fetch_add(1, std::memory_order_relaxed);
    lua_pushstring(L, kPassedEpochKey);
    lua_pushboolean(L, 0);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

// True when the state's close will retire the pairs: it has the finalizer,
// given here the first time; false while the state is closing.
bool retiresOnClose(lua_State* L) {
    lua_pushstring(L, kPassedEpochKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    if (type != LUA_TNIL) {
        return type == LUA_TUSERDATA;
    }
    lua_pushstring(L, kPassedEpochKey);
    lua_newuserdata(L, 1);
    lua_newtable(L);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, retirePassedPairs);
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return true;
}

// The metatable of the full userdata at `lo`, or null.
const void* userdataMetatable(lua_State* L, int lo) {
    if (lua_type(L, lo) != LUA_TUSERDATA || !lua_getmetatable(L, lo)) {
        return nullptr;
    }
    const void* metatable = lua_topointer(L, -1);
    lua_pop(L, 1);
    return metatable;
}

int toluaIsNull(lua_State* L) {
    // The last argument decides; no argument at all counts as nil.
    lua_pushboolean(L, lua_gettop(L) == 0 || proxyPointer(L, -1) == nullptr);
    return 1;
}

int raise(lua_State* L, const char* message) {
    lua_pushstring(L, message);
    return lua_error(L);
}

// True when the registry names the table after a tolua++ type: a class
// metatable, or a class table (installClassTable names both).
bool isClassTable(lua_State* L, int index) {
    if (!lua_istable(L, index)) {
        return false;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool named = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 1);
    return named;
}

// The native function that a script replaced through a class, as kept in
// the ".backup" tables along the metatable chain. A class keeps its own
// natives in its metatable, so the walk from a class metatable or a class
// table starts at the table itself rather than at its metatable.
int toluaGetCFunction(lua_State* L) {
    if (!lua_isstring(L, 2)) {
        return raise(L, "Invalid argument #2 to getcfunction: string expected.");
    }
    if (!lua_getmetatable(L, 1)) {
        return raise(L, "Invalid argument #1 to getcfunction: class or object expected.");
    }
    if (isClassTable(L, 1)) {
        lua_pop(L, 1);
        lua_pushvalue(L, 1);
    }
    for (int depth = 0; depth < kMaxMetatableDepth; ++depth) {
        lua_pushstring(L, ".backup");
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1)) {
                return 1;
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        if (!lua_getmetatable(L, -1)) {
            return 0;
        }
        lua_remove(L, -2);
    }
    return 0;
}

int toluaIsKindOf(lua_State* L) {
    const char* type = luaL_checkstring(L, 2);
    if (!lua_getmetatable(L, 1)) {
        return raise(L, "Invalid argument #1 to iskindof: class or object expected.");
    }
    lua_pop(L, 1);
    tolua_Error err;
    lua_pushboolean(L, tolua_isusertype(L, 1, type, 0, &err));
    return 1;
}

// tolua.setpeer, which then moves the proxy between its class's
// metatables (upvalue: tolua++'s own function).
int toluaSetPeer(lua_State* L) {
    const int argc = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    for (int i = 1; i <= argc; ++i) {
        lua_pushvalue(L, i);
    }
    lua_call(L, argc, LUA_MULTRET);
    if (argc >= 2) {
        matchProxyMetatableToPeer(L, argc - 1);
    }
    return lua_gettop(L) - argc;
}

void wrapSetPeer(lua_State* L, int tolua) {
    lua_pushstring(L, "setpeer");
    lua_rawget(L, tolua);
    const bool wrap = lua_isfunction(L, -1) && lua_tocfunction(L, -1) != toluaSetPeer;
    if (wrap) {
        lua_pushcclosure(L, toluaSetPeer, 1);
        lua_pushstring(L, "setpeer");
        lua_insert(L, -2);
        lua_rawset(L, tolua);
    } else {
        lua_pop(L, 1);
    }
}

void addToluaFunctions(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    wrapSetPeer(L, lua_gettop(L));
    lua_pushstring(L, "isnull");
    lua_rawget(L, -2);
    bool missing = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (missing) {
        const luaL_Reg additions[] = {
            {"isnull", toluaIsNull}, {"getcfunction", toluaGetCFunction}, {"iskindof", toluaIsKindOf}};
        for (const luaL_Reg& fn : additions) {
            lua_pushstring(L, fn.name);
            lua_pushcfunction(L, fn.func);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

void pushRegistryTable(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void* proxyPointer(lua_State* L, int lo) {
    void** box = proxyBox(L, lo);
    return box ? *box : nullptr;
}

bool passedBefore(const void* value, const char* type, CheckedValue kind) {
    const PassedPair& pair = passedSlot(value, type, kind);
    return pair.value == value && pair.epoch == g_passedEpoch.load(std::memory_order_relaxed) &&
           std::strcmp(pair.type, type) == 0;
}

void rememberPassed(lua_State* L, const void* value, const char* type, CheckedValue kind) {
    if (!value || !retiresOnClose(L)) {
        return;
    }
    PassedPair& pair = passedSlot(value, type, kind);
    pair.value = value;
    pair.type = internedTypeName(type);
    pair.epoch = g_passedEpoch.load(std::memory_order_relaxed);
}

int isUsertypeRemembered(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (lua_type(L, lo) == LUA_TUSERDATA && lua_getmetatable(L, lo)) {
        const void* metatable = lua_topointer(L, -1);
        lua_pop(L, 1);
        if (passedBefore(metatable, type, CheckedValue::ProxyMetatable)) {
            return 1;
        }
    }
    if (!tolua_isusertype(L, lo, type, def, err)) {
        return 0;
    }
    rememberPassed(L, userdataMetatable(L, lo), type, CheckedValue::ProxyMetatable);
    return 1;
}

bool readSelfUsertype(lua_State* L, int lo, const char* type, void** object, tolua_Error* err) {
    if (!isUsertypeRemembered(L, lo, type, 0, err)) {
        return false;
    }
    *object = tolua_tousertype(L, lo, nullptr);
    return true;
}

int luaAbsoluteIndex(lua_State* L, int index) {
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

Ref* proxyRefObject(lua_State* L, int lo) {
    lo = luaAbsoluteIndex(L, lo);
    if (lua_type(L, lo) != LUA_TUSERDATA) {
        return nullptr;
    }
    tolua_Error err;
    if (!tolua_isusertype(L, lo, "cc.Ref", 0, &err)) {
        return nullptr;
    }
    // Ref is the first base of every bound class, so the address is the Ref.
    return static_cast<Ref*>(proxyPointer(L, lo));
}

void openTolua(lua_State* L) {
    if (!L) {
        return;
    }
    int top = lua_gettop(L);
    tolua_open(L);
    pushRegistryTable(L, TOLUA_VALUE_ROOT);
    lua_pop(L, 1);
    addToluaFunctions(L);
    lua_settop(L, top);
}

void finishDeclaredClassRegistration(lua_State* L, const char* className, const char* luaTypeName) {
    installClassTable(L, className, luaTypeName);
    backupNativeFunctions(L, luaTypeName);
    recordLuaClassName(className, luaTypeName);
}

void backupNativeFunctions(lua_State* L, const char* luaTypeName) {
    if (!L || !luaTypeName) {
        return;
    }
    int top = lua_gettop(L);
    luaL_getmetatable(L, luaTypeName);  // mt
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return;
    }
    lua_pushstring(L, ".backup");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, ".backup");
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }  // mt backup
    lua_pushnil(L);
    while (lua_next(L, -3)) {  // mt backup key value
        bool isMethod = lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1) &&
                        std::strncmp(lua_tostring(L, -2), "__", 2) != 0;
        if (isMethod) {
            lua_pushvalue(L, -2);
            lua_rawget(L, -4);
            bool kept = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (!kept) {
                lua_pushvalue(L, -2);
                lua_pushvalue(L, -2);
                lua_rawset(L, -5);
            }
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);
}

void openRefTables(lua_State* L) {
    for (const char* key : {TOLUA_REFID_PTR_MAPPING, TOLUA_REFID_TYPE_MAPPING, TOLUA_REFID_FUNCTION_MAPPING}) {
        lua_pushstring(L, key);
        lua_newtable(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

int pushRefObject(lua_State* L, int32_t refid, int32_t* luaId, Ref* object, const char* typeName) {
    if (!object || !luaId) {
        lua_pushnil(L);
        return -1;
    }
    const char* luaType = luaTypeNameOf(object, typeName);
    if (*luaId == 0) {
        *luaId = refid;
        pushRegistryTable(L, TOLUA_REFID_PTR_MAPPING);
        lua_pushinteger(L, refid);
        lua_pushlightuserdata(L, object);
        lua_rawset(L, -3);
        lua_pop(L, 1);

        pushRegistryTable(L, TOLUA_REFID_TYPE_MAPPING);
        lua_pushinteger(L, refid);
        if (luaType) {
            lua_pushstring(L, luaType);
        } else {
            lua_pushnil(L);
        }
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    pushPinnedUsertype(L, object, luaType);
    return 0;
}

static void pushNewlyPinnedUsertype(lua_State* L, void* object, const char* typeName);

// Pushes the object's pinned proxy when it has one that passes as
// `typeName` already (the usual push of an object Lua has seen), which then
// stays as it is; false, with nothing pushed, otherwise.
static bool pushPinnedProxyOfType(lua_State* L, void* object, const char* typeName) {
    pushRegistryTable(L, TOLUA_VALUE_ROOT);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    void** box = proxyBox(L, -1);
    if (box && *box == object && lua_getmetatable(L, -1)) {
        const void* metatable = lua_topointer(L, -1);
        lua_pop(L, 1);
        if (passedBefore(metatable, typeName, CheckedValue::ProxyMetatable)) {
            return true;
        }
    }
    lua_pop(L, 1);
    return false;
}

void pushPinnedUsertype(lua_State* L, void* object, const char* typeName) {
    if (!object || !typeName) {
        lua_pushnil(L);
        return;
    }
    if (pushPinnedProxyOfType(L, object, typeName)) {
        return;
    }
    pushNewlyPinnedUsertype(L, object, typeName);
    // Whatever its metatable now, the proxy passes as typeName.
    rememberPassed(L, userdataMetatable(L, -1), typeName, CheckedValue::ProxyMetatable);
}

// The push of an object whose pinned proxy, if any, does not yet pass as
// typeName.
static void pushNewlyPinnedUsertype(lua_State* L, void* object, const char* typeName) {
    luaL_getmetatable(L, typeName);  // mt
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    pushProxyCache(L, -1);  // mt cache
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);  // mt cache proxy|nil
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        void** box = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
        *box = object;  // mt cache proxy
        lua_pushlightuserdata(L, object);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
        lua_pushvalue(L, LUA_REGISTRYINDEX);  // no peer yet
        lua_setfenv(L, -2);
        setProxyMetatable(L, -1, -3);
    } else if (proxyTypeDerivesFrom(L, -1, typeName)) {
        // Already named after a type at least as derived: keep it as it is.
        lua_replace(L, -3);
        lua_pop(L, 1);
        return;
    } else {
        setProxyMetatable(L, -1, -3);
    }
    lua_replace(L, -3);
    lua_pop(L, 1);  // proxy
    lua_pushvalue(L, -1);
    pinValue(L, object);
}

void pushUsertypeOrNil(lua_State* L, void* object, const char* typeName) {
    if (object && typeName) {
        luaL_getmetatable(L, typeName);
        bool registered = lua_istable(L, -1);
        lua_pop(L, 1);
        if (registered) {
            // Stock tolua++ pushes nothing at all for an unregistered type.
            tolua_pushusertype(L, object, typeName);
            return;
        }
    }
    lua_pushnil(L);
}

void pinValue(lua_State* L, void* address) {
    pushRegistryTable(L, TOLUA_VALUE_ROOT);  // value root
    lua_pushlightuserdata(L, address);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

void unpinValue(lua_State* L, void* address) {
    lua_pushstring(L, TOLUA_VALUE_ROOT);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, address);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

int removeRefObject(lua_State* L, int32_t refid) {
    if (refid == 0) {
        return -1;
    }
    int top = lua_gettop(L);
    pushRegistryTable(L, TOLUA_REFID_PTR_MAPPING);  // ptrs
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    void* address = lua_touserdata(L, -1);
    lua_pop(L, 1);
    if (!address) {
        lua_settop(L, top);
        return -2;
    }
    lua_pushinteger(L, refid);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    pushRegistryTable(L, TOLUA_REFID_TYPE_MAPPING);  // types
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    if (!lua_isstring(L, -1)) {
        std::printf("[LUA ERROR] remove Ref object with NULL type, refid: %d, ptr: %p\n", refid, address);
        lua_settop(L, top);
        return -1;
    }
    // Keep the name alive in a slot of our own while its entry goes.
    lua_pushinteger(L, refid);
    lua_pushnil(L);
    lua_rawset(L, -4);  // types typeName
    const char* typeName = lua_tostring(L, -1);

    // An unregistered type name (a first push under a name without a
    // metatable) falls back to the global cache, where nothing is found.
    luaL_getmetatable(L, typeName);
    pushProxyCache(L, -1);  // types typeName mt cache
    unpinValue(L, address);
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);  // ... cache proxy
    if (lua_isnil(L, -1)) {
        lua_settop(L, top);
        return -3;
    }
    void** box = proxyBox(L, -1);
    if (!box) {
        std::printf("[LUA ERROR] remove Ref object with NULL userdata, refid: %d, ptr: %p, type: %s\n", refid,
                    address, typeName);
        lua_settop(L, top);
        return -1;
    }
    lua_pushvalue(L, LUA_REGISTRYINDEX);  // the peer goes with the object
    lua_setfenv(L, -2);
    *box = nullptr;
    lua_pop(L, 1);
    lua_pushlightuserdata(L, address);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_settop(L, top);
    return 0;
}

void forgetPlainProxy(lua_State* L, void* object, const char* typeName) {
    if (!L || !object || !typeName) {
        return;
    }
    int top = lua_gettop(L);
    luaL_getmetatable(L, typeName);
    pushProxyCache(L, -1);  // mt cache
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    if (void** box = proxyBox(L, -1)) {
        *box = nullptr;
        lua_pop(L, 1);
        lua_pushlightuserdata(L, object);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_settop(L, top);
}

int refLuaFunction(lua_State* L, int index) {
    if (!lua_isfunction(L, index) || g_lastHandlerId == INT32_MAX) {
        return 0;
    }
    index = luaAbsoluteIndex(L, index);
    int handlerId = ++g_lastHandlerId;
    pushRegistryTable(L, TOLUA_REFID_FUNCTION_MAPPING);
    lua_pushinteger(L, handlerId);
    lua_pushvalue(L, index);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return handlerId;
}

bool luaToHandler(lua_State* L, int lo, int* outValue, const char* funcName) {
    *outValue = refLuaFunction(L, lo);
    return true;
}

void pushFunctionById(lua_State* L, int handlerId) {
    lua_pushstring(L, TOLUA_REFID_FUNCTION_MAPPING);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushinteger(L, handlerId);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void unrefLuaFunction(lua_State* L, int handlerId) {
    lua_pushstring(L, TOLUA_REFID_FUNCTION_MAPPING);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushinteger(L, handlerId);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

int checkFunctionArg(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (lua_gettop(L) >= std::abs(lo) && lua_isfunction(L, lo)) {
        return 1;
    }
    if (err) {
        err->index = lo;
        err->array = 0;
        err->type = "[not function]";
    }
    return 0;
}

int checkTableArg(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    return tolua_istable(L, lo, def, err);
}

int tableArgIndex(lua_State* L, int lo, int def) { return lo; }

void dumpLuaStack(lua_State* L, const char* label) {
    int n = lua_gettop(L);
    std::printf("Total [%d] in lua stack: %s\n", n, label ? label : "");
    for (int i = -1; i >= -n; --i) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN:
                std::printf("  [%02d] boolean %s\n", i, lua_toboolean(L, i) ? "true" : "false");
                break;
            case LUA_TNUMBER:
                std::printf("  [%02d] number %g\n", i, lua_tonumber(L, i));
                break;
            case LUA_TSTRING:
                std::printf("  [%02d] string %s\n", i, lua_tostring(L, i));
                break;
            default:
                std::printf("  [%02d] %s\n", i, lua_typename(L, lua_type(L, i)));
                break;
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace duroz2d
