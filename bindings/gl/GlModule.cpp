#include <tolua++.h>

#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"

int lua_duroz2dx_gl_registerModule(lua_State* L) {
    if (!L) {
        return 0;
    }
    duroz2d::registerModuleTable(L, "cc.DrawPrimitives", nullptr);
    duroz2d::registerModuleTable(L, "gl", nullptr);
    return 1;
}

// The draw-handler functions join "cc.GLNode" only where that class table
// exists, i.e. after lua_duroz2dx_gl_registerModule.
int lua_duroz2dx_gl_GLNode_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_pushstring(L, "cc.GLNode");
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    return 1;
}
