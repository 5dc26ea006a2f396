// "create" of cc.MenuItemImage: no image, two or three image files.
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItemImage.bind.h"
#include "engine/2d/MenuItem.h"

using namespace duroz2d;

namespace {

bool stringArgs(lua_State* L, int first, int last) {
    tolua_Error err;
    for (int index = first; index <= last; ++index) {
        if (!tolua_isstring(L, index, 0, &err)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int tolua_duroz2d_MenuItemImage_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemImage>(L, wrapper, true);
    const int argc = lua_gettop(L) - 1;
    MenuItemImage* item = nullptr;
    if (argc == 0) {
        item = MenuItemImage::create();
    } else if (argc == 2 && stringArgs(L, 2, 3)) {
        const std::string normal = toStringOrEmpty(L, 2, nullptr);
        const std::string selected = toStringOrEmpty(L, 3, nullptr);
        item = MenuItemImage::create(normal, selected);
    } else if (argc == 3) {
        tolua_Error err;
        for (int index = 2; index <= 4; ++index) {
            if (!tolua_isstring(L, index, 0, &err)) {
                raiseCheckFailure(L, wrapper, &err, true);
            }
        }
        const std::string normal = toStringOrEmpty(L, 2, nullptr);
        const std::string selected = toStringOrEmpty(L, 3, nullptr);
        const std::string disabled = toStringOrEmpty(L, 4, nullptr);
        item = MenuItemImage::create(normal, selected, disabled);
    } else {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemImage:create", argc, 0);
    }
    nativeObjectToLua(L, "cc.MenuItemImage", item);
    return 1;
}
