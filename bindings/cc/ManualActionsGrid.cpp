// "reverse" of cc.GridAction.
#include "bindings/cc/ActionsGrid.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionGrid.h"

using namespace duroz2d;

int tolua_duroz2dx_GridAction_reverse(lua_State* L) {
    return pushReverse<GridAction>(L, __func__, "cc.GridAction:reverse");
}
