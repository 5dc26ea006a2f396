#pragma once
#include <tolua++.h>

namespace duroz2d {

// The bridge walks up metatables no further than this: a script can make a
// chain cyclic.
constexpr int kMaxMetatableDepth = 256;

// Class tables and the class metatables' index events, added on top of
// tolua++'s classes.
//
// tolua_cclass stores a class's metatable itself as its module field, and
// an index on that table does not reach the base classes. Once a class's
// functions are bound, installClassTable gives it:
//   - a class table of its own as the module field ("cc.Node"): a table
//     whose field ".isclass" is true and whose metatable is the class
//     metatable. The registry names it after the class, as it names the
//     metatable, so tolua_isusertable accepts it for exactly its own class
//     and tolua.type calls it "class cc.Node";
//   - index events on the class metatable. A proxy's lookup tries its peer
//     table (its Lua fields), then one table of every function of the class
//     and its bases, as tolua++'s lookup would find them (a subclass's
//     variable hides a base's function of the same name), then tolua++'s
//     own event (variable getters, numeric keys and the rest). A class
//     table's lookup asks that function table too; it and that of any other
//     table whose metatable the class metatable is (a subclass's metatable)
//     then walk from the table up its chain with raw lookups, a variable
//     getter after each level's fields. An assignment to a class table
//     lands in the class metatable, where proxies find it, unless a
//     variable setter up the chain takes it.
//
// The per-class function table is built on a class's first lookup and
// dropped by invalidateClassLookups, which every change to a class's
// functions in a state must call: installClassTable and addManualFunctions
// call it, and so does an assignment through a class table. A function
// stored straight into a class metatable by other code (tolua_function on
// a table obtained from the registry) reaches proxies at once under a name
// that no function table holds; under a name one holds (a replacement, or
// an override of a base's function) only after the next invalidation.
// tolua_beginmodule on a class table's field enters the class table, not
// the class metatable: code that adds to a registered class goes through
// the metatable (addManualFunctions) or the class table's assignment.

// Makes the field `className` of the module table on top of the stack the
// class table of the class registered under `luaTypeName` (when that field
// still holds the class metatable, as tolua_cclass left it), installs the
// index events on the class metatable and invalidates the class lookups.
// Does nothing for an unregistered type; leaves the stack as it was.
void installClassTable(lua_State* L, const char* className, const char* luaTypeName);

// The check of a static function's argument lo: the class table or the
// class metatable registered under exactly luaTypeName (tolua++'s own
// check), or any table with a non-nil ".isclass" whose metatable that class
// metatable is (a script's own class table over it). The class table of a
// subclass does not pass. On failure err holds tolua++'s record.
int isClassTableOf(lua_State* L, int lo, const char* luaTypeName, int def, tolua_Error* err);

// Tells the class lookups of the state that a class's functions may have
// changed: each function table is built afresh on its class's next lookup.
void invalidateClassLookups(lua_State* L);

// Proxies without a peer table. Such a proxy has nothing that could shadow
// a class's name, so its lookups need not run an index event of their own:
// it gets a second metatable of its class, "peerless", whose index event
// is a table of answers (every field tolua++'s lookup would find up the
// chain, filled on the first miss and emptied by invalidateClassLookups)
// that the VM looks up itself. The peerless metatable carries the class
// metatable's other events, has the class metatable as its metatable, and
// tolua++ knows it by the class's name and bases, so type checks, tolua.type
// and the collectors see the class. A class whose chain has variable
// getters or an operator[] keeps its class index event there too: those
// need the proxy. A proxy moves to the class metatable when it gets a peer
// (a field stored at it, tolua.setpeer) and back when tolua.setpeer takes
// the peer away.

// Sets the metatable of the proxy at `proxy` for the class metatable at
// `mt`: the peerless one when the proxy has no peer and the class's
// registration finished, else `mt` itself.
void setProxyMetatable(lua_State* L, int proxy, int mt);

// Pushes the class metatable of the proxy at `proxy` (its metatable, or
// the class metatable behind its peerless one) and returns true; false,
// with nothing pushed, for a value without a metatable.
bool pushProxyClassMetatable(lua_State* L, int proxy);

// After the peer of the proxy at `proxy` changed: moves it between its
// class's peerless metatable and the class metatable. Does nothing to
// anything else.
void matchProxyMetatableToPeer(lua_State* L, int proxy);

}  // namespace duroz2d
