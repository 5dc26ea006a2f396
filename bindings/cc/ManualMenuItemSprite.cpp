// "create" of cc.MenuItemSprite: the item of two or three nodes.
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItemSprite.bind.h"
#include "engine/2d/MenuItem.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

int tolua_duroz2d_MenuItemSprite_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemSprite>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2 && argc != 3) {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemSprite:create", argc, 3);
    }
    Node* normal = nodeArg(L, 2, wrapper);
    Node* selected = nodeArg(L, 3, wrapper);
    Node* disabled = argc == 3 ? nodeArg(L, 4, wrapper) : nullptr;
    nativeObjectToLua(L, "cc.MenuItemSprite", MenuItemSprite::create(normal, selected, disabled));
    return 1;
}
