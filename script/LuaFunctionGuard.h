#pragma once
#include <exception>

#include <lua.hpp>

namespace duroz2d {

// Pushes the message of the Lua error that a C++ exception leaving a bound
// function becomes: the place of the Lua code that called the function, as
// luaL_error gives it, the exception's class and its what() text.
void pushExceptionMessage(lua_State* L, const std::exception& exception);

// A bound function as it is registered into Lua. Our Lua is the C++ build:
// its own errors unwind as C++ exceptions, and any other exception that
// reaches a protected call is caught there whole, without the message
// handler and with a stray value in place of the error, so the script dies
// without a word. An exception that leaves F is raised as a Lua error
// instead, with its text and the caller's place. Lua's own errors pass
// through untouched (they are no std::exception).
template <lua_CFunction F>
int guardedFunction(lua_State* L) {
    try {
        return F(L);
    } catch (const std::exception& exception) {
        pushExceptionMessage(L, exception);
    }
    return lua_error(L);
}

}  // namespace duroz2d
