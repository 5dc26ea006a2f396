#pragma once
#include <lua.hpp>

#include "engine/base/Ref.h"

namespace duroz2d {

// The key under which a Lua function given to an armature callback is
// kept (handler type 35): one wrapper per function. The engine's callback
// holds the wrapper, and the function goes when the wrapper does (the
// script engine forgets every destroyed Ref's handlers).
class LuaArmatureWrapper : public Ref {
public:
    LuaArmatureWrapper() = default;
    ~LuaArmatureWrapper() override = default;

    // The target member given to the asynchronous armature load.
    virtual void asyncLoadProgress(float percent);
};
DUROZ_REF_AT_OFFSET_ZERO(LuaArmatureWrapper);

}  // namespace duroz2d

// The hand-written functions of the armature classes.
int lua_duroz2dx_ArmatureAnimation_setMovementEventCallFunc(lua_State* L);
int lua_duroz2dx_ArmatureAnimation_setFrameEventCallFunc(lua_State* L);
int lua_duroz2dx_ArmatureDataManager_addArmatureFileInfoAsyncCallFunc(lua_State* L);
int lua_duroz2dx_extension_Bone_setIgnoreMovementBoneData(lua_State* L);
int lua_duroz2dx_extension_Bone_getIgnoreMovementBoneData(lua_State* L);
