#pragma once

#include "engine/3d/Sprite3DCache.h"

namespace duroz2d {

// Ends the sprite cache and clears its Lua proxy first, so a later call
// through it reads "invalid 'cobj'" instead of freed memory.
void destroySprite3DCacheInstance();

}  // namespace duroz2d
