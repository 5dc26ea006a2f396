// The timeline cache's way in, "getInstance" (it has no generated creator),
// and its end that leaves no proxy pointing at a freed cache.
#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/ManualTimelines.h"
#include "bindings/ccs/Timelines.bind.h"
#include "engine/studio/ActionTimelineCache.h"

using namespace duroz2d;
using durozstudio::timeline::ActionTimelineCache;

void destroyTimelineCacheForScripts() {
    forgetSingletonProxy(ActionTimelineCache::getInstance(), "ccs.ActionTimelineCache");
    ActionTimelineCache::destroyInstance();
}

int lua_duroz2dx_studio_ActionTimelineCache_getInstance(lua_State* L) {
    checkClassTable<ActionTimelineCache>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        raiseWrongCount(L, WrongCount::Static, "ccs.ActionTimelineCache:getInstance", argc, 0);
        return 0;
    }
    tolua_pushusertype(L, ActionTimelineCache::getInstance(), "ccs.ActionTimelineCache");
    return 1;
}
