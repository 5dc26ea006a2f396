// Polygon information traced from an image, owned by its proxy, and the
// fields "rect" and "filename" of "cc.PolygonInfo".
#include <new>
#include <string>

#include "bindings/cc/Image.bind.h"
#include "bindings/cc/ArgumentChecks.h"
#include "engine/2d/AutoPolygon.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaFunctionGuard.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

int lua_duroz2dx_get_PolygonInfo_rect(lua_State* L) {
    rectToLua(L, checkSelf<PolygonInfo>(L, __func__, NullObjectText::SelfLf)->getRect());
    return 1;
}

int lua_duroz2dx_set_PolygonInfo_rect(lua_State* L) {
    const char* wrapper = __func__;
    PolygonInfo* info = checkSelf<PolygonInfo>(L, wrapper, NullObjectText::SelfLf);
    if (lua_gettop(L) != 2) {
        return 0;
    }
    tolua_Error err;
    if (!tolua_istable(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    Rect rect;
    luaToRect(L, 2, &rect, "");
    info->setRect(rect);
    return 0;
}

int lua_duroz2dx_get_PolygonInfo_filename(lua_State* L) {
    tolua_pushstring(L, checkSelf<PolygonInfo>(L, __func__, NullObjectText::SelfLf)->getFilename().c_str());
    return 1;
}

int lua_duroz2dx_set_PolygonInfo_filename(lua_State* L) {
    PolygonInfo* info = checkSelf<PolygonInfo>(L, __func__, NullObjectText::SelfLf);
    if (lua_gettop(L) != 2) {
        return 0;
    }
    std::string name;
    luaToStdString(L, 2, &name, "");
    info->setFilename(name);
    return 0;
}

}  // namespace

int lua_duroz2dx_AutoPolygon_generatePolygon(lua_State* L) {
    const char* debugName = "cc.AutoPolygon:generatePolygon";
    checkClassTable<AutoPolygon>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc < 1 || argc > 4) {
        raiseWrongCount(L, WrongCount::Static, debugName, argc, 1);
    }
    std::string file;
    Rect rect = Rect::ZERO;
    double epsilon = 2.0;
    double threshold = 0.05;
    bool ok = luaToStdString(L, 2, &file, debugName);
    if (argc >= 2) {
        ok = luaToRect(L, 3, &rect, debugName) && ok;
    }
    if (argc >= 3) {
        ok = luaToNumber(L, 4, &epsilon, debugName) && ok;
    }
    if (argc >= 4) {
        ok = luaToNumber(L, 5, &threshold, debugName) && ok;
    }
    if (!ok) {
        luaL_error(L, "invalid arguments in function '%s'", __func__);
    }
    auto* info = new (std::nothrow)
        PolygonInfo(AutoPolygon::generatePolygon(file, rect, static_cast<float>(epsilon), static_cast<float>(threshold)));
    nativeObjectToLua(L, defaultLuaTypeName<PolygonInfo>(), info);
    if (info) {
        // Owned by its proxy: the class's collector deletes it.
        tolua_register_gc(L, lua_gettop(L));
    }
    return 1;
}

// "cc.PolygonInfo" has fields and no hand-written functions; its collector
// comes with its class.
void lua_duroz2dx_PolygonInfo_registerManual(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, defaultLuaTypeName<PolygonInfo>());
    if (lua_istable(L, -1)) {
        tolua_variable(L, "rect", duroz2d::guardedFunction<lua_duroz2dx_get_PolygonInfo_rect>,
                       duroz2d::guardedFunction<lua_duroz2dx_set_PolygonInfo_rect>);
        tolua_variable(L, "filename", duroz2d::guardedFunction<lua_duroz2dx_get_PolygonInfo_filename>,
                       duroz2d::guardedFunction<lua_duroz2dx_set_PolygonInfo_filename>);
    }
    lua_pop(L, 1);
}
