#pragma once

#include <lua.hpp>
#include <tolua++.h>

#include "script/LuaTypeNameTraits.h"

// The checks of a hand-written function's object argument and argument
// count, with the texts their failures raise: every hand-written file of
// module "cc" shares them.

namespace duroz2d {

// How a hand-written function names a null object in its message.
enum class NullObjectText { SelfLf, Self, CobjLf, Cobj };

// The object of an instance function's argument 1, checked against the
// class: a failed check raises "#ferror in function '<wrapper>'." (with a
// line feed when asked) through tolua++, a null object the null-object
// text. Does not return when it raises.
void* selfObject(lua_State* L, const char* luaTypeName, const char* wrapper, NullObjectText nullText,
                 bool checkTextEndsLine = false);
// A static function's argument 1 must be the class table itself.
void requireClassTable(lua_State* L, const char* luaTypeName, const char* wrapper, bool checkTextEndsLine = false);

// The same two checks for a class with a Lua type name (its table's
// generated header names it): a wrapper passes its own name, __func__,
// and types neither that nor the class's Lua name.
template <class T>
T* checkSelf(lua_State* L, const char* wrapper, NullObjectText nullText, bool checkTextEndsLine = false) {
    return static_cast<T*>(selfObject(L, defaultLuaTypeName<T>(), wrapper, nullText, checkTextEndsLine));
}
template <class T>
void checkClassTable(lua_State* L, const char* wrapper, bool checkTextEndsLine = false) {
    requireClassTable(L, defaultLuaTypeName<T>(), wrapper, checkTextEndsLine);
}

// The self check of a function whose texts name it in two ways: a failed
// check names `checkName`, a null object (its "invalid 'self'" text ends
// in a line feed) `nullName`.
void* selfObjectNamed(lua_State* L, const char* luaTypeName, const char* checkName, const char* nullName,
                      bool checkTextEndsLine = false);
template <class T>
T* checkSelfNamed(lua_State* L, const char* checkName, const char* nullName, bool checkTextEndsLine = false) {
    return static_cast<T*>(selfObjectNamed(L, defaultLuaTypeName<T>(), checkName, nullName, checkTextEndsLine));
}

// Raises "#ferror in function '<wrapper>'." (and a line feed when asked)
// with the error record.
void raiseCheckFailure(lua_State* L, const char* wrapper, tolua_Error* err, bool endsLine = false);

// The forms of the wrong-count message "<name> has wrong number of
// arguments: <argc>, was expecting <expected>", which scripts match as they
// stand: they differ in how the text ends, and one lacks the "has".
enum class WrongCount {
    Method,      // " \n", as the generated instance wrappers end it
    Static,      // "\n ", as the generated static wrappers of one form do
    Overloads,   // nothing, as the generated static wrappers of several forms do
    Line,        // "\n"
    WithoutHas,  // "<name> wrong number of arguments: ...\n"
};

// Raises the wrong-count message in its form. Returns only to let a
// wrapper write `return raiseWrongCount(...)`: it never returns.
int raiseWrongCount(lua_State* L, WrongCount form, const char* debugName, int argc, int expected);

// Raises the wrong-count message unless argc (the arguments after the
// first) is the one expected.
void requireArgCount(lua_State* L, WrongCount form, const char* debugName, int expected);

}  // namespace duroz2d
