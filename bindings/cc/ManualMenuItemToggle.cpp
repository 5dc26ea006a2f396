// "create" of cc.MenuItemToggle: a toggle of any number of items, the first selected.
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItemToggle.bind.h"
#include "engine/2d/MenuItem.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

int tolua_duroz2d_MenuItemToggle_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemToggle>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc < 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemToggle:create", argc, 1);
    }
    MenuItemToggle* toggle = MenuItemToggle::create();
    if (!toggle) {
        return 0;
    }
    Vector<MenuItem*> items;
    collectObjectArgs(L, argc, "cc.MenuItem", wrapper, &items);
    for (MenuItem* item : items) {
        toggle->addSubItem(item);
    }
    toggle->setSelectedIndex(0);
    nativeObjectToLua(L, "cc.MenuItemToggle", toggle);
    return 1;
}
