#pragma once
#include <lua.hpp>

namespace duroz2d {
class Sprite3D;

// Pushes the sprite's own box as a "cc.AABB" that Lua does not own: valid
// while the sprite lives; writing its fields changes the sprite's box.
void pushSpriteBox(lua_State* L, Sprite3D* sprite);
}  // namespace duroz2d

// The value classes "cc.AABB", "cc.OBB" and "cc.Ray" of module "cc".
int lua_duroz2dx_3d_registerManualClasses(lua_State* L);
