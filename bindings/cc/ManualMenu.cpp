// Creators of menus and menu items from any number of arguments, the
// menu's alignment by counts per row or column, and the layer multiplexer.
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItemImage.bind.h"
#include "bindings/cc/MenuItemLabel.bind.h"
#include "bindings/cc/MenuItemFont.bind.h"
#include "bindings/cc/MenuItemSprite.bind.h"
#include "bindings/cc/MenuItemToggle.bind.h"
#include "bindings/cc/Menu.bind.h"
#include "bindings/cc/Layer.bind.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Value.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaValueConversions.h"

using namespace duroz2d;

namespace {

int argCount(lua_State* L) { return lua_gettop(L) - 1; }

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
    const int argc = argCount(L);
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

namespace {

// A node argument: a "cc.Node" proxy or nil.
Node* nodeArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isusertype(L, index, "cc.Node", 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    return static_cast<Node*>(tolua_tousertype(L, index, nullptr));
}

}  // namespace

int tolua_duroz2d_MenuItemLabel_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemLabel>(L, wrapper);
    const int argc = argCount(L);
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemLabel:create", argc, 1);
    }
    nativeObjectToLua(L, "cc.MenuItemLabel", MenuItemLabel::create(nodeArg(L, 2, wrapper)));
    return 1;
}

int tolua_duroz2d_MenuItemFont_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemFont>(L, wrapper);
    const int argc = argCount(L);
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

int tolua_duroz2d_MenuItemSprite_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemSprite>(L, wrapper);
    const int argc = argCount(L);
    if (argc != 2 && argc != 3) {
        raiseWrongCount(L, WrongCount::Line, "cc.MenuItemSprite:create", argc, 3);
    }
    Node* normal = nodeArg(L, 2, wrapper);
    Node* selected = nodeArg(L, 3, wrapper);
    Node* disabled = argc == 3 ? nodeArg(L, 4, wrapper) : nullptr;
    nativeObjectToLua(L, "cc.MenuItemSprite", MenuItemSprite::create(normal, selected, disabled));
    return 1;
}

int tolua_duroz2d_MenuItemToggle_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<MenuItemToggle>(L, wrapper);
    const int argc = argCount(L);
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
    void* object = nullptr;
    tolua_Error err;
    if (!readSelfUsertype(L, 1, "cc.Menu", &object, &err)) {
        raiseCheckFailure(L, texts.checkName, &err, true);
    }
    if (!object) {
        tolua_error(L, (std::string("invalid 'self' in function '") + texts.nullName + "'\n").c_str(), nullptr);
    }
    const int argc = argCount(L);
    if (argc < 1) {
        luaL_error(L, "'%s' has wrong number of arguments in %s: %d, was expecting %d\n", texts.countName,
                   texts.wrapper, argc, 1);
    }
    ValueVector counts;
    if (luaArgsToValueVector(L, argc, &counts)) {
        (static_cast<Menu*>(object)->*align)(counts);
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

// Objects that are not layers are left out: the multiplexer shows layers.
int tolua_duroz2dx_LayerMultiplex_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<LayerMultiplex>(L, wrapper);
    const int argc = argCount(L);
    if (argc < 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.LayerMultiplex:create", argc, 1);
    }
    Vector<Ref*> objects;
    if (!readVariadicObjects(L, argc, &objects)) {
        luaL_error(L, "error in tolua_duroz2dx_LayerMultiplex_create \n");
    }
    Vector<Layer*> layers;
    for (Ref* object : objects) {
        if (auto* layer = dynamic_cast<Layer*>(object)) {
            layers.pushBack(layer);
        }
    }
    nativeObjectToLua(L, "cc.LayerMultiplex", LayerMultiplex::createWithArray(layers));
    return 1;
}

