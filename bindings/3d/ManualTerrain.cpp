// The hand-written functions of cc.Terrain and cc.Bundle3D: the terrain
// made from a description table, its height (with the normal as a second
// result), a model's triangles; and the bundle's end that leaves no proxy
// pointing at a freed bundle.
#include <string>

#include "bindings/3d/GeneratedBindings.h"
#include "bindings/3d/ManualTerrain.h"
#include "bindings/cc/ManualModule.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Terrain.h"
#include "engine/base/Log.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaTableFields.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace duroz2d {

namespace {

// A string field of the description: strings and numbers (as their text),
// anything else the empty string.
std::string stringField(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_gettable(L, table);
    std::string value;
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        value = lua_tostring(L, -1);
    }
    lua_pop(L, 1);
    return value;
}

// A number field: lua_tonumber of any value that is there (0 for one that
// is no number); `fallback` when the key is nil.
double numberField(lua_State* L, int table, const char* key, double fallback) {
    lua_pushstring(L, key);
    lua_gettable(L, table);
    const double value = lua_isnil(L, -1) ? fallback : lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

void readDetailMaps(lua_State* L, int table, Terrain::TerrainData* data) {
    lua_pushstring(L, "_detailMaps");
    lua_gettable(L, table);
    if (lua_istable(L, -1)) {
        const int maps = lua_gettop(L);
        const int count = static_cast<int>(lua_objlen(L, maps));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, maps, i);
            if (lua_istable(L, -1)) {
                if (i > Terrain::kMaxDetailMaps) {
                    log("Terrain: detail map %d is left out: a terrain has %d slots", i, Terrain::kMaxDetailMaps);
                } else {
                    const int element = lua_gettop(L);
                    Terrain::DetailMap& slot = data->_detailMaps[i - 1];
                    slot._detailMapSrc = stringField(L, element, "_detailMapSrc");
                    slot._detailMapSize = static_cast<float>(numberField(L, element, "_detailMapSize", 0.0));
                }
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

bool luaToTerrainData(lua_State* L, int lo, Terrain::TerrainData* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    const int table = lo;
    lua_pushstring(L, "_chunkSize");
    lua_gettable(L, table);
    if (!lua_isnil(L, -1)) {
        luaToSize(L, lua_gettop(L), &outValue->_chunkSize, funcName);
    }
    lua_pop(L, 1);
    outValue->_heightMapSrc = stringField(L, table, "_heightMapSrc");
    outValue->_alphaMapSrc = stringField(L, table, "_alphaMapSrc");
    readDetailMaps(L, table, outValue);
    outValue->_mapHeight = static_cast<float>(numberField(L, table, "_mapHeight", 2.0));
    outValue->_mapScale = static_cast<float>(numberField(L, table, "_mapScale", 0.1));
    const double amount = numberField(L, table, "_detailMapAmount", 0.0);
    outValue->_detailMapAmount = amount >= 2147483647.0 ? 2147483647 : amount <= -2147483648.0 ? -2147483647 - 1
                                                                                                 : static_cast<int>(amount);
    outValue->_skirtHeightRatio = static_cast<float>(numberField(L, table, "_skirtHeightRatio", 1.0));
    return true;
}

void destroyBundleForgettingProxy(Bundle3D* bundle) {
    if (!bundle) {
        return;
    }
    forgetSingletonProxy(bundle, "cc.Bundle3D");
    Bundle3D::destroyBundle(bundle);
}

}  // namespace duroz2d

int lua_duroz2dx_3d_Terrain_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<Terrain>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1 && argc != 2) {
        return raiseWrongCount(L, WrongCount::Static, "cc.Terrain:create", argc, 1);
    }
    Terrain* terrain = nullptr;
    bool ok = false;
    {
        Terrain::TerrainData data;
        ok = luaToTerrainData(L, 2, &data, "");
        int32_t fixedType = 1;
        if (argc == 2) {
            ok = luaToInt32(L, 3, &fixedType, "cc.Terrain:create") && ok;
        }
        if (ok) {
            terrain = Terrain::create(data, static_cast<Terrain::CrackFixedType>(fixedType));
        }
    }
    if (!ok) {
        return luaL_error(L, "invalid arguments in function '%s'", wrapper);
    }
    nativeObjectToLua(L, "cc.Terrain", terrain);
    return 1;
}

int lua_duroz2dx_3d_Terrain_getHeight(lua_State* L) {
    auto* terrain = checkSelf<Terrain>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    const char* debugName = "cc.Terrain:getHeight";
    if (argc == 1) {
        Vec2 point;
        if (luaToVec2(L, 2, &point, debugName)) {
            lua_pushnumber(L, terrain->getHeight(point));
            return 1;
        }
    }
    if (argc == 2) {
        Vec2 point;
        Vec3* storage = nullptr;
        if (luaToVec2(L, 2, &point, debugName) && luaToNativeObject(L, 3, "cc.Vec3", &storage, debugName)) {
            // No Lua class is a Vec3 object: only nil comes here, and the
            // normal then goes to local storage and back as a new table.
            Vec3 local;
            Vec3* normal = storage ? storage : &local;
            lua_pushnumber(L, terrain->getHeight(point, normal));
            vec3ToLua(L, *normal);
            return 2;
        }
        double x = 0;
        double z = 0;
        if (luaToNumber(L, 2, &x, debugName) && luaToNumber(L, 3, &z, debugName)) {
            lua_pushnumber(L, terrain->getHeight(static_cast<float>(x), static_cast<float>(z)));
            return 1;
        }
    }
    if (argc == 3) {
        double x = 0;
        double z = 0;
        Vec3 normal;
        if (luaToNumber(L, 2, &x, debugName) && luaToNumber(L, 3, &z, debugName) && luaToVec3(L, 4, &normal, "")) {
            lua_pushnumber(L, terrain->getHeight(static_cast<float>(x), static_cast<float>(z), &normal));
            vec3ToLua(L, normal);
            return 2;
        }
    }
    return raiseWrongCount(L, WrongCount::Method, debugName, argc, 2);
}

int lua_duroz2dx_3d_Bundle3D_getTrianglesList(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<Bundle3D>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        return raiseWrongCount(L, WrongCount::Static, "cc.Bundle3D:getTrianglesList", argc, 1);
    }
    std::string path;
    if (!luaToStdString(L, 2, &path, "cc.Bundle3D:getTrianglesList")) {
        return luaL_error(L, "invalid arguments in function '%s'", wrapper);
    }
    vec3VectorToLua(L, Bundle3D::getTrianglesList(path));
    return 1;
}
