// "create" of cc.MenuItemFont: the item of a text.
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItemFont.bind.h"
#include "engine/2d/MenuItem.h"

using namespace duroz2d;

int tolua_duroz2d_MenuItemFont_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemFont>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemFont:create", argc, 1);
    }
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    const std::string text = toStringOrEmpty(L, 2, nullptr);
    nativeObjectToLua(L, "cc.MenuItemFont", MenuItemFont::create(text));
    return 1;
}
