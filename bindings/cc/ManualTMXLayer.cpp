// The tile layer's functions the generated shape has no form for:
// "getTileGIDAt" (two results) and "setTiles" (a raw array).
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "bindings/cc/ManualTMXLayer.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/TMXLayer.bind.h"
#include "engine/2d/TMXLayer.h"
#include "script/LuaBasicConversions.h"

using namespace duroz2d;

int lua_duroz2dx_TMXLayer_getTileGIDAt(lua_State* L) {
    return tileGidAt<TMXLayer>(L, __func__, "cc.TMXLayer:getTileGIDAt");
}

// The layer keeps a copy of the GIDs, and takes only as many as the table
// holds: a short table never has the layer read past its end.
int lua_duroz2dx_TMXLayer_setTiles(lua_State* L) {
    const char* wrapper = __func__;
    auto* layer = checkSelf<TMXLayer>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, "cc.TMXLayer:setTiles", 1);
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
