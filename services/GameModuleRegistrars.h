#pragma once
#include <lua.hpp>

// The registrars of the game's own Lua classes, which the launch calls.
// They live with the bindings (bindings/game/); the services only declare
// them, so every executable that launches the game links duroz_bindings.

// The game services as Lua globals: every class but "ScriptCallback", then
// "ScriptCallback" by itself. Each returns 1.
int lua_brinmar_engine_registerModule(lua_State* L);
int lua_brinmar_engine_registerManual(lua_State* L);

// The game's scene-node classes as Lua globals, then its text field. Each
// returns 1.
int lua_brinmar_ui_registerModule(lua_State* L);
int lua_brinmar_ui_registerManual(lua_State* L);
