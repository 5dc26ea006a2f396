// Sequences and spawns made from any number of actions or one array of them.
#include "bindings/cc/ActionsBase.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Vector.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

namespace {

// One array table of actions, or the actions themselves as arguments. The
// array's elements that are no live finite-time actions are left out.
template <class Whole>
int createFromActions(lua_State* L, const char* wrapper, const char* debugName) {
    checkClassTable<Whole>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc < 1) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 1);
    }
    Vector<FiniteTimeAction*> actions;
    tolua_Error err;
    if (argc == 1 && tolua_istable(L, 2, 0, &err)) {
        luaToObjectVector<FiniteTimeAction>(L, 2, &actions, debugName);
    } else {
        collectObjectArgs(L, argc, "cc.FiniteTimeAction", wrapper, &actions);
    }
    nativeObjectToLua(L, defaultLuaTypeName<Whole>(), Whole::create(actions));
    return 1;
}

}  // namespace

int tolua_duroz2d_Sequence_create(lua_State* L) {
    return createFromActions<Sequence>(L, __func__, "cc.Sequence:create");
}

int tolua_duroz2d_Spawn_create(lua_State* L) {
    return createFromActions<Spawn>(L, __func__, "cc.Spawn:create");
}
