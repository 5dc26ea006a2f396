// "create" of cc.MenuItemLabel: the item around a label node.
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItemLabel.bind.h"
#include "engine/2d/MenuItem.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

int tolua_duroz2d_MenuItemLabel_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemLabel>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemLabel:create", argc, 1);
    }
    nativeObjectToLua(L, "cc.MenuItemLabel", MenuItemLabel::create(nodeArg(L, 2, wrapper)));
    return 1;
}
