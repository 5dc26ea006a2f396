// A menu item's activation handler: a Lua function called when the item
// is tapped.
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/MenuItem.bind.h"
#include "engine/2d/MenuItem.h"

using namespace duroz2d;

namespace {

constexpr HandlerSlot kMenuItemTaps{NullObjectText::CobjLf, ScriptHandlerMgr::HandlerType::MENU_ITEM_TAP};

}  // namespace

int tolua_duroz2d_MenuItem_registerScriptTapHandler(lua_State* L) {
    return registerSlotHandler<MenuItem>(L, kMenuItemTaps, __func__, "cc.MenuItem:registerScriptTapHandler");
}

int tolua_duroz2d_MenuItem_unregisterScriptTapHandler(lua_State* L) {
    return unregisterSlotHandler<MenuItem>(L, kMenuItemTaps, __func__, "cc.MenuItem:unregisterScriptTapHandler");
}
