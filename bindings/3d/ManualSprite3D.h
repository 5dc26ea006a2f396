#pragma once

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Sprite3DCache.h"

namespace duroz2d {

// Give the object back to the engine and clear its Lua proxy first, so a
// later call through it reads "invalid 'cobj'" instead of freed memory
// (and a collector of a Lua-owned one deletes nothing twice).
void destroyBundleForgettingProxy(Bundle3D* bundle);
void destroySprite3DCacheInstance();

}  // namespace duroz2d
