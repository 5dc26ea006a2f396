#pragma once
#include <lua.hpp>

// The registrars of the network objects, which the network module opener
// calls in this order.
int registerPreloadedModules(lua_State* L);
int preloadSocketScripts(lua_State* L);
int lua_duroz2dx_WebSocket_registerClass(lua_State* L);
int lua_duroz2dx_WebSocket_registerManual(lua_State* L);
int lua_duroz2dx_XMLHttpRequest_registerClass(lua_State* L);

namespace duroz2d {

// A string argument that may not be nil: tolua++'s string check lets nil
// through, so nil is refused here with the same "#ferror" message and an
// error record naming the argument and 'string'.
void requireStringArg(lua_State* L, int index, const char* wrapper);

}  // namespace duroz2d
