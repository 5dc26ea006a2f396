#include "bindings/ccs/ManualActionTimeline.h"

#include <cmath>

#include <tolua++.h>

#include "script/LuaBasicConversions.h"
#include "script/LuaTableFields.h"

namespace duroz2d {

namespace {

int indexField(lua_State* L, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, -2);
    int value = 0;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        double number = std::trunc(lua_tonumber(L, -1));
        // Out of range (or not a number at all) reads as 0, never as undefined.
        value = number >= -2147483648.0 && number <= 2147483647.0 ? static_cast<int>(number) : 0;
    }
    lua_pop(L, 1);
    return value;
}

}  // namespace

bool luaToAnimationInfo(lua_State* L, int lo, durozstudio::timeline::AnimationInfo* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    lua_pushvalue(L, lo);
    lua_pushstring(L, "name");
    lua_rawget(L, -2);
    int kind = lua_type(L, -1);
    outValue->name = kind == LUA_TSTRING || kind == LUA_TNUMBER ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    outValue->startIndex = indexField(L, "startIndex");
    outValue->endIndex = indexField(L, "endIndex");
    lua_pop(L, 1);
    return true;
}

void animationInfoToLua(lua_State* L, const durozstudio::timeline::AnimationInfo& info) {
    if (!L) {
        return;
    }
    lua_newtable(L);
    lua_pushstring(L, "name");
    lua_pushstring(L, info.name.c_str());
    lua_rawset(L, -3);
    lua_pushstring(L, "startIndex");
    lua_pushnumber(L, info.startIndex);
    lua_rawset(L, -3);
    lua_pushstring(L, "endIndex");
    lua_pushnumber(L, info.endIndex);
    lua_rawset(L, -3);
}

}  // namespace duroz2d
