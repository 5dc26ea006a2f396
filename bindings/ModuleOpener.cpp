#include "bindings/ModuleOpener.h"

#include <string>
#include <vector>

#include "script/ToluaFix.h"

namespace duroz2d {

int openModuleInGlobals(lua_State* L, ModuleRegistration registerAll) {
    if (!L) {
        return 0;
    }
    int top = lua_gettop(L);
    lua_getglobal(L, "_G");
    if (lua_istable(L, -1) && registerAll) {
        registerAll(L);
    }
    lua_settop(L, top);
    return 1;
}

void registerModuleTable(lua_State* L, const char* path, ModuleRegistration registerInside) {
    int top = lua_gettop(L);
    openTolua(L);
    std::vector<std::string> names;
    std::string text(path);
    for (size_t start = 0;;) {
        size_t dot = text.find('.', start);
        names.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    // Anchored at the global table, not at whatever lies on top.
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (const std::string& name : names) {
        tolua_module(L, name.c_str(), 0);
        tolua_beginmodule(L, name.c_str());
    }
    if (registerInside) {
        registerInside(L);
    }
    for (size_t i = 0; i <= names.size(); ++i) {
        tolua_endmodule(L);
    }
    lua_settop(L, top);
}

}  // namespace duroz2d
