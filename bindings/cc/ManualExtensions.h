#pragma once

struct lua_State;

namespace duroz2d {

// Functions written by hand into classes of module "cc", which must be
// registered already.
void registerEventListenerExtensions(lua_State* L);

}  // namespace duroz2d
