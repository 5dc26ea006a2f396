#pragma once
#include <lua.hpp>

#include "engine/studio/ActionTimeline.h"

namespace duroz2d {

// A timeline's named range as Lua sees it: {name, startIndex, endIndex}.
// Reads a table: "name" a string (or number; anything else gives ""), the
// indices numbers truncated toward zero (anything else gives 0). A value
// that is no table fails with the conversion line. Never raises.
bool luaToAnimationInfo(lua_State* L, int lo, durozstudio::timeline::AnimationInfo* outValue,
                        const char* funcName = "");
// Pushes a new table with the three keys.
void animationInfoToLua(lua_State* L, const durozstudio::timeline::AnimationInfo& info);

}  // namespace duroz2d
