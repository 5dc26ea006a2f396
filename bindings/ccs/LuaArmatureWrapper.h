#pragma once
#include <lua.hpp>

#include "engine/base/Ref.h"
#include "script/LuaEventRecords.h"
#include "script/ScriptHandlerMgr.h"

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

// The handler type under which a wrapper keeps its Lua function.
constexpr auto kArmatureHandler = ScriptHandlerMgr::HandlerType::ARMATURE_CALLBACK;

// Hands an armature event to the Lua function kept under the wrapper `key`.
int deliverArmatureEvent(void* key, ArmatureEventData* event);

}  // namespace duroz2d
