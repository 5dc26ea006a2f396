// "setTexParameters" of cc.Texture2D: filtering and wrapping as four numbers.
#include <cstdint>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Texture2D.bind.h"
#include "engine/renderer/Texture2D.h"

using namespace duroz2d;

int tolua_duroz2dx_Texture2D_setTexParameters(lua_State* L) {
    auto* texture = checkSelfNamed<Texture2D>(L, "setTexParameters", __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 4) {
        raiseWrongCount(L, WrongCount::WithoutHas, "'setTexParameters' function of Texture2D", argc, 4);
    }
    tolua_Error err;
    GLuint values[4];
    for (int i = 0; i < 4; ++i) {
        if (!tolua_isnumber(L, i + 2, 0, &err)) {
            raiseCheckFailure(L, "setTexParameters", &err);
        }
        values[i] = static_cast<GLuint>(static_cast<int64_t>(tolua_tonumber(L, i + 2, 0)));
    }
    texture->setTexParameters(Texture2D::TexParams{values[0], values[1], values[2], values[3]});
    return 0;
}
