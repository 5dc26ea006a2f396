// "getTileGIDAt" of ccexp.TMXLayer: the tile's GID and its flip bits, two
// results the generated shape has no form for.
#include <cstdint>

#include "bindings/cc/ManualExtensions.h"
#include "bindings/ccexp/GeneratedBindings.h"
#include "engine/2d/experimental/TMXLayer.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaBasicConversions.h"

using duroz2d::experimental::TMXLayer;

int lua_duroz2dx_experimental_TMXLayer_getTileGIDAt(lua_State* L) {
    const char* wrapper = "lua_duroz2dx_experimental_TMXLayer_getTileGIDAt";
    const char* debugName = "ccexp.TMXLayer:getTileGIDAt";
    auto* layer = static_cast<TMXLayer*>(
        duroz2d::selfObject(L, "ccexp.TMXLayer", wrapper, duroz2d::NullObjectText::Cobj));
    const int argc = lua_gettop(L) - 1;
    duroz2d::Vec2 position;
    if (argc == 1) {
        if (!duroz2d::luaToVec2(L, 2, &position, debugName)) {
            return 0;
        }
        const int gid = layer->getTileGIDAt(position, nullptr);
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<int32_t>(gid)));
        lua_pushnumber(L, 0);
        return 2;
    }
    if (argc == 2) {
        int32_t flags = 0;
        const bool positionRead = duroz2d::luaToVec2(L, 2, &position, debugName);
        const bool flagsRead = duroz2d::luaToInt32(L, 3, &flags, debugName);
        if (!positionRead || !flagsRead) {
            return 0;
        }
        auto engineFlags = static_cast<duroz2d::TMXTileFlags_>(static_cast<uint32_t>(flags));
        const int gid = layer->getTileGIDAt(position, &engineFlags);
        flags = static_cast<int32_t>(static_cast<uint32_t>(engineFlags));
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<uint32_t>(gid)));
        lua_pushnumber(L, static_cast<lua_Number>(flags));
        return 2;
    }
    return luaL_error(L, "%s has wrong number of arguments: %d, was expecting %d \n", debugName, argc, 1);
}
