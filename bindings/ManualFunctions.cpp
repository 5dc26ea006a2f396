#include "bindings/ManualFunctions.h"

#include "script/ToluaClassTables.h"

namespace duroz2d {

void addManualFunctions(lua_State* L, const char* luaTypeName, std::initializer_list<ManualFunction> functions) {
    lua_pushstring(L, luaTypeName);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        for (const ManualFunction& entry : functions) {
            lua_pushstring(L, entry.name);
            lua_pushcfunction(L, entry.function);
            lua_rawset(L, -3);
        }
        invalidateClassLookups(L);
    }
    lua_pop(L, 1);
}

}  // namespace duroz2d
