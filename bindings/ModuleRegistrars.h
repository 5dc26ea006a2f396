#pragma once
#include <lua.hpp>

// The module registrars of every binding module, and the lists that hand
// them down to the script bridge and the game services, which run them in
// the lists' order without knowing them by name.

// Run by LuaStack::setUp, in this order.
int lua_duroz2dx_registerModule(lua_State* L);
int lua_duroz2dx_gl_registerModule(lua_State* L);
int registerManualExtensions(lua_State* L);
int registerUtilsModule(lua_State* L);
int registerMathFunctions(lua_State* L);
int lua_duroz2dx_experimental_registerModule(lua_State* L);
int lua_duroz2dx_experimental_registerManual(lua_State* L);
int lua_duroz2dx_gl_GLNode_registerManual(lua_State* L);

// Run by registerBindingModules (the second stage), in this order: each
// opens its module only when the global "_G" is a table and leaves the Lua
// stack as it found it.
int lua_duroz2dx_durozdenshion_openModule(lua_State* L);
int lua_duroz2dx_network_openModule(lua_State* L);
int lua_duroz2dx_studio_openModule(lua_State* L);
int lua_duroz2dx_ui_openModule(lua_State* L);
int lua_duroz2dx_3d_openModule(lua_State* L);
int lua_duroz2dx_audioengine_openModule(lua_State* L);

// Run by GameEngine::start: the game services as Lua globals, every class
// but "ScriptCallback", then "ScriptCallback" by itself. Each returns 1.
int lua_brinmar_engine_registerModule(lua_State* L);
int lua_brinmar_engine_registerManual(lua_State* L);

// Run by openGameUiModules: the game's scene-node classes as Lua globals,
// then its text field. Each returns 1.
int lua_brinmar_ui_registerModule(lua_State* L);
int lua_brinmar_ui_registerManual(lua_State* L);

namespace duroz2d {

// Installs the lists above in the script bridge and the game services.
// Every program that sets up a Lua stack or launches the game calls it
// first; calling it again changes nothing.
void installBindingRegistrars();

}  // namespace duroz2d
