// "getPropertiesForGID" of cc.TMXTiledMap: the tile's properties as a table.
#include <cstdint>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/TMXTiledMap.bind.h"
#include "engine/2d/TMXTiledMap.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaValueConversions.h"

using namespace duroz2d;

int lua_duroz2dx_TMXTiledMap_getPropertiesForGID(lua_State* L) {
    auto* map = checkSelf<TMXTiledMap>(L, __func__, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, "cc.TMXTiledMap:getPropertiesForGID", 1);
    int32_t gid = 0;
    if (!luaToInt32(L, 2, &gid, "cc.TMXTiledMap:getPropertiesForGID")) {
        return 0;
    }
    valueToLua(L, map->getPropertiesForGID(gid));
    return 1;
}
