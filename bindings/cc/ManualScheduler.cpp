// Scheduler entries whose function is a Lua function.
#include <cstdint>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Scheduler.bind.h"
#include "engine/base/Scheduler.h"
#include "script/LuaBasicConversions.h"

using namespace duroz2d;

int tolua_duroz2d_Scheduler_scheduleScriptFunc(lua_State* L) {
    const char* wrapper = __func__;
    auto* scheduler = checkSelf<Scheduler>(L, wrapper, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Scheduler:scheduleScriptFunc", 3);
    requireFunctionArg(L, 2, wrapper);
    requireNumberArg(L, 3, wrapper);
    tolua_Error err;
    if (!tolua_isboolean(L, 4, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    const int handler = refLuaFunction(L, 2);
    const auto interval = static_cast<float>(tolua_tonumber(L, 3, 0));
    const bool paused = tolua_toboolean(L, 4, 0) != 0;
    const unsigned int entryId = scheduler->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused);
    lua_pushnumber(L, entryId);
    return 1;
}

int tolua_duroz2d_Scheduler_unscheduleScriptEntry(lua_State* L) {
    const char* wrapper = __func__;
    auto* scheduler = checkSelf<Scheduler>(L, wrapper, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Scheduler:unscheduleScriptEntry", 1);
    requireNumberArg(L, 2, wrapper);
    uint32_t entryId = 0;
    luaToUint32(L, 2, &entryId, "cc.Scheduler:unscheduleScriptEntry");
    scheduler->unscheduleScriptEntry(entryId);
    return 0;
}
