// "create" of cc.LayerMultiplex: the multiplexer of any number of layers.
#include "bindings/cc/Layer.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/Layer.h"
#include "script/LuaObjectConversions.h"

using namespace duroz2d;

// Objects that are not layers are left out: the multiplexer shows layers.
int tolua_duroz2dx_LayerMultiplex_create(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<LayerMultiplex>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc < 1) {
        raiseWrongCount(L, WrongCount::Line, "cc.LayerMultiplex:create", argc, 1);
    }
    Vector<Ref*> objects;
    if (!readVariadicObjects(L, argc, &objects)) {
        luaL_error(L, "error in %s \n", __func__);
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
