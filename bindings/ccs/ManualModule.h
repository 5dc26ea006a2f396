#pragma once
#include <lua.hpp>

// The registrars of module "ccs" that its opener runs after the generated
// module registrar.

// The hand-written functions of the "ccs" classes, in their fixed order.
// Returns 0, at once for a null state.
int lua_duroz2dx_studio_registerManual(lua_State* L);
