#pragma once

#include "engine/2d/AtlasNode.h"
#include "engine/renderer/TextureAtlas.h"

namespace duroz2d {

// No Lua class stands for a texture atlas: a script gets nil rather than
// the node it asked.
inline TextureAtlas* atlasWithoutLuaForm(const AtlasNode*) { return nullptr; }

}  // namespace duroz2d
