// Sprites made from or given polygon information, and the creator whose
// forms include one of polygon information.
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Sprite.bind.h"
#include "engine/2d/AutoPolygon.h"
#include "engine/2d/Sprite.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

namespace {

// initWithPolygon and setPolygonInfo: the polygon information of argument 2.
const PolygonInfo& polygonArg(lua_State* L, const char* wrapper, const char* debugName) {
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
    }
    PolygonInfo* info = nullptr;
    if (!luaToNativeObject(L, 2, "cc.PolygonInfo", &info, debugName) || !info) {
        luaL_error(L, "invalid arguments in function '%s'", wrapper);
    }
    return *info;
}

}  // namespace

int lua_duroz2dx_Sprite_initWithPolygon(lua_State* L) {
    const char* wrapper = __func__;
    auto* sprite = checkSelf<Sprite>(L, wrapper, NullObjectText::Cobj);
    const PolygonInfo& info = polygonArg(L, wrapper, "cc.Sprite:initWithPolygon");
    tolua_pushboolean(L, sprite->initWithPolygon(info));
    return 1;
}

int lua_duroz2dx_Sprite_setPolygonInfo(lua_State* L) {
    const char* wrapper = __func__;
    auto* sprite = checkSelf<Sprite>(L, wrapper, NullObjectText::Cobj);
    sprite->setPolygonInfo(polygonArg(L, wrapper, "cc.Sprite:setPolygonInfo"));
    lua_settop(L, 1);
    return 1;
}

int lua_duroz2dx_Sprite_create(lua_State* L) {
    const char* debugName = "cc.Sprite:create";
    checkClassTable<Sprite>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    std::string file;
    if (argc == 1 && luaToStdString(L, 2, &file, debugName)) {
        nativeObjectToLua(L, "cc.Sprite", Sprite::create(file));
        return 1;
    }
    if (argc == 0) {
        nativeObjectToLua(L, "cc.Sprite", Sprite::create());
        return 1;
    }
    PolygonInfo* info = nullptr;
    if (argc == 1 && luaToNativeObject(L, 2, "cc.PolygonInfo", &info, debugName) && info) {
        nativeObjectToLua(L, "cc.Sprite", Sprite::create(*info));
        return 1;
    }
    Rect rect;
    if (argc == 2) {
        const bool fileRead = luaToStdString(L, 2, &file, debugName);
        const bool rectRead = luaToRect(L, 3, &rect, debugName);
        if (fileRead && rectRead) {
            nativeObjectToLua(L, "cc.Sprite", Sprite::create(file, rect));
            return 1;
        }
    }
    raiseWrongCount(L, WrongCount::Overloads, debugName, argc, 2);
    return 0;
}
