#pragma once
#include <lua.hpp>

#include "engine/3d/Terrain.h"

namespace duroz2d {

// Fills the terrain description from the Lua table at `lo`: every key may
// be missing (see Terrain::TerrainData for what stays then). False, with a
// conversion line, when the value is no table.
bool luaToTerrainData(lua_State* L, int lo, Terrain::TerrainData* outValue, const char* funcName);

}  // namespace duroz2d
