// The hand-written function of cc.ParticleData: copyParticle refuses
// indices outside the arrays (also after release, when there are none)
// rather than letting the engine write past them.

#include <cstdint>

#include "bindings/cc/GeneratedBindings.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/ParticleSystem.h"
#include "script/LuaBasicConversions.h"

int lua_duroz2dx_ParticleData_copyParticle(lua_State* L) {
    using duroz2d::ParticleData;
    auto* cobj = duroz2d::checkSelf<ParticleData>(L, __func__, duroz2d::NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        duroz2d::raiseWrongCount(L, duroz2d::WrongCount::Method, "cc.ParticleData:copyParticle", argc, 2);
        return 0;
    }
    int32_t p1 = 0;
    int32_t p2 = 0;
    bool ok = duroz2d::luaToInt32(L, 2, &p1, "cc.ParticleData:copyParticle");
    ok &= duroz2d::luaToInt32(L, 3, &p2, "cc.ParticleData:copyParticle");
    if (!ok || !cobj->isValidIndex(p1) || !cobj->isValidIndex(p2)) {
        return luaL_error(L, "invalid arguments in function '%s'", __func__);
    }
    cobj->copyParticle(p1, p2);
    lua_settop(L, 1);
    return 1;
}
