// The tile-map functions the generated shape has no form for:
// "getTileGIDAt" (two results) and "setTiles" (a raw array) of
// cc.TMXLayer, and "getPropertiesForGID" of cc.TMXTiledMap.
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "bindings/cc/ManualTMXLayer.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/TMXLayer.bind.h"
#include "bindings/cc/TMXTiledMap.bind.h"
#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXTiledMap.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaValueConversions.h"

using namespace duroz2d;

namespace {

// These functions' wrong-count text ends in a blank and a line feed.
void requireOneArgument(lua_State* L, const char* debugName) {
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
    }
}

}  // namespace

int lua_duroz2dx_TMXLayer_getTileGIDAt(lua_State* L) {
    return tileGidAt<TMXLayer>(L, __func__, "cc.TMXLayer:getTileGIDAt");
}

// The layer keeps a copy of the GIDs, and takes only as many as the table
// holds: a short table never has the layer read past its end.
int lua_duroz2dx_TMXLayer_setTiles(lua_State* L) {
    const char* wrapper = __func__;
    auto* layer = checkSelf<TMXLayer>(L, wrapper, NullObjectText::Cobj);
    requireOneArgument(L, "cc.TMXLayer:setTiles");
    tolua_Error err;
    if (!tolua_istable(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    const size_t count = lua_objlen(L, 2);
    if (count == 0) {
        return luaL_error(L, "Table's len equal 0");
    }
    std::vector<uint32_t> tiles;
    try {
        tiles.resize(count);
    } catch (const std::bad_alloc&) {
        return luaL_error(L, "Allocate uint32_t array in the lua_duroz2dx_TMXLayer_setTiles failed!");
    }
    for (size_t i = 0; i < count; ++i) {
        const double value = tolua_tofieldnumber(L, 2, static_cast<int>(i + 1), 0);
        // Toward zero to 64 bits, of which the low 32 count; what no 64-bit
        // integer holds reads as 0.
        const double whole = std::trunc(value);
        const bool fits = whole > -9223372036854775808.0 && whole < 9223372036854775808.0;
        tiles[i] = fits ? static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(whole))) : 0;
    }
    layer->setTiles(tiles.data(), tiles.size());
    lua_settop(L, 1);
    return 1;
}

int lua_duroz2dx_TMXTiledMap_getPropertiesForGID(lua_State* L) {
    auto* map = checkSelf<TMXTiledMap>(L, __func__, NullObjectText::Cobj);
    requireOneArgument(L, "cc.TMXTiledMap:getPropertiesForGID");
    int32_t gid = 0;
    if (!luaToInt32(L, 2, &gid, "cc.TMXTiledMap:getPropertiesForGID")) {
        return 0;
    }
    valueToLua(L, map->getPropertiesForGID(gid));
    return 1;
}
