#pragma once

struct lua_State;

namespace duroz2d {

class Properties;

// Pushes a namespace of the Properties object at argument 1 (nil for
// none) as a proxy that Lua does not own. The proxy keeps a reference to
// the proxy that owns the namespace's root, so collecting the root's proxy
// never frees a namespace that a script still holds.
void pushPropertiesNamespace(lua_State* L, Properties* space);

// Gives the class "cc.Properties" its ".collector", which deletes the root
// of a collected proxy that owns one. Nothing when the class is missing.
void addPropertiesCollector(lua_State* L);

}  // namespace duroz2d
