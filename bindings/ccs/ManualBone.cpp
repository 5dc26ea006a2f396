// Whether a bone ignores its movement data: "setIgnoreMovementBoneData"
// and "getIgnoreMovementBoneData" of ccs.Bone.
#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/Bone.bind.h"
#include "engine/studio/Bone.h"

int lua_duroz2dx_extension_Bone_setIgnoreMovementBoneData(lua_State* L) {
    if (!L) {
        return 0;
    }
    constexpr const char* kLuaName = "setIgnoreMovementBoneData";
    auto* self = duroz2d::checkSelfNamed<durozstudio::Bone>(L, kLuaName, __func__);
    // The message has always had two spaces before "has".
    duroz2d::requireArgCount(L, duroz2d::WrongCount::Line, "'setIgnoreMovementBoneData' function of Bone ", 1);
    tolua_Error err;
    if (!tolua_isboolean(L, 2, 0, &err)) {
        duroz2d::raiseCheckFailure(L, kLuaName, &err);
    }
    self->setIgnoreMovementBoneData(lua_toboolean(L, 2) != 0);
    return 0;
}

int lua_duroz2dx_extension_Bone_getIgnoreMovementBoneData(lua_State* L) {
    if (!L) {
        return 0;
    }
    auto* self = duroz2d::checkSelfNamed<durozstudio::Bone>(L, "getIgnoreMovementBoneData", __func__);
    duroz2d::requireArgCount(L, duroz2d::WrongCount::Line, "'getIgnoreMovementBoneData' function of Bone ", 0);
    lua_pushboolean(L, self->getIgnoreMovementBoneData());
    return 1;
}
