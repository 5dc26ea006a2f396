// "getDescendants" of cc.SpriteBatchNode: the batch node's sprites as an array.
#include <vector>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/SpriteBatchNode.bind.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"

using namespace duroz2d;

// The sprites are listed without references of their own: their proxies
// keep them reachable while Lua holds them.
int tolua_duroz2dx_SpriteBatchNode_getDescendants(lua_State* L) {
    const char* wrapper = __func__;
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "cc.SpriteBatchNode", 0, &err)) {
        raiseCheckFailure(L, "lua_duroz2dx_SpriteBatchNode_getDescendants", &err);
    }
    auto* batch = checkSelf<SpriteBatchNode>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        raiseWrongCount(L, WrongCount::Method, "cc.SpriteBatchNode:getDescendants", argc, 0);
    }
    pushObjectArray(L, std::vector<Sprite*>(batch->getDescendants()), "cc.Sprite");
    return 1;
}
