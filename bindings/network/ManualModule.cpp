// The network opener: LuaSocket's modules in package.preload, so that
// `require` finds them without a search path, and the classes
// "cc.WebSocket" and "cc.XMLHttpRequest".
#include <cstddef>

#include <tolua++.h>

#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/network/ManualModule.h"
#include "bindings/network/SocketScripts.h"
#include "engine/base/Log.h"

extern "C" {
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace {

struct NativeOpener {
    const char* name;
    lua_CFunction opener;
};

const NativeOpener kNativeOpeners[] = {
    {"socket.core", luaopen_socket_core},
    {"mime.core", luaopen_mime_core},
    {nullptr, nullptr},
};

// Compiles one of LuaSocket's module texts and leaves the chunk on the
// stack (or the compiler's message, should a text not compile).
template <size_t Index>
int loadSocketScript(lua_State* L) {
    const duroz2d::SocketScript& script = duroz2d::kSocketScripts[Index];
    const std::string chunkName = std::string("=") + script.name;
    luaL_loadbuffer(L, script.text, script.length, chunkName.c_str());
    return 1;
}

struct ScriptLoader {
    const char* name;
    lua_CFunction loader;
};

// In the order of kSocketScripts, which the build writes from the same list.
const ScriptLoader kScriptLoaders[] = {
    {"ltn12", loadSocketScript<0>},
    {"mime", loadSocketScript<1>},
    {"socket.ftp", loadSocketScript<2>},
    {"socket.headers", loadSocketScript<3>},
    {"socket.http", loadSocketScript<4>},
    {"socket.mbox", loadSocketScript<5>},
    {"socket.smtp", loadSocketScript<6>},
    {"socket.tp", loadSocketScript<7>},
    {"socket.url", loadSocketScript<8>},
    {"socket", loadSocketScript<9>},
    {nullptr, nullptr},
};
static_assert(sizeof(kScriptLoaders) / sizeof(kScriptLoaders[0]) == duroz2d::kSocketScriptCount + 1,
              "one loader per LuaSocket module text");

// Pushes package.preload; false (nothing left pushed) when there is none.
bool pushPreloadTable(lua_State* L) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, "preload");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        return false;
    }
    return true;
}

void registerAll(lua_State* L) {
    registerPreloadedModules(L);
    lua_duroz2dx_WebSocket_registerClass(L);
    lua_duroz2dx_WebSocket_registerManual(L);
    lua_duroz2dx_XMLHttpRequest_registerClass(L);
}

}  // namespace

namespace duroz2d {

void requireStringArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isstring(L, index, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    if (lua_isnil(L, index)) {
        err.index = index;
        err.array = 0;
        err.type = "string";
        raiseCheckFailure(L, wrapper, &err);
    }
}

}  // namespace duroz2d

int registerPreloadedModules(lua_State* L) {
    if (pushPreloadTable(L)) {
        for (const NativeOpener* entry = kNativeOpeners; entry->name; ++entry) {
            lua_pushcfunction(L, entry->opener);
            lua_setfield(L, -2, entry->name);
        }
        lua_pop(L, 2);
    }
    return preloadSocketScripts(L);
}

int preloadSocketScripts(lua_State* L) {
    if (!pushPreloadTable(L)) {
        return 0;
    }
    for (const ScriptLoader* entry = kScriptLoaders; entry->name; ++entry) {
        entry->loader(L);
        if (lua_isfunction(L, -1)) {
            lua_setfield(L, -2, entry->name);
        } else {
            duroz2d::log("[LUA ERROR] %s does not compile: %s", entry->name, lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
    return 1;
}

int lua_duroz2dx_network_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, registerAll); }
