// "getTileGIDAt" of ccexp.TMXLayer.
#include "bindings/cc/ManualTMXLayer.h"
#include "bindings/ccexp/GeneratedBindings.h"
#include "engine/2d/experimental/TMXLayer.h"

int lua_duroz2dx_experimental_TMXLayer_getTileGIDAt(lua_State* L) {
    return duroz2d::tileGidAt<duroz2d::experimental::TMXLayer>(L, __func__, "ccexp.TMXLayer:getTileGIDAt");
}
