#pragma once
#include <lua.hpp>

// The module registrars that the Lua stack's set-up and the second
// registration stage call. They live with the bindings (bindings/<module>/);
// the script library only declares them, so every executable that creates
// a LuaStack links duroz_bindings as well.

// First stage, in LuaStack::setUp's order.
int lua_duroz2dx_registerModule(lua_State* L);
int lua_duroz2dx_gl_registerModule(lua_State* L);
int registerManualExtensions(lua_State* L);
int registerUtilsModule(lua_State* L);
int registerMathFunctions(lua_State* L);
int lua_duroz2dx_experimental_registerModule(lua_State* L);
int lua_duroz2dx_experimental_registerManual(lua_State* L);
int lua_duroz2dx_gl_GLNode_registerManual(lua_State* L);

// Second stage (registerBindingModules): each opens its module only when
// the global "_G" is a table and leaves the Lua stack as it found it.
int lua_duroz2dx_durozdenshion_openModule(lua_State* L);
int lua_duroz2dx_network_openModule(lua_State* L);
int lua_duroz2dx_studio_openModule(lua_State* L);
int lua_duroz2dx_ui_openModule(lua_State* L);
int lua_duroz2dx_3d_openModule(lua_State* L);
int lua_duroz2dx_audioengine_openModule(lua_State* L);
