#pragma once
#include <lua.hpp>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Terrain.h"

namespace duroz2d {

// Fills the terrain description from the Lua table at `lo`: every key may
// be missing (see Terrain::TerrainData for what stays then). False, with a
// conversion line, when the value is no table.
bool luaToTerrainData(lua_State* L, int lo, Terrain::TerrainData* outValue, const char* funcName);

// Gives the bundle back to the engine and clears its Lua proxy first, so a
// later call through it reads "invalid 'cobj'" instead of freed memory
// (and a collector of a Lua-owned one deletes nothing twice).
void destroyBundleForgettingProxy(Bundle3D* bundle);

}  // namespace duroz2d
