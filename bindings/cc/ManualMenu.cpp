// The menu made from any number of items, and its alignment by counts per
// row or column.
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Menu.bind.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Value.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaValueConversions.h"

using namespace duroz2d;

namespace {

int argCount(lua_State* L) { return lua_gettop(L) - 1; }

}  // namespace

int tolua_duroz2d_Menu_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<Menu>(L, wrapper, true);
    const int argc = argCount(L);
    Menu* menu = nullptr;
    if (argc == 0) {
        menu = Menu::create();
    } else {
        Vector<MenuItem*> items;
        collectObjectArgs(L, argc, "cc.MenuItem", wrapper, &items, true);
        menu = Menu::createWithArray(items);
    }
    nativeObjectToLua(L, "cc.Menu", menu);
    return 1;
}

namespace {

// The menu's alignment functions name themselves differently in each of
// their messages.
struct AlignTexts {
    const char* checkName;
    const char* nullName;
    const char* countName;
    const char* wrapper;
};

int alignItems(lua_State* L, const AlignTexts& texts, void (Menu::*align)(const ValueVector&)) {
    auto* menu = checkSelfNamed<Menu>(L, texts.checkName, texts.nullName, true);
    const int argc = argCount(L);
    if (argc < 1) {
        luaL_error(L, "'%s' has wrong number of arguments in %s: %d, was expecting %d\n", texts.countName,
                   texts.wrapper, argc, 1);
    }
    ValueVector counts;
    if (luaArgsToValueVector(L, argc, &counts)) {
        (menu->*align)(counts);
    }
    return 0;
}

}  // namespace

int tolua_duroz2dx_Menu_alignItemsInRows(lua_State* L) {
    return alignItems(L, {"alignItemsInRows", "lua_duroz2dx_Menu_alignItemsInRows", "alignItemsInRows", __func__},
                      &Menu::alignItemsInRowsWithArray);
}

int tolua_duroz2dx_Menu_alignItemsInColumns(lua_State* L) {
    return alignItems(L, {__func__, __func__, "alignItemsInColumns", __func__}, &Menu::alignItemsInColumnsWithArray);
}
