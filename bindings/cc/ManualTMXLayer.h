#pragma once
#include <cstdint>

#include <lua.hpp>

#include "bindings/cc/ManualModule.h"
#include "engine/2d/TMXXMLParser.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"

namespace duroz2d {

// "getTileGIDAt" of both tile layer kinds: the tile's GID and its flip
// bits, two results the generated shape has no form for. With only a
// position the second result is 0; with flags as well, the flags after
// the call.
template <class Layer>
int tileGidAt(lua_State* L, const char* wrapper, const char* debugName) {
    auto* layer = checkSelf<Layer>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    Vec2 position;
    if (argc == 1) {
        if (!luaToVec2(L, 2, &position, debugName)) {
            return 0;
        }
        const auto gid = layer->getTileGIDAt(position, nullptr);
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<int32_t>(gid)));
        lua_pushnumber(L, 0);
        return 2;
    }
    if (argc == 2) {
        int32_t flags = 0;
        const bool positionRead = luaToVec2(L, 2, &position, debugName);
        const bool flagsRead = luaToInt32(L, 3, &flags, debugName);
        if (!positionRead || !flagsRead) {
            return 0;
        }
        auto engineFlags = static_cast<TMXTileFlags_>(static_cast<uint32_t>(flags));
        const auto gid = layer->getTileGIDAt(position, &engineFlags);
        flags = static_cast<int32_t>(static_cast<uint32_t>(engineFlags));
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<uint32_t>(gid)));
        lua_pushnumber(L, static_cast<lua_Number>(flags));
        return 2;
    }
    return raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
}

}  // namespace duroz2d
