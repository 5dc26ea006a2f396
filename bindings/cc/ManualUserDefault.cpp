// How scripts reach the user-default singleton.
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/UserDefault.bind.h"
#include "engine/platform/UserDefault.h"

using namespace duroz2d;

int tolua_duroz2dx_UserDefault_getInstance(lua_State* L) {
    checkClassTable<UserDefault>(L, __func__);
    requireArgCount(L, WrongCount::Line, "cc.UserDefault:getInstance", 0);
    // A plain proxy: the store is no reference-counted object, and its
    // destroyInstance clears the proxy.
    tolua_pushusertype(L, UserDefault::getInstance(), "cc.UserDefault");
    return 1;
}
