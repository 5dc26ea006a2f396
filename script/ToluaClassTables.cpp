#include "script/ToluaClassTables.h"

#include <cstring>
#include <new>

#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

// Registry key of the list of the class metatables whose function table is
// built, which invalidateClassLookups empties again.
constexpr const char* kBuiltLookupsKey = "tolua_class_lookups";

// Registry key of the table from each class metatable to the metatable of
// the class's proxies that have no peer (made on a class's first push).
constexpr const char* kPeerlessMetatablesKey = "tolua_peerless_metatables";

// The upvalues of both index events of a class.
constexpr int kFunctionsUpvalue = 1;  // the function table (index event only)
constexpr int kMetatableUpvalue = 2;  // the class metatable
constexpr int kLookupUpvalue = 3;     // the ClassLookup
constexpr int kIsClassUpvalue = 4;    // the string ".isclass"
constexpr int kClassTableUpvalue = 5; // the class table installClassTable made

struct ClassLookup {
    // Whether the function table holds the class's functions; until it is
    // built, and again after invalidateClassLookups, it is an empty table.
    bool built = false;
    // tolua++'s own events, which these replace on the class metatable and
    // hand over to for what they do not answer themselves.
    lua_CFunction toluaIndex = nullptr;
    lua_CFunction toluaNewIndex = nullptr;
};

ClassLookup* classLookup(lua_State* L) {
    return static_cast<ClassLookup*>(lua_touserdata(L, lua_upvalueindex(kLookupUpvalue)));
}

// Calls visit(level) on the table at `start` and then on each metatable up
// its chain, each one at the same stack slot `level` while it is visited,
// until visit returns true (then so does this, with whatever visit pushed
// above that slot) or the chain ends. The slot is left in use either way.
template <class Visit>
bool walkChain(lua_State* L, int start, Visit visit) {
    lua_pushvalue(L, start);
    const int level = lua_gettop(L);
    for (int depth = 0; depth < kMaxMetatableDepth && lua_istable(L, level); ++depth) {
        if (visit(level)) {
            return true;
        }
        if (!lua_getmetatable(L, level)) {
            break;
        }
        lua_replace(L, level);
    }
    return false;
}

// Marks the key on top of the stack in the table at `seen`; true when it
// was marked before.
bool markSeen(lua_State* L, int seen) {
    lua_pushvalue(L, -1);
    lua_rawget(L, seen);
    const bool before = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!before) {
        lua_pushvalue(L, -1);
        lua_pushboolean(L, 1);
        lua_rawset(L, seen);
    }
    return before;
}

// A key that tolua++'s proxy lookup asks the metatables for by a raw get:
// a string that does not read as a number (a numeric key goes to ".geti").
bool isNameKey(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING && !lua_isnumber(L, index); }

// Adds one metatable of the chain to the function table, in the order in
// which tolua++ looks at a level: its raw fields, then its variable
// getters. A name settled at a more derived level (a function, any other
// value, a getter) keeps what that level gave it.
void addChainLevel(lua_State* L, int level, int functions, int seen) {
    lua_pushnil(L);
    while (lua_next(L, level)) {  // key value
        lua_pushvalue(L, -2);
        if (isNameKey(L, -1) && !markSeen(L, seen) && lua_isfunction(L, -2)) {
            lua_pushvalue(L, -2);
            lua_rawset(L, functions);
        } else {
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pushstring(L, ".get");
    lua_rawget(L, level);
    if (lua_istable(L, -1)) {
        const int getters = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, getters)) {
            if (lua_iscfunction(L, -1) || lua_istable(L, -1)) {
                lua_pushvalue(L, -2);
                if (isNameKey(L, -1)) {
                    markSeen(L, seen);
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

// Builds the function table of the class whose index event runs: every
// function that tolua++'s proxy lookup would find for a name, the class's
// own before its bases'. Enters the class into the built list.
void rebuildFunctions(lua_State* L, ClassLookup* lookup) {
    const int top = lua_gettop(L);
    lua_newtable(L);
    const int functions = top + 1;
    lua_newtable(L);
    const int seen = top + 2;
    walkChain(L, lua_upvalueindex(kMetatableUpvalue), [&](int level) {
        addChainLevel(L, level, functions, seen);
        return false;
    });
    lua_pushvalue(L, functions);
    lua_replace(L, lua_upvalueindex(kFunctionsUpvalue));
    lookup->built = true;
    pushRegistryTable(L, kBuiltLookupsKey);
    lua_pushvalue(L, lua_upvalueindex(kMetatableUpvalue));
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_settop(L, top);
}

// Pushes the function table's entry for argument 2 and returns true, or
// pushes nothing and returns false.
bool pushTableFunction(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(kFunctionsUpvalue));
    if (!lua_isnil(L, -1)) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

// The same after a miss: builds the function table first where it is not.
bool pushClassFunction(lua_State* L) {
    ClassLookup* lookup = classLookup(L);
    if (lookup->built) {
        return false;
    }
    rebuildFunctions(L, lookup);
    return pushTableFunction(L);
}

// Pushes the variable accessor (".get" or ".set") that the metatable at
// `level` has for argument 2 and returns true, or pushes nothing.
bool pushVariableAccessor(lua_State* L, int level, const char* accessors) {
    lua_pushstring(L, accessors);
    lua_rawget(L, level);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1)) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return false;
}

// Calls the variable accessor of the metatable at `level` for argument 2,
// when it has one, with argument 1 and the value at `value`; true when it
// did, with its `results` pushed.
bool callVariableAccessor(lua_State* L, int level, const char* accessors, int value, int results) {
    if (!pushVariableAccessor(L, level, accessors)) {
        return false;
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, value);
    lua_call(L, 2, results);
    return true;
}

// True when argument 1 is a class table of the class whose event runs.
bool isOwnClassTable(lua_State* L) {
    if (lua_rawequal(L, 1, lua_upvalueindex(kClassTableUpvalue))) {
        return true;
    }
    if (!lua_getmetatable(L, 1)) {
        return false;
    }
    const bool own = lua_rawequal(L, -1, lua_upvalueindex(kMetatableUpvalue));
    lua_pop(L, 1);
    if (!own) {
        return false;
    }
    lua_pushvalue(L, lua_upvalueindex(kIsClassUpvalue));
    lua_rawget(L, 1);
    const bool marked = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return marked;
}

// A table's lookup once the table itself has no such field: for a class
// table the function table first; then, from the table itself up its
// chain, a raw field, then a variable getter (called with the table and
// the key) at each level. Stack: table key.
int indexTable(lua_State* L) {
    if (isOwnClassTable(L) && (pushTableFunction(L) || pushClassFunction(L))) {
        return 1;
    }
    const bool found = walkChain(L, 1, [L](int level) {
        lua_pushvalue(L, 2);
        lua_rawget(L, level);
        if (!lua_isnil(L, -1)) {
            return true;
        }
        lua_pop(L, 1);
        return callVariableAccessor(L, level, ".get", 2, 1);
    });
    if (!found) {
        lua_pushnil(L);
    }
    return 1;
}

// Kept to the fewest Lua calls: it runs on every method call on a proxy.
// What the peer and the function table do not have goes to tolua++'s
// event, which looks at the peer again (in vain) and then at the chain.
int classIndexEvent(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA) {
        lua_settop(L, 2);
        return lua_istable(L, 1) ? indexTable(L) : (lua_pushnil(L), 1);
    }
    lua_getfenv(L, 1);  // the peer table, or the registry when the proxy has none
    if (!lua_rawequal(L, -1, TOLUA_NOPEER)) {
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        if (!lua_isnil(L, -1)) {
            return 1;
        }
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(kFunctionsUpvalue));
    if (!lua_isnil(L, -1)) {
        return 1;
    }
    lua_settop(L, 2);
    if (pushClassFunction(L)) {
        return 1;
    }
    if (lua_CFunction tolua = classLookup(L)->toluaIndex) {
        return tolua(L);
    }
    lua_pushnil(L);
    return 1;
}

// An assignment to a table whose metatable is the class metatable: a
// variable setter up the table's chain takes the value; otherwise a class
// table stores it into the class metatable, any other table (a subclass's
// metatable) into itself. Stack: table key value.
int newIndexTable(lua_State* L) {
    const bool set = walkChain(L, 1, [L](int level) { return callVariableAccessor(L, level, ".set", 3, 0); });
    if (set) {
        return 0;
    }
    lua_settop(L, 3);
    if (isOwnClassTable(L)) {
        lua_pushvalue(L, lua_upvalueindex(kMetatableUpvalue));
        lua_replace(L, 1);
    }
    lua_rawset(L, 1);
    invalidateClassLookups(L);
    return 0;
}

// A field stored at a proxy without a peer gives it one: from then on its
// lookups must ask the peer first, through the class metatable.
int classNewIndexEvent(lua_State* L) {
    if (lua_istable(L, 1)) {
        lua_settop(L, 3);
        return newIndexTable(L);
    }
    lua_CFunction tolua = classLookup(L)->toluaNewIndex;
    if (!tolua) {
        return 0;
    }
    tolua(L);
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1)) {
        const bool classMetatable = lua_rawequal(L, -1, lua_upvalueindex(kMetatableUpvalue));
        lua_pop(L, 1);
        if (!classMetatable) {
            matchProxyMetatableToPeer(L, 1);
        }
    }
    return 0;
}

bool hasClassEvents(lua_State* L, int mt) {
    lua_pushstring(L, "__index");
    lua_rawget(L, mt);
    const bool installed = lua_tocfunction(L, -1) == classIndexEvent;
    lua_pop(L, 1);
    return installed;
}

// True when a level of the chain from the class metatable at `mt` has a
// variable getter or an operator[]: those take the proxy itself, which an
// index event that is a table does not hand on.
bool chainNeedsProxy(lua_State* L, int mt) {
    const int top = lua_gettop(L);
    const bool needs = walkChain(L, mt, [L](int level) {
        lua_pushstring(L, ".geti");
        lua_rawget(L, level);
        bool found = !lua_isnil(L, -1);
        lua_pop(L, 1);
        lua_pushstring(L, ".get");
        lua_rawget(L, level);
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            if (lua_next(L, -2)) {
                found = true;
                lua_pop(L, 2);
            }
        }
        lua_pop(L, 1);
        return found;
    });
    lua_settop(L, top);
    return needs;
}

// Fills the table at `answers` with what tolua++'s lookup on a proxy
// without a peer gives for every key that is no number: the first raw
// field up the chain from the class metatable at `mt`.
void fillAnswers(lua_State* L, int mt, int answers) {
    const int top = lua_gettop(L);
    walkChain(L, mt, [L, answers](int level) {
        lua_pushnil(L);
        while (lua_next(L, level)) {  // key value
            if (!lua_isnumber(L, -2)) {
                lua_pushvalue(L, -2);
                lua_rawget(L, answers);
                const bool answered = !lua_isnil(L, -1);
                lua_pop(L, 1);
                if (!answered) {
                    lua_pushvalue(L, -2);
                    lua_pushvalue(L, -2);
                    lua_rawset(L, answers);
                }
            }
            lua_pop(L, 1);
        }
        return false;
    });
    lua_settop(L, top);
}

// The index event of an answer table (upvalues: the class metatable, and
// whether the table is filled), reached when the table has no such key.
// The first miss fills the table; later ones look up the chain with raw
// lookups, which finds a function stored straight into a class metatable
// since. A number has no answer. Stack: answers key.
int answerMiss(lua_State* L) {
    lua_settop(L, 2);
    if (!lua_toboolean(L, lua_upvalueindex(2))) {
        lua_pushboolean(L, 1);
        lua_replace(L, lua_upvalueindex(2));
        fillAnswers(L, lua_upvalueindex(1), 1);
        lua_pushvalue(L, 2);
        lua_rawget(L, 1);
        if (!lua_isnil(L, -1)) {
            return 1;
        }
        lua_pop(L, 1);
    }
    const bool found = !lua_isnumber(L, 2) && walkChain(L, lua_upvalueindex(1), [L](int level) {
        lua_pushvalue(L, 2);
        lua_rawget(L, level);
        if (!lua_isnil(L, -1)) {
            return true;
        }
        lua_pop(L, 1);
        return false;
    });
    if (!found) {
        lua_pushnil(L);
    }
    return 1;
}

// Gives the peerless metatable at `peerless` its index event afresh: an
// empty answer table, filled on its first miss, or, for a class whose
// lookups need the proxy, the class metatable's own event.
void resetPeerlessIndex(lua_State* L, int mt, int peerless) {
    lua_pushstring(L, "__index");
    if (chainNeedsProxy(L, mt)) {
        lua_pushstring(L, "__index");
        lua_rawget(L, mt);
    } else {
        lua_newtable(L);
        lua_newtable(L);
        lua_pushstring(L, "__index");
        lua_pushvalue(L, mt);
        lua_pushboolean(L, 0);
        lua_pushcclosure(L, answerMiss, 2);
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
    }
    lua_rawset(L, peerless);
}

// The fields of a class metatable that the VM and tolua++'s events read
// from a proxy's own metatable rather than up its chain.
bool isProxyEventKey(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) {
        return false;
    }
    const char* key = lua_tostring(L, index);
    return (std::strncmp(key, "__", 2) == 0 && std::strcmp(key, "__index") != 0) ||
           std::strcmp(key, ".collector") == 0;
}

void copyProxyEvents(lua_State* L, int mt, int peerless) {
    lua_pushnil(L);
    while (lua_next(L, mt)) {
        if (isProxyEventKey(L, -2)) {
            lua_pushvalue(L, -2);
            lua_pushvalue(L, -2);
            lua_rawset(L, peerless);
        }
        lua_pop(L, 1);
    }
}

// Pushes the peerless metatable of the class metatable at `mt` when it has
// one, else nothing; false then.
bool pushExistingPeerless(lua_State* L, int mt) {
    pushRegistryTable(L, kPeerlessMetatablesKey);
    lua_pushvalue(L, mt);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_istable(L, -1)) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

// Names the peerless metatable on top after the class metatable at `mt`
// for tolua++: the same type name, and the same bases together with the
// class itself, so that a proxy pushed again as its own class keeps it.
void nameAfterClass(lua_State* L, int mt) {
    const int peerless = lua_gettop(L);
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int name = lua_gettop(L);
    lua_pushvalue(L, peerless);
    lua_pushvalue(L, name);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1) && lua_isstring(L, name)) {
        const int super = lua_gettop(L);
        lua_newtable(L);
        lua_pushvalue(L, mt);
        lua_rawget(L, super);
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                lua_pushvalue(L, -2);
                lua_insert(L, -2);
                lua_rawset(L, super + 1);
            }
        }
        lua_pop(L, 1);
        lua_pushvalue(L, name);
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
        lua_pushvalue(L, peerless);
        lua_insert(L, -2);
        lua_rawset(L, super);
    }
    lua_settop(L, peerless);
}

// Pushes the metatable for the class's proxies without a peer: the class
// metatable's events, except that the index event is a table of answers
// the VM looks up itself, and the class metatable as its own metatable, so
// that tolua++'s walks up the chain pass the class metatable on their way.
// A class whose registration did not finish has none: `mt` is pushed.
void pushPeerlessMetatable(lua_State* L, int mt) {
    mt = luaAbsoluteIndex(L, mt);
    if (pushExistingPeerless(L, mt)) {
        return;
    }
    if (!hasClassEvents(L, mt)) {
        lua_pushvalue(L, mt);
        return;
    }
    lua_newtable(L);
    const int peerless = lua_gettop(L);
    copyProxyEvents(L, mt, peerless);
    resetPeerlessIndex(L, mt, peerless);
    lua_pushvalue(L, mt);
    lua_setmetatable(L, peerless);
    nameAfterClass(L, mt);
    pushRegistryTable(L, kPeerlessMetatablesKey);
    lua_pushvalue(L, mt);
    lua_pushvalue(L, peerless);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Pushes the class metatable of the proxy metatable on top (itself, or
// the class metatable of a peerless one), then returns true; false, with
// nothing pushed, for any other table.
bool pushClassMetatableOf(lua_State* L, int metatable) {
    if (lua_getmetatable(L, metatable)) {
        const int mt = lua_gettop(L);
        if (pushExistingPeerless(L, mt)) {
            const bool peerless = lua_rawequal(L, -1, metatable);
            lua_pop(L, 1);
            if (peerless) {
                return true;
            }
        }
        lua_pop(L, 1);
    }
    if (hasClassEvents(L, metatable)) {
        lua_pushvalue(L, metatable);
        return true;
    }
    return false;
}

void resetPeerlessIndexes(lua_State* L) {
    pushRegistryTable(L, kPeerlessMetatablesKey);
    const int peerlessOf = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, peerlessOf)) {
        resetPeerlessIndex(L, lua_gettop(L) - 1, lua_gettop(L));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// tolua++'s event stored under `event` in the metatable at `mt`, when it
// is a C function without upvalues, which runs as well on the stack of
// another C function.
lua_CFunction toluaEvent(lua_State* L, int mt, const char* event) {
    lua_pushstring(L, event);
    lua_rawget(L, mt);
    lua_CFunction function = lua_tocfunction(L, -1);
    if (function && lua_getupvalue(L, -1, 1)) {
        lua_pop(L, 1);
        function = nullptr;
    }
    lua_pop(L, 1);
    return function;
}

void setClassEvent(lua_State* L, int mt, const char* event, lua_CFunction function, int lookup) {
    lua_pushstring(L, event);
    lua_newtable(L);  // the function table, built on first use
    lua_pushvalue(L, mt);
    lua_pushvalue(L, lookup);
    lua_pushstring(L, ".isclass");
    lua_pushnil(L);  // the class table, once there is one
    lua_pushcclosure(L, function, 5);
    lua_rawset(L, mt);
}

void installClassEvents(lua_State* L, int mt) {
    if (hasClassEvents(L, mt)) {
        return;
    }
    auto* lookup = new (lua_newuserdata(L, sizeof(ClassLookup))) ClassLookup;
    const int lookupIndex = lua_gettop(L);
    lookup->toluaIndex = toluaEvent(L, mt, "__index");
    lookup->toluaNewIndex = toluaEvent(L, mt, "__newindex");
    setClassEvent(L, mt, "__index", classIndexEvent, lookupIndex);
    setClassEvent(L, mt, "__newindex", classNewIndexEvent, lookupIndex);
    lua_pop(L, 1);
    if (pushExistingPeerless(L, mt)) {  // a class registered again
        copyProxyEvents(L, mt, lua_gettop(L));
        lua_pop(L, 1);
    }
}

// Replaces the module field (the class metatable) with a class table.
// Tells the class metatable's events which table is the class's own class
// table: the table on top.
void rememberClassTable(lua_State* L, int mt) {
    for (const char* event : {"__index", "__newindex"}) {
        lua_pushstring(L, event);
        lua_rawget(L, mt);
        lua_pushvalue(L, -2);
        if (!lua_setupvalue(L, -2, kClassTableUpvalue)) {
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
}

// True when the table at `index` is a class table over the class metatable
// at `mt`.
bool isClassTableOver(lua_State* L, int index, int mt) {
    if (!lua_istable(L, index) || !lua_getmetatable(L, index)) {
        return false;
    }
    const bool over = lua_rawequal(L, -1, mt);
    lua_pop(L, 1);
    lua_pushstring(L, ".isclass");
    lua_rawget(L, index);
    const bool marked = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return over && marked;
}

// Replaces the module field (the class metatable) with a class table; a
// class table that is there already (a class registered again) stays.
void replaceModuleField(lua_State* L, int module, const char* className, int mt, const char* luaTypeName) {
    lua_pushstring(L, className);
    lua_rawget(L, module);
    const bool isMetatable = lua_rawequal(L, -1, mt);
    if (!isMetatable) {
        if (isClassTableOver(L, lua_gettop(L), mt)) {
            rememberClassTable(L, mt);
        }
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, ".isclass");
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pushvalue(L, mt);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_pushstring(L, luaTypeName);
    lua_rawset(L, LUA_REGISTRYINDEX);
    rememberClassTable(L, mt);
    lua_pushstring(L, className);
    lua_insert(L, -2);
    lua_rawset(L, module);
}

}  // namespace

void invalidateClassLookups(lua_State* L) {
    const int top = lua_gettop(L);
    resetPeerlessIndexes(L);
    pushRegistryTable(L, kBuiltLookupsKey);
    const int built = top + 1;
    const int count = static_cast<int>(lua_objlen(L, built));
    if (count == 0) {  // as while the registrars run
        lua_settop(L, top);
        return;
    }
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, built, i);
        lua_pushstring(L, "__index");
        lua_rawget(L, -2);
        if (lua_tocfunction(L, -1) == classIndexEvent) {
            lua_getupvalue(L, -1, kLookupUpvalue);
            static_cast<ClassLookup*>(lua_touserdata(L, -1))->built = false;
            lua_pop(L, 1);
            lua_newtable(L);
            lua_setupvalue(L, -2, kFunctionsUpvalue);
        }
        lua_pop(L, 2);
    }
    lua_pushstring(L, kBuiltLookupsKey);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_settop(L, top);
}

void installClassTable(lua_State* L, const char* className, const char* luaTypeName) {
    if (!L || !luaTypeName) {
        return;
    }
    const int top = lua_gettop(L);
    luaL_getmetatable(L, luaTypeName);
    if (lua_istable(L, -1)) {
        const int mt = top + 1;
        installClassEvents(L, mt);
        if (className && top > 0 && lua_istable(L, top)) {
            replaceModuleField(L, top, className, mt, luaTypeName);
        }
        invalidateClassLookups(L);
    }
    lua_settop(L, top);
}

int isClassTableOf(lua_State* L, int lo, const char* luaTypeName, int def, tolua_Error* err) {
    const int index = luaAbsoluteIndex(L, lo);
    const void* table = lua_istable(L, index) ? lua_topointer(L, index) : nullptr;
    if (table && passedBefore(table, luaTypeName, CheckedValue::ClassTable)) {
        return 1;
    }
    if (tolua_isusertable(L, lo, luaTypeName, def, err)) {
        // Only a table the registry names keeps passing: a script may
        // take ".isclass" off a table of its own.
        rememberPassed(L, table, luaTypeName, CheckedValue::ClassTable);
        return 1;
    }
    if (!lua_istable(L, index)) {
        return 0;
    }
    lua_pushstring(L, ".isclass");
    lua_rawget(L, index);
    const bool marked = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!marked || !lua_getmetatable(L, index)) {
        return 0;
    }
    lua_pushstring(L, luaTypeName);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool ofClass = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return ofClass ? 1 : 0;
}

void setProxyMetatable(lua_State* L, int proxy, int mt) {
    proxy = luaAbsoluteIndex(L, proxy);
    mt = luaAbsoluteIndex(L, mt);
    lua_getfenv(L, proxy);
    const bool peer = !lua_rawequal(L, -1, TOLUA_NOPEER);
    lua_pop(L, 1);
    if (peer) {
        lua_pushvalue(L, mt);
    } else {
        pushPeerlessMetatable(L, mt);
    }
    lua_setmetatable(L, proxy);
}

bool pushProxyClassMetatable(lua_State* L, int proxy) {
    if (!lua_getmetatable(L, proxy)) {
        return false;
    }
    const int metatable = lua_gettop(L);
    if (lua_istable(L, metatable) && pushClassMetatableOf(L, metatable)) {
        lua_remove(L, metatable);
    }
    return true;
}

void matchProxyMetatableToPeer(lua_State* L, int proxy) {
    proxy = luaAbsoluteIndex(L, proxy);
    if (lua_type(L, proxy) != LUA_TUSERDATA || !lua_getmetatable(L, proxy)) {
        return;
    }
    const int top = lua_gettop(L);
    if (lua_istable(L, top) && pushClassMetatableOf(L, top)) {
        setProxyMetatable(L, proxy, -1);
    }
    lua_settop(L, top - 1);
}

}  // namespace duroz2d
