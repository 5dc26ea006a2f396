// "unproject" of cc.Camera: its out-parameter form gives the point as a
// result.
#include "bindings/cc/Camera.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/Camera.h"
#include "script/LuaGeometryConversions.h"

using namespace duroz2d;

int lua_duroz2dx_Camera_unproject(lua_State* L) {
    const char* debug = "cc.Camera:unproject";
    auto* camera = checkSelf<Camera>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc == 1) {
        Vec3 source;
        if (!luaToVec3(L, 2, &source, debug)) {
            luaL_error(L, "invalid arguments in function '%s'", __func__);
            return 0;
        }
        vec3ToLua(L, camera->unproject(source));
        return 1;
    }
    if (argc == 3) {
        Size viewport;
        Vec3 source;
        Vec3 destination;
        bool ok = luaToSize(L, 2, &viewport, debug);
        ok &= luaToVec3(L, 3, &source, debug);
        ok &= luaToVec3(L, 4, &destination, debug);
        if (!ok) {
            return 0;
        }
        camera->unproject(viewport, &source, &destination);
        vec3ToLua(L, destination);
        return 1;
    }
    return raiseWrongCount(L, WrongCount::Method, debug, argc, 3);
}
