#pragma once

#include <lua.hpp>
#include <tolua++.h>

// The checks of a hand-written function's object argument, with the texts
// its failures raise: every hand-written file of module "cc" shares them.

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

// Raises "#ferror in function '<wrapper>'." (and a line feed when asked)
// with the error record.
void raiseCheckFailure(lua_State* L, const char* wrapper, tolua_Error* err, bool endsLine = false);

}  // namespace duroz2d
