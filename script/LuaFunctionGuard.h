#pragma once
#include <lua.hpp>

namespace duroz2d {

// Calls the bound function. A C++ exception that leaves it is raised as a
// Lua error whose message is the place of the Lua code that called the
// function (as luaL_error gives it), the exception's class and its what()
// text. Lua's own errors pass through untouched: they are no
// std::exception.
int callGuarded(lua_State* L, lua_CFunction function);

// A bound function as it is registered into Lua. Our Lua is the C++ build:
// its own errors unwind as C++ exceptions, and any other exception that
// reaches a protected call is caught there whole, without the message
// handler and with a stray value in place of the error, so the script dies
// without a word. Each instance is a thunk into the one guarded call.
template <lua_CFunction F>
int guardedFunction(lua_State* L) {
    return callGuarded(L, F);
}

}  // namespace duroz2d
