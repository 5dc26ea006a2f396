// The creator of "cc.Properties", whose root object belongs to its proxy,
// the collector that deletes it, and the proxies of its namespaces.
#include <string>

#include "bindings/cc/ArgumentChecks.h"
#include "bindings/cc/Properties.bind.h"
#include "bindings/cc/ManualProperties.h"
#include "engine/renderer/Properties.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

const char kLuaType[] = "cc.Properties";
// Registry table from a namespace's proxy (a weak key) to the proxy that
// owns its root.
const char kRootLinks[] = "duroz.Properties.roots";

void pushRootLinks(lua_State* L) {
    lua_pushstring(L, kRootLinks);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "__mode");
    lua_pushstring(L, "k");
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    lua_pushstring(L, kRootLinks);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void pushPropertiesNamespace(lua_State* L, Properties* space) {
    nativeObjectToLua(L, kLuaType, space);
    const int child = lua_gettop(L);
    if (!space || !lua_isuserdata(L, child) || !lua_isuserdata(L, 1)) {
        return;
    }
    pushRootLinks(L);
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);  // the root's proxy, when argument 1 is a namespace itself
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushvalue(L, 1);
    }
    if (!lua_rawequal(L, -1, child)) {
        lua_pushvalue(L, child);
        lua_insert(L, -2);
        lua_rawset(L, -3);
    }
    lua_settop(L, child);
}

int collectProperties(lua_State* L) {
    delete static_cast<Properties*>(tolua_tousertype(L, 1, nullptr));
    return 0;
}

void addPropertiesCollector(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kLuaType);
    if (lua_istable(L, -1)) {
        tolua_function(L, ".collector", collectProperties);
    }
    lua_pop(L, 1);
}

}  // namespace duroz2d

using namespace duroz2d;

int lua_duroz2dx_Properties_createNonRefCounted(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.Properties:createNonRefCounted";
    checkClassTable<Properties>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Static, debugName, argc, 1);
    }
    std::string path;
    if (!luaToStdString(L, 2, &path, debugName)) {
        luaL_error(L, "invalid arguments in function '%s'", __func__);
    }
    Properties* root = Properties::createNonRefCounted(path);
    nativeObjectToLua(L, kLuaType, root);
    if (root) {
        tolua_register_gc(L, lua_gettop(L));
    }
    return 1;
}

